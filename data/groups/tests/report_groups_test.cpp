// A report written in source with two group levels, a group sort and
// aggregates in its trailer and summary bands: compiled, given its DATA
// rows, regrouped, and read back group by group through its compute
// objects.
#include <gtest/gtest.h>

#include <cstring>

#include "data/groups/group_breaks.h"
#include "data/groups/tests/group_fixture.h"
#include "data/recalculation.h"
#include "model/records/object_record.h"
#include "model/records/table_record.h"
#include "model/util/object_walk.h"

namespace {

// Compiles a small sales report from one source text, sorts and breaks its rows into regions and
// cities, and compares what its compute objects evaluate to with totals worked out by hand. The
// fixture's load supplies the report and its rows. Both recalculation calls must come before the
// bands and values are read, because the expected results depend on the sorted order and the
// filled aggregates. Expressions are then looked up by object name and evaluated at chosen rows.
constexpr const char* kSource =
    "detail(height=20)\r\n"
    "summary(height=20)\r\n"
    "table(column=(type=char(10) name=region dbname=\"region\") column=(type=char(10) name=city dbname=\"city\")"
    " column=(type=number name=sales dbname=\"sales\"))\r\n"
    "group(level=1 by=(1) header.height=20 trailer.height=20 sort=\"sum(sales for group 1) D\")\r\n"
    "group(level=2 by=(2) trailer.height=20)\r\n"
    "compute(band=trailer.1 name=region_total x=\"1\" y=\"1\" width=\"80\" height=\"16\""
    " expression=\"sum(sales for group 1)\")\r\n"
    "compute(band=trailer.1 name=region_share x=\"90\" y=\"1\" width=\"80\" height=\"16\""
    " expression=\"sum(sales for group 1) / sum(sales for all)\")\r\n"
    "compute(band=trailer.2 name=city_rows x=\"1\" y=\"1\" width=\"80\" height=\"16\""
    " expression=\"count(sales for group 2)\")\r\n"
    "compute(band=trailer.2 name=city_top x=\"90\" y=\"1\" width=\"80\" height=\"16\""
    " expression=\"max(sales for group 2)\")\r\n"
    "compute(band=summary name=grand x=\"1\" y=\"1\" width=\"80\" height=\"16\" expression=\"sum(sales for all)\")\r\n"
    "data(\"East\", \"Bonn\", 10, \"East\", \"Bonn\", 20, \"East\", \"Kiel\", 5,"
    " \"West\", \"Lyon\", 40, \"West\", \"Nice\", 2, \"West\", \"Nice\", 3)";

class ReportGroupsTest : public GroupTest {
 protected:
  // The expression of compute object `name`.
  const CompiledExpr* compute(const char* name) {
    // Unnamed objects are ruled out first, because strcmp must not be given a null pointer; 1
    // marks the match.
    auto named = [](ReportObject*, ObjectRecord* object, void* wanted) {
      return object->name != nullptr && std::strcmp(object->name, static_cast<const char*>(wanted)) == 0 ? 1 : 0;
    };
    const auto* object = objectAs<ComputeObject>(forEachObject(report, const_cast<char*>(name), named, KIND_COMPUTE));
    // ASSERT_NE cannot be used in a function that returns a value, so a missing object is recorded
    // here and the caller gets null.
    EXPECT_NE(object, nullptr) << name;
    return object != nullptr ? object->expression : nullptr;
  }
};

TEST_F(ReportGroupsTest, GroupValuesOfACompiledReport) {
  ASSERT_NE(load(kSource), nullptr);
  gfRefreshComputed(report);
  gfRecomputeGroups(report);
  // West (45) sorts before East (35); the rows keep their order inside.
  EXPECT_EQ(column(2), (std::vector<std::string>{"Lyon", "Nice", "Nice", "Bonn", "Bonn", "Kiel"}));
  // Levels count from 0 here but from 1 in the source. Lyon is a whole city but only the start of
  // West, so row 0 opens both levels and closes just the inner one: "h0 t1". Kiel opens a city and
  // ends East with it: "h1 t0".
  EXPECT_EQ(bands(), (std::vector<std::string>{"h0 t1", "h1", "t0", "h0", "t1", "h1 t0"}));
  const CompiledExpr* regionTotal = compute("region_total");
  const CompiledExpr* regionShare = compute("region_share");
  const CompiledExpr* cityRows = compute("city_rows");
  const CompiledExpr* cityTop = compute("city_top");
  const CompiledExpr* grand = compute("grand");
  // Stops the test before a null expression could be evaluated.
  ASSERT_TRUE(regionTotal && regionShare && cityRows && cityTop && grand);
  // Each trailer is painted with the last row of its group.
  EXPECT_EQ(numberAt(regionTotal, 2), 45);
  EXPECT_EQ(numberAt(regionTotal, 5), 35);
  // West is 40 + 2 + 3 = 45 of 80 in all, so its share is 0.5625.
  EXPECT_NEAR(*numberAt(regionShare, 2), 45.0 / 80, 1e-12);
  EXPECT_NEAR(*numberAt(regionShare, 5), 35.0 / 80, 1e-12);
  EXPECT_EQ(numberAt(cityRows, 0), 1);
  EXPECT_EQ(numberAt(cityRows, 2), 2);
  EXPECT_EQ(numberAt(cityRows, 4), 2);
  // Row 4 is the last Bonn row, so the maximum is taken over 10 and 20, without Kiel's 5.
  EXPECT_EQ(numberAt(cityTop, 4), 20);
  EXPECT_EQ(numberAt(cityTop, 5), 5);
  EXPECT_EQ(numberAt(grand, 5), 80);
}

}  // namespace
