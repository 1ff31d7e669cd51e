// The filter over DATA rows: what moves into the filter buffer and in which
// order, what comes back after a change, and the filters that are refused.
#include <gtest/gtest.h>

#include <string>

#include "data/filter/row_filter.h"
#include "data/groups/tests/group_fixture.h"
#include "data/row_records.h"
#include "data/row_values.h"
#include "data/sort/sort_text.h"
#include "model/records/table_record.h"
#include "runtime/memory/pool_heap.h"

namespace {

constexpr const char* kSource =
    "table(column=(type=long name=id dbname=\"id\") column=(type=number name=a dbname=\"a\"))\r\n"
    "data(1, 5, 2, 1, 3, 4, 4, 2, 5, 3, 6, null)\r\n";

class RowFilterTest : public GroupTest {
 protected:
  void SetUp() override {
    ASSERT_NE(load(kSource), nullptr);
    report->modeFlags |= MODE_NO_MESSAGE_BOXES;
  }

  static std::string ids(const RowBuffer& buffer) {
    std::string shown;
    for (int32_t row = 0; row < buffer.count; ++row) {
      shown += std::to_string(*static_cast<const int32_t*>(rowSlot(buffer.rows[row], 1)));
    }
    return shown;
  }

  std::string shown() const { return ids(report->table->primary); }
  std::string hidden() const { return ids(report->table->filtered); }

  void setA(int buffer, int32_t row, double value) {
    auto* stored = static_cast<double*>(shPoolAlloc(report->heap, sizeof(double), report->allocTag));
    *stored = value;
    tblSetBufferValue(report, buffer, row, 2, stored);
  }
};

TEST_F(RowFilterTest, FailingRowsMoveToTheFilterBufferInReverseOrder) {
  ASSERT_EQ(setFilter(report, "a > 2"), 0);
  EXPECT_NE(report->stateFlags & STATE_SYNTAX_MODIFIED, 0u);
  EXPECT_EQ(applyFilter(report, 0, 0), 3) << "false and NULL rows are hidden";
  EXPECT_EQ(shown(), "135");
  EXPECT_EQ(hidden(), "642");
  EXPECT_EQ(report->table->filterChanged, 0);
}

TEST_F(RowFilterTest, HiddenRowsAreNotReexaminedWithoutAChange) {
  ASSERT_EQ(setFilter(report, "a > 2"), 0);
  ASSERT_EQ(applyFilter(report, 0, 0), 3);
  setA(ROWBUFFER_FILTER, 0, 10);  // row 6 would pass now
  setA(ROWBUFFER_PRIMARY, 0, 0);  // row 1 fails now
  EXPECT_EQ(applyFilter(report, 0, 0), 4);
  EXPECT_EQ(shown(), "35");
  EXPECT_EQ(hidden(), "6421");
  ASSERT_EQ(setFilter(report, "a > 2"), 0) << "setting the same text again counts as a change";
  EXPECT_EQ(applyFilter(report, 0, 0), 3);
  EXPECT_EQ(shown(), "356");
}

TEST_F(RowFilterTest, RemovingTheFilterBringsRowsBackAndFreesTheBuffer) {
  ASSERT_EQ(setFilter(report, "a > 2"), 0);
  ASSERT_EQ(applyFilter(report, 0, 0), 3);
  ASSERT_EQ(setFilter(report, ""), 0);
  EXPECT_EQ(report->table->filter, nullptr);
  EXPECT_EQ(applyFilter(report, 1, 1), 0);
  EXPECT_EQ(shown(), "135642") << "without a sort the rows come back in filter-buffer order";
  EXPECT_EQ(report->table->filtered.rows, nullptr);
  EXPECT_EQ(report->table->filtered.capacity, 0);
  EXPECT_EQ(report->table->primary.capacity, 6) << "the primary array grew by exactly what was missing";
}

TEST_F(RowFilterTest, ReturningRowsAreResortedWhenTheTableHasASort) {
  ASSERT_EQ(gfParseSortSpec(report, report->symbols, "id A", &report->table->sort, 1), 1);
  ASSERT_EQ(setFilter(report, "a < 3"), 0);
  ASSERT_EQ(applyFilter(report, 0, 0), 4);
  EXPECT_EQ(shown(), "24");
  ASSERT_EQ(setFilter(report, "a >= 3"), 0);
  EXPECT_EQ(applyFilter(report, 0, 0), 3);
  EXPECT_EQ(shown(), "135");
  EXPECT_EQ(hidden(), "642");
}

TEST_F(RowFilterTest, OffsetReferencesSeeTheRowsThatStayBelow) {
  // The pass runs from the last row up, taking failing rows out as it goes:
  // a[1] is the next row that stayed, a[-1] the row above as it was.
  ASSERT_EQ(setFilter(report, "a[-1] < a"), 0);
  EXPECT_EQ(applyFilter(report, 0, 0), 4);
  EXPECT_EQ(shown(), "35");
  EXPECT_EQ(hidden(), "6421");
}

TEST_F(RowFilterTest, ForwardOffsetsSeeTheNextRowThatStayed) {
  // Row 4 (2) fails against row 5 (3); row 3 (4) is then compared with row 5,
  // row 2 (1) fails against row 3, and row 1 (5) is compared with row 3.
  ASSERT_EQ(setFilter(report, "isnull(a[1]) or a > a[1]"), 0);
  EXPECT_EQ(applyFilter(report, 0, 0), 2);
  EXPECT_EQ(shown(), "1356");
  EXPECT_EQ(hidden(), "42");
}

TEST_F(RowFilterTest, RefusedFiltersLeaveTheOldOne) {
  ASSERT_EQ(setFilter(report, "a > 2"), 0);
  const CompiledExpr* before = report->table->filter;
  EXPECT_EQ(setFilter(report, nullptr), -1);
  EXPECT_EQ(setFilter(report, "a +"), -1);
  EXPECT_EQ(setFilter(report, "a"), -1) << "not a boolean";
  EXPECT_EQ(setFilter(report, "sum(a for all) > 0"), -1) << "an aggregate would hide every row";
  EXPECT_EQ(setFilter(report, "a > avg(a)"), -1);
  EXPECT_EQ(report->table->filter, before);
  EXPECT_EQ(applyFilter(report, 0, 0), 3);
}

}  // namespace
