// The sample report's own sort and filter over its DATA rows.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "data/filter/row_filter.h"
#include "data/groups/tests/group_fixture.h"
#include "data/sort/row_sort.h"
#include "model/records/table_record.h"

namespace {

class SampleReportTest : public GroupTest {};

TEST_F(SampleReportTest, SortAndFilterOrderAndHideTheDataRows) {
  std::ifstream file(std::string(GF_TESTDATA) + "/reports/sample.grf", std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  const std::string source = text.str();
  ASSERT_NE(load(source.substr(source.find('\n') + 1)), nullptr);
  report->modeFlags |= MODE_NO_MESSAGE_BOXES;
  // sort="customer A, 3D" and filter="amount > 0", as the table statement
  // compiled them; the rows start in reverse order.
  TableRecord* table = report->table;
  ASSERT_NE(table->sort, nullptr);
  ASSERT_NE(table->filter, nullptr);
  std::swap(table->primary.rows[0], table->primary.rows[2]);
  EXPECT_EQ(column(2), (std::vector<std::string>{"Cogs", "Bolt & Nut", "Acme"}));
  ASSERT_EQ(tblSortNoRedraw(report, 0), 1);
  EXPECT_EQ(column(2), (std::vector<std::string>{"Acme", "Bolt & Nut", "Cogs"}));
  EXPECT_EQ(applyFilter(report, 0, 0), 1) << "the negative amount is hidden";
  EXPECT_EQ(column(2), (std::vector<std::string>{"Acme", "Cogs"}));
  ASSERT_EQ(setFilter(report, ""), 0);
  std::swap(table->primary.rows[0], table->primary.rows[1]);
  EXPECT_EQ(applyFilter(report, 0, 0), 0);
  EXPECT_EQ(column(2), (std::vector<std::string>{"Acme", "Bolt & Nut", "Cogs"})) << "returning rows are sorted";
}

}  // namespace
