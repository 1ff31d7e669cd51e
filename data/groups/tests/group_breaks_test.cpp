// Group breaks: where groups start and end at every level, for string,
// date, time and boolean break expressions; group values on every row of a
// group, shared by its rows, and rows outside the buffer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "data/groups/group_breaks.h"
#include "data/groups/tests/group_fixture.h"
#include "data/row_buffers.h"
#include "data/row_values.h"
#include "expr/aggregates/aggregate_values.h"
#include "expr/eval/ref_string.h"
#include "model/records/group_record.h"
#include "model/records/table_record.h"
#include "runtime/memory/pool_heap.h"

namespace {

// Break columns are numbered from 1 in this order, so by=(1) is region and by=(3) is the date d.
// Each data row gives five values, ending with the salary.
constexpr const char* kTable =
    "table(column=(type=char(5) name=region dbname=\"r\") column=(type=char(5) name=city dbname=\"c\")"
    " column=(type=date name=d dbname=\"d\") column=(type=time name=t dbname=\"t\")"
    " column=(type=number name=salary dbname=\"s\"))\r\n";

// One report source and the bands expected on its rows, written as GroupTest::bands shows them:
// "h1 t0" means headers from position 1 start at the row and trailers from position 0 follow it,
// and "-" means the row has no band record. A rootType of 0 skips the root check.
struct BreakCase {
  const char* name;
  const char* groups;
  const char* data;
  std::vector<std::string> bands;
  uint16_t rootType = 0;  // of the first break expression, when it matters
};

class GroupBreaksTest : public GroupTest {};

TEST_F(GroupBreaksTest, WhereGroupsStartAndEnd) {
  // In the first case row 2 changes only the city, so it starts level 1 and row 1 ends it. Row 3
  // changes the region while the city stays "b", yet both levels start there because a break at
  // position 0 restarts the inner ones too. In the boolean case salary > 1 goes from false to true
  // at row 1, but boolean roots compare equal, so the three rows stay one group.
  const BreakCase cases[] = {
      {"an outer change starts every inner level",
       "group(level=1 by=(1)) group(level=2 by=(2))",
       "data(\"N\", \"a\", 2020-01-01, 10:00:00, 1, \"N\", \"a\", 2020-01-01, 10:00:00, 2,"
       " \"N\", \"b\", 2020-01-01, 10:00:00, 3, \"S\", \"b\", 2020-01-01, 10:00:00, 4,"
       " \"S\", \"b\", 2020-01-01, 10:00:00, 5)",
       {"h0", "t1", "h1 t0", "h0", "t0"}},
      {"a single row", "group(level=1 by=(1)) group(level=2 by=(2))",
       "data(\"N\", \"a\", 2020-01-01, 10:00:00, 1)", {"h0 t0"}},
      {"equal rows form one group at every level", "group(level=1 by=(1)) group(level=2 by=(2))",
       "data(\"N\", \"a\", null, null, 1, \"N\", \"a\", null, null, 2)", {"h0", "t0"}},
      {"dates compare as values", "group(level=1 by=(3))",
       "data(\"N\", \"a\", 2020-01-01, null, 1, \"N\", \"a\", 2020-01-01, null, 2,"
       " \"N\", \"a\", 2020-01-02, null, 3, \"N\", \"a\", 2020-01-02, null, 4)",
       {"h0", "t0", "h0", "t0"}},
      {"times compare as values", "group(level=1 by=(\"relativetime(t, 0)\"))",
       "data(\"N\", \"a\", null, 08:00:00, 1, \"N\", \"a\", null, 08:00:00, 2,"
       " \"N\", \"a\", null, 09:30:00, 3)",
       {"h0", "t0", "h0 t0"},
       ROOT_TIME},
      {"a boolean break never breaks", "group(level=1 by=(\"salary > 1\"))",
       "data(\"N\", \"a\", null, null, 1, \"N\", \"a\", null, null, 2, \"N\", \"a\", null, null, 3)",
       {"h0", "-", "t0"}},
  };
  for (const BreakCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(load(std::string(kTable) + c.groups + "\r\n" + c.data), nullptr);
    gfRecomputeGroups(report);
    EXPECT_EQ(bands(), c.bands);
    // Confirms that the time case really breaks on an expression with a time root, not on another
    // kind that happens to give the same bands.
    if (c.rootType != 0) {
      EXPECT_EQ(report->groups->expressions[0]->head.type, c.rootType);
    }
    // Each case loads its own report, so its pool is destroyed here. Clearing the pointer keeps
    // the fixture's own TearDown from destroying the last pool a second time.
    TearDown();
    report = nullptr;
  }
}

TEST_F(GroupBreaksTest, EveryRowOfAGroupAnswersTheGroupsValues) {
  ASSERT_NE(load(std::string(kTable) +
                 "group(level=1 by=(1))\r\n"
                 "data(\"N\", \"x\", 2020-03-01, 09:00:00, 1, \"N\", \"y\", 2020-01-01, 11:00:00, 2,"
                 " \"N\", \"x\", 2020-02-01, 10:00:00, 3, \"S\", \"z\", 2021-05-05, 08:00:00, 10)"),
            nullptr);
  // The aggregates are linked before gfRecomputeGroups so that the pass computes them as each
  // group ends.
  CompiledExpr* total = linked("sum(salary for group 1)");
  CompiledExpr* firstCity = linked("first(city for group 1)");
  // Dates and times are wrapped in string() because textAt evaluates string expressions.
  CompiledExpr* lastDate = linked("string(last(d for group 1), 'yyyy-mm-dd')");
  CompiledExpr* latest = linked("string(max(d for group 1), 'yyyy-mm-dd')");
  CompiledExpr* earliestTime = linked("string(min(t for group 1), 'hh:mm')");
  CompiledExpr* firstDate = linked("string(first(d for group 1), 'yyyy-mm-dd')");
  gfRecomputeGroups(report);
  // The N rows are not in date order, which keeps position and size apart: last takes row 2's
  // 2020-02-01, while max takes row 0's 2020-03-01. The total is 1 + 2 + 3 = 6 on each of the
  // three rows, and S has only its own 10.
  const struct {
    int32_t row;
    double total;
    const char* city;
    const char* first;
    const char* last;
    const char* latest;
    const char* earliest;
  } rows[] = {
      {0, 6, "x", "2020-03-01", "2020-02-01", "2020-03-01", "09:00"},
      {1, 6, "x", "2020-03-01", "2020-02-01", "2020-03-01", "09:00"},
      {2, 6, "x", "2020-03-01", "2020-02-01", "2020-03-01", "09:00"},
      {3, 10, "z", "2021-05-05", "2021-05-05", "2021-05-05", "08:00"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.row);
    EXPECT_EQ(numberAt(total, r.row), r.total);
    EXPECT_EQ(textAt(firstCity, r.row), r.city);
    EXPECT_EQ(textAt(firstDate, r.row), r.first);
    EXPECT_EQ(textAt(lastDate, r.row), r.last);
    EXPECT_EQ(textAt(latest, r.row), r.latest);
    EXPECT_EQ(textAt(earliestTime, r.row), r.earliest);
  }
  EXPECT_EQ(numberAt(total, -1), std::nullopt) << "no row, no group";
  // The buffer holds rows 0 to 3, so row 4 is just past its end and reads null, not the last
  // group's city.
  EXPECT_EQ(textAt(firstCity, 4), "null");
}

// Every row of a group holds the group's one values array, so a group
// string has one reference however many rows read it.
TEST_F(GroupBreaksTest, AGroupsValuesAreSharedByItsRows) {
  ASSERT_NE(load(std::string(kTable) +
                 "group(level=1 by=(1))\r\n"
                 "data(\"N\", \"x\", null, null, 1, \"N\", \"y\", null, null, 2, \"N\", \"w\", null, null, 3,"
                 " \"S\", \"z\", null, null, 4)"),
            nullptr);
  CompiledExpr* firstCity = linked("first(city for group 1)");
  ASSERT_NE(firstCity, nullptr);
  const TableRecord* table = report->table;
  // Index 0 is the outermost group, the only level in this report.
  auto valuesOf = [&](int32_t row) { return tblOwnViewState(table, table->primary.rows[row])->groupValues[0]; };
  // The second pass runs over rows that already hold values, so a hold that was not given back
  // would show as a higher shares count.
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    gfRecomputeGroups(report);
    AggregateValues* shared = valuesOf(0);
    ASSERT_NE(shared, nullptr);
    EXPECT_STREQ(static_cast<RefString*>(shared->values[0])->text, "x");
    EXPECT_EQ(valuesOf(1), shared);
    EXPECT_EQ(valuesOf(2), shared);
    // shares counts the holders beyond the first: three N rows give 2, and the single S row gives
    // 0.
    EXPECT_EQ(shared->shares, 2) << "one holder per row of the group, none left over from a pass before";
    EXPECT_EQ(static_cast<RefString*>(shared->values[0])->references, 1);
    EXPECT_NE(valuesOf(3), shared);
    EXPECT_EQ(valuesOf(3)->shares, 0);
  }
  // Reading the value hands out a reference of its own.
  EXPECT_EQ(textAt(firstCity, 1), "x");
  // textAt gives its reference back when it returns, so the count is 1 again.
  EXPECT_EQ(static_cast<RefString*>(valuesOf(0)->values[0])->references, 1);
}

