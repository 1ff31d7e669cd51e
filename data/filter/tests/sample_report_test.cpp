// The sample report's own sort and filter over its DATA rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "data/filter/row_filter.h"
#include "data/row_records.h"
#include "data/groups/tests/group_fixture.h"
#include "data/sort/row_sort.h"
#include "model/records/table_record.h"

namespace {

class SampleReportTest : public GroupTest {};

// The order ids of the primary rows, in buffer order.
std::vector<int32_t> orderIds(const ReportObject* report) {
  std::vector<int32_t> ids;
  const TableRecord* table = report->table;
  for (int32_t row = 0; row < table->primary.count; ++row)
    ids.push_back(*static_cast<const int32_t*>(rowSlot(table->primary.rows[row], 1)));
  return ids;
}

TEST_F(SampleReportTest, SortAndFilterOrderAndHideTheDataRows) {
  std::ifstream file(std::string(GF_TESTDATA) + "/reports/sample.grf", std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  const std::string source = text.str();
  ASSERT_NE(load(source.substr(source.find('\n') + 1)), nullptr);
  report->modeFlags |= MODE_NO_MESSAGE_BOXES;
  // sort="customer A, amount D" and filter="amount > 0", as the table
  // statement compiled them; the rows start in reverse order.
  TableRecord* table = report->table;
  ASSERT_NE(table->sort, nullptr);
  ASSERT_NE(table->filter, nullptr);
  std::reverse(table->primary.rows, table->primary.rows + table->primary.count);
  EXPECT_EQ(orderIds(report), (std::vector<int32_t>{10, 9, 8, 7, 6, 5, 4, 3, 2, 1}));
  ASSERT_EQ(tblSortNoRedraw(report, 0), 1);
  EXPECT_EQ(orderIds(report), (std::vector<int32_t>{4, 1, 5, 2, 3, 6, 7, 8, 9, 10}));
  EXPECT_EQ(applyFilter(report, 0, 0), 1) << "the negative amount is hidden";
  EXPECT_EQ(orderIds(report), (std::vector<int32_t>{4, 1, 5, 3, 6, 7, 8, 9, 10}));
  ASSERT_EQ(setFilter(report, ""), 0);
  std::swap(table->primary.rows[0], table->primary.rows[3]);
  EXPECT_EQ(applyFilter(report, 0, 0), 0);
  EXPECT_EQ(orderIds(report), (std::vector<int32_t>{4, 1, 5, 2, 3, 6, 7, 8, 9, 10})) << "returning rows are sorted";
}

}  // namespace
