// The recalculation triggers: work deferred while redraw is off (the stale
// flag), a read of a report-wide aggregate that recomputes at once, group
// and page values that wait, printing that never defers, and page values
// over the visible rows.
#include <gtest/gtest.h>

#include <cstring>

#include "data/groups/group_breaks.h"
#include "data/groups/tests/group_fixture.h"
#include "data/recalculation.h"
#include "data/row_records.h"
#include "expr/aggregates/aggregate_values.h"
#include "model/records/table_record.h"

namespace {

constexpr const char* kSource =
    "table(column=(type=char(5) name=region dbname=\"r\") column=(type=number name=salary dbname=\"s\"))\r\n"
    "group(level=1 by=(1))\r\n"
    "data(\"A\", 1, \"A\", 2, \"B\", 4, \"B\", 8)";

class RecalculationTest : public GroupTest {
 protected:
  void SetUp() override {
    ASSERT_NE(load(kSource), nullptr);
    total = linked("sum(salary for all)");
    groupTotal = linked("sum(salary for group 1)");
    pageTotal = linked("sum(salary for page)");
    gfRefreshComputed(report);
    gfRecomputeGroups(report);
  }

  void setSalary(int32_t row, double salary) {
    std::memcpy(rowSlot(report->table->primary.rows[row], 2), &salary, sizeof salary);
  }

  // The report-wide total as stored, without the read that recomputes it.
  double storedTotal() const { return *static_cast<double*>(report->table->aggregateValues->values[0]); }

  bool stale() const { return (report->stateFlags & STATE_AGGREGATES_STALE) != 0; }

  CompiledExpr* total = nullptr;
  CompiledExpr* groupTotal = nullptr;
  CompiledExpr* pageTotal = nullptr;
};

TEST_F(RecalculationTest, RedrawOffDefersUntilAReadRecomputes) {
  EXPECT_EQ(storedTotal(), 15);
  report->stateFlags |= STATE_REDRAW_OFF;
  setSalary(0, 101);
  tblRefreshAfterModify(report);
  EXPECT_TRUE(stale());
  EXPECT_EQ(storedTotal(), 15) << "deferred";
  tblRefreshAfterInsert(report, 0);
  tblRefreshAndRedraw(report);
  EXPECT_EQ(storedTotal(), 15) << "still deferred";
  EXPECT_EQ(numberAt(total, 0), 115) << "a read recomputes at once";
  EXPECT_FALSE(stale());
  EXPECT_EQ(numberAt(groupTotal, 0), 3) << "group values wait for redraw";
  report->stateFlags &= ~STATE_REDRAW_OFF;
  tblRefreshAfterModify(report);
  EXPECT_EQ(numberAt(groupTotal, 0), 103);
  EXPECT_EQ(numberAt(groupTotal, 3), 12);
}

TEST_F(RecalculationTest, PrintingNeverDefers) {
  report->stateFlags |= STATE_REDRAW_OFF | STATE_PRINTING;
  setSalary(3, 0);
  tblRefreshAfterModify(report);
  EXPECT_FALSE(stale());
  EXPECT_EQ(storedTotal(), 7);
  EXPECT_EQ(numberAt(groupTotal, 2), 4);
  setSalary(2, 1);
  gfRefreshComputed(report);
  EXPECT_EQ(storedTotal(), 4);
}

TEST_F(RecalculationTest, PageValuesOverTheVisibleRows) {
  TableRecord* table = report->table;
  table->firstRowOnPage = 1;
  table->lastRowOnPage = 2;
  tblComputePageAggregates(report);
  EXPECT_EQ(numberAt(pageTotal, 0), 6);
  table->lastRowOnPage = -1;
  tblComputePageAggregates(report);
  EXPECT_EQ(numberAt(pageTotal, 0), 6) << "no visible row leaves the values";
  // Page values alone do not make stale report-wide values current.
  report->stateFlags |= STATE_AGGREGATES_STALE;
  table->lastRowOnPage = 3;
  tblComputePageAggregates(report);
  EXPECT_TRUE(stale());
  EXPECT_EQ(numberAt(pageTotal, 0), 14);
  EXPECT_EQ(tblHasAggregates(report), 1);
}

}  // namespace
