// The group sort: groups ordered by a sum descending with ties in their
// previous order, rows kept in order inside their group, group values that
// follow the new order, and sort keys that read a neighbour row.
#include <gtest/gtest.h>

#include "data/groups/group_breaks.h"
#include "data/groups/tests/group_fixture.h"
#include "model/records/table_record.h"

namespace {

constexpr const char* kTable =
    "table(column=(type=char(5) name=region dbname=\"r\") column=(type=char(5) name=tag dbname=\"t\")"
    " column=(type=number name=salary dbname=\"s\"))\r\n";

// Groups A (sum 3), B (5), C (3) and D (5), their rows tagged in order.
constexpr const char* kData =
    "data(\"A\", \"a1\", 1, \"A\", \"a2\", 2, \"B\", \"b1\", 5, \"C\", \"c1\", 1, \"C\", \"c2\", 1,"
    " \"C\", \"c3\", 1, \"D\", \"d1\", 4, \"D\", \"d2\", 1)";

class GroupSortTest : public GroupTest {};

TEST_F(GroupSortTest, GroupsBySumDescendingWithTiesInOrder) {
  ASSERT_NE(load(std::string(kTable) + "group(level=1 by=(1) sort=\"sum(salary for group 1) D\")\r\n" + kData),
            nullptr);
  CompiledExpr* total = linked("sum(salary for group 1)");
  gfRecomputeGroups(report);
  EXPECT_EQ(column(2), (std::vector<std::string>{"b1", "d1", "d2", "a1", "a2", "c1", "c2", "c3"}));
  EXPECT_EQ(bands(), (std::vector<std::string>{"h0 t0", "h0", "t0", "h0", "t0", "h0", "-", "t0"}));
  const double totals[] = {5, 5, 5, 3, 3, 3, 3, 3};
  for (int32_t row = 0; row < 8; ++row) EXPECT_EQ(numberAt(total, row), totals[row]) << "row " << row;
}

TEST_F(GroupSortTest, InnerGroupsSortWithinTheirOuterGroup) {
  ASSERT_NE(load(std::string(kTable) +
                 "group(level=1 by=(\"region = 'A' or region = 'B'\"))\r\n"
                 "group(level=2 by=(1) sort=\"region D\")\r\n" + kData),
            nullptr);
  gfRecomputeGroups(report);
  // The outer expression is boolean and never breaks: one outer group.
  EXPECT_EQ(column(2), (std::vector<std::string>{"d1", "d2", "c1", "c2", "c3", "b1", "a1", "a2"}));
}

TEST_F(GroupSortTest, SortKeysReadingANeighbourRowSeeNull) {
  // Compared in a context of the row alone, salary[-1] and salary[1] are
  // NULL for every row: all keys tie and the groups keep their order.
  ASSERT_NE(load(std::string(kTable) + "group(level=1 by=(1) sort=\"salary[-1] D, salary[1] A\")\r\n" + kData),
            nullptr);
  gfRecomputeGroups(report);
  EXPECT_EQ(column(2), (std::vector<std::string>{"a1", "a2", "b1", "c1", "c2", "c3", "d1", "d2"}));
  EXPECT_EQ(report->table->primary.count, 8) << "the buffer is given back whole";
}

}  // namespace