// Rows that change groups between passes leave the array of their old group
// and take their new group's; a start row whose array other rows still hold
// gets an array of its own rather than overwrite theirs.
TEST_F(GroupBreaksTest, RowsThatChangeGroupsTakeTheirNewGroupsValues) {
  ASSERT_NE(load(std::string(kTable) +
                 "group(level=1 by=(1))\r\n"
                 "data(\"N\", \"x\", null, null, 1, \"N\", \"y\", null, null, 2, \"N\", \"w\", null, null, 4,"
                 " \"S\", \"z\", null, null, 8)"),
            nullptr);
  CompiledExpr* total = linked("sum(salary for group 1)");
  const TableRecord* table = report->table;
  auto valuesOf = [&](int32_t row) { return tblOwnViewState(table, table->primary.rows[row])->groupValues[0]; };
  // Copies two bytes, so region must be one letter with its terminator. The change shows in the
  // group values only after the next gfRecomputeGroups.
  auto setRegion = [&](int32_t row, const char* region) {
    auto* text = static_cast<char*>(shPoolAlloc(report->heap, 2, report->allocTag));
    std::memcpy(text, region, 2);
    tblSetValue(report, row, 1, text);
  };
  struct Pass {
    const char* name;
    int32_t row;  // whose region becomes "S" before the pass; -1 none
    std::vector<double> totals;
    std::vector<int32_t> starts;  // the start row each row's array is hung on
  };
  // The passes build on each other: the regions go from N N N S to N N S S, N S S S and S S S S.
  // The salaries 1, 2, 4 and 8 have a different sum for every set of rows, so a total tells which
  // rows were counted: 12 is 4 + 8, and 14 is 2 + 4 + 8.
  const Pass passes[] = {
      {"as loaded", -1, {7, 7, 7, 8}, {0, 0, 0, 3}},
      {"the last N row joins the S group", 2, {3, 3, 12, 12}, {0, 0, 2, 2}},
      {"a middle row becomes a group's start", 1, {1, 14, 14, 14}, {0, 1, 1, 1}},
      {"back to one group", 0, {15, 15, 15, 15}, {0, 0, 0, 0}},
  };
  for (const Pass& pass : passes) {
    SCOPED_TRACE(pass.name);
    if (pass.row >= 0) setRegion(pass.row, "S");
    gfRecomputeGroups(report);
    for (int32_t row = 0; row < 4; ++row) {
      SCOPED_TRACE(row);
      EXPECT_EQ(numberAt(total, row), pass.totals[row]);
      // Compares addresses, not contents: a row must hold the very array of its group's start row.
      EXPECT_EQ(valuesOf(row), valuesOf(pass.starts[row]));
    }
    for (int32_t row = 0; row < 4; ++row) {
      // Shares are checked once per group, at its start row. For starts {0, 0, 2, 2}, rows 0 and 2
      // have two holders each, so shares is 1.
      if (pass.starts[row] != row) continue;
      const auto holders = std::count(pass.starts.begin(), pass.starts.end(), row);
      EXPECT_EQ(valuesOf(row)->shares, holders - 1) << "start row " << row;
    }
  }
}

