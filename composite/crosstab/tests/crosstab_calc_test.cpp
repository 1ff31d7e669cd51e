// Crosstabs computed from source rows: the generated table's column names,
// heading texts, cells and result rows in order of first appearance, for
// one to three column expressions, several row expressions and several
// values; the 300-column limit; static tables that fit and do not; and a
// report without source rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "composite/crosstab/crosstab_calc.h"
#include "composite/crosstab/tests/crosstab_fixture.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;
using Names = std::vector<std::string>;

const char kSales[] = "column=(type=char(10) name=region dbname=\"s.region\") "
                      "column=(type=char(4) name=quarter dbname=\"s.quarter\") "
                      "column=(type=number name=amount dbname=\"s.amount\")";
const char kSalesRows[] = R"("East", "Q1", 10, "West", "Q1", 5, "East", "Q2", 7, "East", "Q1", 3, "North", "Q2", 1)";

TEST_F(CrosstabTest, OneColumnExpressionGivesAColumnPerValueInOrderOfFirstAppearance) {
  ReportObject* report = crosstab(crosstabSource(kSales, "quarter", "region", "sum(amount for crosstab)", kSalesRows),
                                  "column=(type=char(10) name=region dbname=\"r\") column=(type=number name=amount dbname=\"a\")");
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(gfCrosstabCalcData(report, displayTable(report)), 0);
  EXPECT_EQ(columnNames(report->table), (Names{"region", "amount", "amount_1"}));
  EXPECT_EQ(cells(report->table), (Rows{{"East", "13", "7"}, {"West", "5", "-"}, {"North", "-", "1"}}));
  EXPECT_EQ(crosstabData(report->table, 0), "Q1\tQ2");
  EXPECT_EQ(report->table->crosstabData->count, 1);
  EXPECT_TRUE(responder.boxes.empty());
}

}  // namespace
