// The table sort over DATA rows: the NULL order of every key kind in both
// directions, unsigned and boolean keys, offset references in keys, and the
// consistency of the comparator for keys of a kind that has no order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/groups/tests/group_fixture.h"
#include "data/row_records.h"
#include "data/single_row_context.h"
#include "data/sort/row_sort.h"
#include "data/sort/sort_compare.h"
#include "data/sort/sort_text.h"
#include "model/records/table_record.h"

namespace {

// Row 1 holds the high values, row 2 NULL in every column, row 3 the low
// values; column 1 names the row.
constexpr const char* kSource =
    "table(column=(type=long name=id dbname=\"id\") column=(type=number name=n dbname=\"n\")"
    " column=(type=char(10) name=s dbname=\"s\") column=(type=date name=d dbname=\"d\")"
    " column=(type=time name=t dbname=\"t\") column=(type=datetime name=dt dbname=\"dt\")"
    " column=(type=decimal(2) name=m dbname=\"m\") column=(type=long name=l dbname=\"l\")"
    " column=(type=real name=r dbname=\"r\") column=(type=ulong name=u dbname=\"u\"))\r\n"
    "data(1, 2, \"b\", 2024-01-02, 10:00:00, 2024-01-02 10:00:00, 2.5, 2, 2.5, 4294967295,"
    " 2, null, null, null, null, null, null, null, null, null,"
    " 3, 1, \"a\", 2024-01-01, 09:00:00, 2024-01-01 09:00:00, 1.5, 1, 1.5, 1)\r\n";

class RowSortTest : public GroupTest {
 protected:
  void SetUp() override { ASSERT_NE(load(kSource), nullptr); }

  int setSort(const char* text) { return gfParseSortSpec(report, report->symbols, text, &report->table->sort, 1); }

  // The ids of the primary rows after sorting by `text`.
  std::string sortedBy(const std::string& text) {
    EXPECT_EQ(setSort(text.c_str()), 1) << text;
    EXPECT_EQ(tblSortNoRedraw(report, 0), 1) << text;
    return ids();
  }

  std::string ids() const {
    std::string shown;
    const TableRecord* table = report->table;
    for (int32_t row = 0; row < table->primary.count; ++row) {
      shown += std::to_string(*static_cast<const int32_t*>(rowSlot(table->primary.rows[row], 1)));
    }
    return shown;
  }
};

TEST_F(RowSortTest, NullOrderPerKeyKind) {
  struct Case {
    const char* key;
    const char* ascending;
    const char* descending;
  };
  // NULL comes first in both directions, except for long, real and ulong
  // columns read directly, where it is the lowest value.
  const Case cases[] = {
      {"n", "231", "213"},        {"s", "231", "213"},          {"d", "231", "213"},
      {"t", "231", "213"},        {"dt", "231", "213"},         {"m", "231", "213"},
      {"l", "231", "132"},        {"r", "231", "132"},          {"u", "231", "132"},
      {"n * 1", "231", "213"},    {"upper(s)", "231", "213"},   {"relativedate(d, 0)", "231", "213"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sortedBy(std::string(c.key) + " A"), c.ascending) << c.key;
    EXPECT_EQ(sortedBy(std::string(c.key) + " D"), c.descending) << c.key;
  }
}

TEST_F(RowSortTest, UlongAboveTheSignedRangeSortsAfterOne) {
  EXPECT_EQ(sortedBy("u A"), "231");
  EXPECT_EQ(sortedBy("10d"), "132");
}

TEST_F(RowSortTest, BooleanKeysOrderFalseBeforeTrue) {
  // n > 1 is true on row 1 and false on rows 2 (NULL compares false) and 3.
  EXPECT_EQ(sortedBy("n > 1 D, id D"), "132");
  EXPECT_EQ(sortedBy("n > 1 A, id A"), "231");
  EXPECT_EQ(sortedBy("n < 2 D, id A"), "312");
}

TEST_F(RowSortTest, OffsetReferencesInKeysReadNull) {
  // Inside the comparator a row stands alone: n[1] and n[-1] are NULL on
  // every row, so the second key decides.
  EXPECT_EQ(sortedBy("n[1] A, id D"), "321");
  EXPECT_EQ(sortedBy("n[-1] D, id A"), "123");
}

TEST_F(RowSortTest, KeysOfAKindWithoutOrderCompareEqual) {
  ASSERT_EQ(setSort("n A"), 1);
  CompiledExpr* root = report->table->sort->keys[0].root;
  const uint16_t type = root->head.type;
  root->head.type = ROOT_BITMAP;
  SortRun run{report, report->table->sort, {}, {}, nullptr};
  gfSortPlanKeys(&run);
  RowRecord* first = report->table->primary.rows[0];
  RowRecord* third = report->table->primary.rows[2];
  {
    SingleRowContext single(report);
    run.rows = &single;
    EXPECT_EQ(gfSortCompareRows(&run, first, third), 0);
    EXPECT_EQ(gfSortCompareRows(&run, third, first), 0);
  }
  root->head.type = type;
}

TEST_F(RowSortTest, SortRowsResetsTheViewAndNeedsKeysAndRows) {
  ASSERT_EQ(setSort(""), 1);
  EXPECT_EQ(gfSortRows(report), 0) << "an empty sort text sorts nothing";
  EXPECT_EQ(ids(), "123");
  ASSERT_EQ(setSort("s D"), 1);
  report->table->currentRow = 2;
  EXPECT_EQ(gfSortRows(report), 1);
  EXPECT_EQ(ids(), "213");
  EXPECT_EQ(report->table->currentRow, 0);
  EXPECT_EQ(report->table->currentColumn, -1) << "no column object takes the cursor";
  EXPECT_EQ(report->scrollY, 0);
}

}  // namespace