TEST_F(GroupBreaksTest, PageCountRestartsWithTheFirstGroup) {
  ASSERT_NE(load(std::string(kTable) +
                 "group(level=1 by=(1) resetpagecount=yes)\r\n"
                 "data(\"N\", \"x\", null, null, 1, \"N\", \"y\", null, null, 2, \"N\", \"w\", null, null, 3,"
                 " \"S\", \"z\", null, null, 4, \"S\", \"z\", null, null, 5)"),
            nullptr);
  CompiledExpr* pages = linked("pagecount()");
  gfRecomputeGroups(report);
  report->clientHeight = 100;
  // The pages painting numbered, restarting with each group.
  const int32_t shown[] = {1, 1, 2, 1, 1};
  TableRecord* table = report->table;
  for (int32_t row = 0; row < table->primary.count; ++row) {
    // Nothing is painted in this test, so the page numbers are set by hand on the view states,
    // after the group pass.
    tblOwnViewState(table, table->primary.rows[row])->page = shown[row];
  }
  // The count is the page of the last row in the row's group: row 2 is on page 2 for the N rows,
  // and row 4 is on page 1 for the S rows.
  EXPECT_EQ(numberAt(pages, 0), 2);
  EXPECT_EQ(numberAt(pages, 2), 2);
  EXPECT_EQ(numberAt(pages, 3), 1);
  // Row 0 answered 2 with the reset, and the report's last row is on page 1, so the two ways of
  // counting give different results.
  report->groups->resetPageCount = 0;
  EXPECT_EQ(numberAt(pages, 0), 1) << "without the reset: the last row's page";
}

}  // namespace
