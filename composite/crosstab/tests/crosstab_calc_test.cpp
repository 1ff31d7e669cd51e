// Crosstabs computed from source rows: the generated table's column names,
// heading texts, cells and result rows in order of first appearance, for
// one to three column expressions, several row expressions and several
// values; the 300-column limit; static tables that fit and do not; a
// report without source rows; and a definition without crosstabonly.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "composite/crosstab/crosstab_calc.h"
#include "composite/crosstab/crosstab_engine.h"
#include "composite/crosstab/tests/crosstab_fixture.h"
#include "control/notify/notify_codes.h"
#include "expr/tree/expr_tree.h"
#include "files/report_file/row_stream_load.h"
#include "model/records/band_record.h"
#include "model/records/group_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/text/text_helpers.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;
using Names = std::vector<std::string>;

// The simplest shape: one level of headings and one value. The first group keeps the design's
// column name, and later groups get a number starting at 1.
TEST_F(CrosstabTest, OneColumnExpressionGivesAColumnPerValueInOrderOfFirstAppearance) {
  ReportObject* report = crosstab(crosstabSource(kSales, "quarter", "region", "sum(amount for crosstab)", kSalesRows),
                                  "column=(type=char(10) name=region dbname=\"r\") column=(type=number name=amount dbname=\"a\")");
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(gfCrosstabCalcData(report, displayTable(report)), 0);
  EXPECT_EQ(columnNames(report->table), (Names{"region", "amount", "amount_1"}));
  // A dash stands for a cell that no source row fed. It differs from 0, which a sum gives when
  // rows exist but their amounts are null.
  EXPECT_EQ(cells(report->table), (Rows{{"East", "13", "7"}, {"West", "5", "-"}, {"North", "-", "1"}}));
  EXPECT_EQ(crosstabData(report->table, 0), "Q1\tQ2");
  // One text is stored for each column expression, so a single expression leaves a single text.
  EXPECT_EQ(report->table->crosstabData->count, 1);
  EXPECT_TRUE(responder.boxes.empty());
}

const char kYears[] = "column=(type=char(10) name=region dbname=\"s.region\") "
                      "column=(type=char(4) name=year dbname=\"s.year\") "
                      "column=(type=char(4) name=quarter dbname=\"s.quarter\") "
                      "column=(type=char(4) name=month dbname=\"s.month\") "
                      "column=(type=number name=amount dbname=\"s.amount\")";
// By year and quarter these rows make three groups: 2001 Q1 (10 and 50), 2001 Q2 (20) and 2002 Q1
// (30 and 40). By month as well they make five, one for each row. The rows are deliberately not in
// order of year, so the tests can tell sorted groups from source order.
const char kYearRows[] = R"("East", "2001", "Q1", "m1", 10, "East", "2001", "Q2", "m4", 20, "West", "2002", "Q1", "m2", 30,
                            "East", "2002", "Q1", "m1", 40, "West", "2001", "Q1", "m3", 50)";
const char kTwoValues[] = "column=(type=char(10) name=region dbname=\"r\") column=(type=number name=amount dbname=\"a\") "
                          "column=(type=number name=cnt dbname=\"c\")";

// Joins a column's heading texts from the outermost level inwards, as in "2001|Q1". A column
// without headings, such as a row column, gives an empty text, and a missing text shows as
// "<null>".
std::string headings(const TableRecord* table, int16_t column) {
  const CrosstabHeadings* headings = table->columns[column].crossHeadings;
  std::string text;
  for (int16_t at = 0; headings != nullptr && at < headings->count; ++at)
    text += std::string(at > 0 ? "|" : "") + (headings->texts[at] != nullptr ? headings->texts[at] : "<null>");
  return text;
}

// Three column groups times two values give six generated columns after the region. Both values of
// a group share its number, so amount_1 and cnt_1 belong to 2001 Q2.
TEST_F(CrosstabTest, TwoColumnExpressionsAndTwoValuesGiveHeadingRunsAndNumberedGroups) {
  ReportObject* report = crosstab(crosstabSource(kYears, "year, quarter", "region",
                                                 "sum(amount for crosstab), count(amount for crosstab)", kYearRows),
                                  kTwoValues);
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(gfCrosstabCalcData(report, displayTable(report)), 0);
  const TableRecord* table = report->table;
  EXPECT_EQ(columnNames(table), (Names{"region", "amount", "cnt", "amount_1", "cnt_1", "amount_2", "cnt_2"}));
  // East has 10 in 2001 Q1, 20 in 2001 Q2 and 40 in 2002 Q1. West has no 2001 Q2 row, so both its
  // sum and its count are dashes there; the count isn't 0.
  EXPECT_EQ(cells(table), (Rows{{"East", "10", "1", "20", "1", "40", "1"}, {"West", "50", "1", "-", "-", "30", "1"}}));
  // Text 0 belongs to the innermost expression and has one piece for each generated column, so
  // each quarter appears twice, once per value.
  EXPECT_EQ(crosstabData(table, 0), "Q1	Q1	Q2	Q2	Q1	Q1");
  // Outer levels are stored as runs, a heading followed by the number of columns it spans: 2001
  // covers two quarters times two values, which is 4, and 2002 covers one quarter, which is 2.
  EXPECT_EQ(crosstabData(table, 1), "2001 4	2002 2");
  EXPECT_EQ(headings(table, 2), "2001|Q1");
  // Column 7 is the second value of the third group. Both values of a group carry the same
  // headings.
  EXPECT_EQ(headings(table, 7), "2002|Q1");
  // Column 4 is amount_1, the first of the two values, so it answers to value 1 and not to value
  // 2.
  EXPECT_EQ(gfCrossColumnIsValue(report, 4, 1), 1);
  EXPECT_EQ(gfCrossColumnIsValue(report, 4, 2), 0);
  EXPECT_EQ(gfCrossColumnIsValue(report, 1, 1), 0) << "a row column";
  // The level counts from the innermost heading: 1 is the quarter and 2 is the year. Column 4 lies
  // in 2001 Q2, while column 6 already belongs to 2002 and fails the last check.
  EXPECT_EQ(gfCrossColumnMatchesHeader(report, 4, 1, 1, "Q2"), 1);
  EXPECT_EQ(gfCrossColumnMatchesHeader(report, 4, 1, 2, "2001"), 1);
  EXPECT_EQ(gfCrossColumnMatchesHeader(report, 6, 1, 2, "2001"), 0);
}

// With two row expressions the generated columns start at 3. The year is both a row and a column
// expression here, so each row has values only under its own year.
TEST_F(CrosstabTest, ThreeColumnExpressionsJoinTheirHeadingsAndSeveralRowExpressionsKeepTheirValues) {
  ReportObject* report = crosstab(crosstabSource(kYears, "year, quarter, month", "region, year",
                                                 "sum(amount for crosstab)", kYearRows),
                                  "column=(type=char(10) name=region dbname=\"r\") column=(type=char(4) name=y dbname=\"y\") "
                                  "column=(type=number name=amount dbname=\"a\")");
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(gfCrosstabCalcData(report, displayTable(report)), 0);
  const TableRecord* table = report->table;
  EXPECT_EQ(columnNames(table), (Names{"region", "y", "amount", "amount_1", "amount_2", "amount_3", "amount_4"}));
  // Column groups: 2001 Q1 m1, 2001 Q1 m3, 2001 Q2 m4, 2002 Q1 m1, 2002 Q1 m2.
  EXPECT_EQ(cells(table), (Rows{{"East", "2001", "10", "-", "20", "-", "-"},
                                {"West", "2001", "-", "50", "-", "-", "-"},
                                {"East", "2002", "-", "-", "-", "40", "-"},
                                {"West", "2002", "-", "-", "-", "-", "30"}}));
  EXPECT_EQ(crosstabData(table, 0), "m1	m3	m4	m1	m2");
  // Column 5 is the third group, after two row columns and two earlier groups.
  EXPECT_EQ(headings(table, 5), "2001|Q2|m4");
  // With three expressions a heading is matched as the joined text from the outermost level down
  // to the one asked for, with no separator. Level 2 is therefore "2001Q2", and the year alone
  // doesn't match.
  EXPECT_EQ(gfCrossColumnMatchesHeader(report, 5, 1, 1, "2001Q2m4"), 1);
  EXPECT_EQ(gfCrossColumnMatchesHeader(report, 5, 1, 2, "2001Q2"), 1);
  EXPECT_EQ(gfCrossColumnMatchesHeader(report, 5, 1, 2, "2001"), 0);
  char* text = gfCrossColumnHeaderText(report, 5, 2);
  EXPECT_STREQ(text, "2001Q2");
  // The returned text belongs to the caller and goes back to the report's heap.
  shPoolFree(report->heap, text);
  // There are only three levels, so asking for a fourth gives no text.
  EXPECT_EQ(gfCrossColumnHeaderText(report, 5, 4), nullptr);
}

// Both pairs join to "abc". If rows were told apart by their joined texts, the amounts 1 and 2
// would end up in one row.
TEST_F(CrosstabTest, RowTextsThatJoinAlikeStayApart) {
  ReportObject* report = crosstab(crosstabSource(kYears, "quarter", "region, year", "sum(amount for crosstab)",
                                                 R"("ab", "c", "Q1", "m", 1, "a", "bc", "Q1", "m", 2)"),
                                  "column=(type=char(10) name=region dbname=\"r\") column=(type=char(4) name=y dbname=\"y\") "
                                  "column=(type=number name=amount dbname=\"a\")");
  ASSERT_NE(report, nullptr);
  gfCrosstabCalcData(report, displayTable(report));
  // Both rows fall in the same column group, and there they come out in order of their row values:
  // "a" before "ab", although the source has them the other way round.
  EXPECT_EQ(cells(report->table), (Rows{{"a", "bc", "2"}, {"ab", "c", "1"}}));
}

// One row expression and one value over `count` distinct column values.
std::string distinctColumns(int count) {
  std::string rows;
  for (int at = 0; at < count; ++at) {
    char row[48];
    // The number is padded to three digits so that text order equals number order. Without the
    // padding "c10" would sort before "c2", and the check of the first two headings would fail.
    std::snprintf(row, sizeof row, "%s\"r\", \"c%03d\", \"m\", \"m\", %d", at > 0 ? ", " : "", at, at);
    rows += row;
  }
  return rows;
}

// The limit counts the row column too. 299 values and the region make exactly 300 columns and pass
// silently; 300 values would make 301, so the last group is dropped with a warning.
TEST_F(CrosstabTest, ColumnGroupsStopAtThreeHundredColumnsAndOnlyADynamicCrosstabWarns) {
  const char design[] = "column=(type=char(10) name=region dbname=\"r\") column=(type=number name=amount dbname=\"a\")";
  struct Case {
    int distinct;
    bool dynamic;
    // Expected slot count, one more than the number of columns because columns count from 1. It
    // isn't checked for the static case.
    int16_t slots;
    std::size_t boxes;
  } cases[] = {{299, true, 301, 0}, {300, true, 301, 1}, {300, false, 0, 1}};
  for (const Case& item : cases) {
    // The cases share one responder, so boxes left from the previous case would be counted again.
    responder.boxes.clear();
    ReportObject* report = crosstab(
        crosstabSource(kYears, "year", "region", "sum(amount for crosstab)", distinctColumns(item.distinct), item.dynamic),
        design);
    ASSERT_NE(report, nullptr);
    TableRecord* shown = displayTable(report);
    gfCrosstabCalcData(report, shown);
    if (item.dynamic) {
      EXPECT_EQ(report->table->slotCount, item.slots) << item.distinct;
      // Nine characters cover exactly two headings of four and the tab between them.
      EXPECT_EQ(crosstabData(report->table, 0).substr(0, 9), "c000\tc001");
    } else {
      // A static table has its columns fixed by the design, so it can't be cut to fit as a dynamic
      // one is; the whole calculation is given up instead.
      EXPECT_EQ(report->table, shown) << "a static table that does not fit stays";
    }
    ASSERT_EQ(responder.boxes.size(), item.boxes) << item.distinct;
    if (item.boxes > 0) {
      EXPECT_EQ(responder.boxes[0].text, item.dynamic ? "Warning: Crosstab can only hold up to 300 columns."
                                                      : "Please refresh your crosstab definition.");
      // This is the caption of a report without a title; one with a title shows that instead.
      EXPECT_EQ(responder.boxes[0].caption, "Gridform Error");
      EXPECT_EQ(responder.boxes[0].style, 0x2030u);
    }
  }
}

// A static design decides which columns exist and in what order. The calculation only finds,
// through the stored headings, the column that each group belongs to.
TEST_F(CrosstabTest, AStaticTableThatFitsIsFilledByItsHeadingsAndOneThatDoesNotIsKept) {
  const std::string source = crosstabSource(kSales, "quarter", "region", "sum(amount for crosstab)", kSalesRows, false);
  // The headings are deliberately out of order, and Q9 occurs in no source row. Filling by
  // position would put the Q1 amounts under q2.
  const std::string fits = "column=(type=char(10) name=region dbname=\"r\") column=(type=number name=q2 dbname=\"b\") "
                           "column=(type=number name=q9 dbname=\"c\") column=(type=number name=q1 dbname=\"d\") "
                           "crosstabdata=\"Q2~tQ9~tQ1\"";
  ReportObject* report = crosstab(source, fits);
  ASSERT_NE(report, nullptr);
  TableRecord* shown = displayTable(report);
  EXPECT_EQ(gfCrosstabCalcData(report, shown), 0);
  EXPECT_EQ(report->table, shown);
  // East's 13 for Q1 lands in the last column and its 7 for Q2 in the first generated one. The Q9
  // column stays, empty in every row.
  EXPECT_EQ(cells(shown), (Rows{{"East", "7", "-", "13"}, {"West", "-", "-", "5"}, {"North", "1", "-", "-"}}));
  EXPECT_TRUE(responder.boxes.empty());

  const std::string misfits[] = {
      // Three generated columns for two values.
      "column=(type=char(10) name=region dbname=\"r\") column=(type=number name=a dbname=\"a\") "
      "column=(type=number name=b dbname=\"b\") column=(type=number name=c dbname=\"c\") crosstabdata=\"Q1~tQ2~tQ3\"",
      // A value column of the wrong type.
      "column=(type=char(10) name=region dbname=\"r\") column=(type=char(5) name=a dbname=\"a\") crosstabdata=\"Q1\"",
      // No crosstab data.
      "column=(type=char(10) name=region dbname=\"r\") column=(type=number name=a dbname=\"a\")",
  };
  const std::string twoValues =
      crosstabSource(kSales, "quarter", "region", "sum(amount for crosstab), count(amount for crosstab)", kSalesRows, false);
  for (const std::string& design : misfits) {
    responder.boxes.clear();
    // The first misfit is picked out by its address, because only it needs the source with two
    // values. The loop must therefore go by reference: with a copy the addresses would never
    // match.
    ReportObject* misfit = crosstab(&design == &misfits[0] ? twoValues : source, design);
    ASSERT_NE(misfit, nullptr);
    TableRecord* kept = displayTable(misfit);
    // The result is tested as a flag, so other bits may be set beside it.
    EXPECT_NE(gfCrosstabCalcData(misfit, kept) & CROSSTAB_FAILED, 0) << design;
    EXPECT_EQ(misfit->table, kept);
    // The kept table must hold no rows, so a failed calculation doesn't leave it half filled.
    EXPECT_EQ(kept->primary.count, 0);
    ASSERT_EQ(responder.boxes.size(), 1u) << design;
    EXPECT_EQ(responder.boxes[0].text, "Please refresh your crosstab definition.");
  }
}

// Having no data is no error: the result is 0, no box appears and the displayed table goes back
// into the report.
TEST_F(CrosstabTest, WithoutSourceRowsThePreviousTableStaysAndNothingIsSaid) {
  ReportObject* report = crosstab(crosstabSource(kSales, "quarter", "region", "sum(amount for crosstab)", ""),
                                  "column=(type=char(10) name=region dbname=\"r\") column=(type=number name=amount dbname=\"a\")");
  ASSERT_NE(report, nullptr);
  TableRecord* shown = displayTable(report);
  EXPECT_EQ(gfCrosstabCalcData(report, shown), 0);
  EXPECT_EQ(report->table, shown);
  EXPECT_TRUE(responder.boxes.empty());
}

// A definition without crosstabonly computes nothing; rather than a table
// of headings alone with no word, the user is told why.
TEST_F(CrosstabTest, ADefinitionWithoutCrosstabOnlyKeepsTheTableAndSaysWhy) {
  std::string source = crosstabSource(kSales, "quarter", "region", "sum(amount for crosstab)", kSalesRows);
  // The generated source must contain this exact text, leading blank included. Otherwise find
  // returns npos and replace throws.
  source.replace(source.find(" crosstabonly=yes"), std::strlen(" crosstabonly=yes"), "");
  ReportObject* report =
      crosstab(source, "column=(type=char(10) name=region dbname=\"r\") column=(type=number name=amount dbname=\"a\")");
  ASSERT_NE(report, nullptr);
  TableRecord* shown = displayTable(report);
  // The result is 0 and not CROSSTAB_FAILED, so a caller can't tell this case from a success by
  // the result; only the box and the unchanged table show it.
  EXPECT_EQ(gfCrosstabCalcData(report, shown), 0);
  EXPECT_EQ(report->table, shown);
  ASSERT_EQ(responder.boxes.size(), 1u);
  EXPECT_EQ(responder.boxes[0].text, "The crosstab is not computed: its definition lacks crosstabonly=yes.");
}

// The column expression names a column that the source doesn't have, so the failure comes before
// any table is generated.
TEST_F(CrosstabTest, AListThatDoesNotCompileKeepsTheTableAndAsksForARefresh) {
  ReportObject* report = crosstab(crosstabSource(kSales, "nosuchcolumn", "region", "sum(amount for crosstab)", kSalesRows),
                                  "column=(type=char(10) name=region dbname=\"r\") column=(type=number name=amount dbname=\"a\")");
  ASSERT_NE(report, nullptr);
  // Set before the calculation so that the box takes its caption from the title.
  report->title = shStrDup(report->heap, "Sales", report->allocTag);
  TableRecord* shown = displayTable(report);
  EXPECT_EQ(gfCrosstabCalcData(report, shown), CROSSTAB_FAILED);
  EXPECT_EQ(report->table, shown);
  ASSERT_EQ(responder.boxes.size(), 1u);
  EXPECT_EQ(responder.boxes[0].caption, "Sales");
  report->modeFlags |= MODE_NO_MESSAGE_BOXES;
  responder.boxes.clear();
  // The same failure is run again with boxes switched off. Clearing the responder first makes sure
  // that an empty list can only mean silence.
  gfCrosstabCalcData(report, shown);
  EXPECT_TRUE(responder.boxes.empty()) << "a report that shows no boxes";
}

// The name has 39 characters, and "_1" would bring it to 41. The first group can keep it as it
// stands; the second falls back to "col_" and its column number, 3.
TEST_F(CrosstabTest, ANameTooLongForItsGroupNumberBecomesColAndTheColumnNumber) {
  const std::string longName(39, 'v');
  ReportObject* report = crosstab(crosstabSource(kSales, "quarter", "region", "sum(amount for crosstab)", kSalesRows),
                                  "column=(type=char(10) name=region dbname=\"r\") column=(type=number name=" + longName +
                                      " dbname=\"a\")");
  ASSERT_NE(report, nullptr);
  gfCrosstabCalcData(report, displayTable(report));
  EXPECT_EQ(columnNames(report->table), (Names{"region", longName, "col_3"}));
}

// The design closes the table's parenthesis itself, so that header bands and a group can follow
// it, and leaves the group's own parenthesis open at the end.
TEST_F(CrosstabTest, ARebuildTakesTheTemplatesGroupsHeaderBandsAndSort) {
  ReportObject* report = crosstab(crosstabSource(kSales, "quarter", "region", "sum(amount for crosstab)", kSalesRows),
                                  "column=(type=char(10) name=region dbname=\"r\") column=(type=number name=amount dbname=\"a\") "
                                  "sort=\"region A\")\nheader(height=30)\nheader[2](height=20)\n"
                                  "group(level=1 by=(1) header.height=10 trailer.height=12");
  ASSERT_NE(report, nullptr);
  ASSERT_EQ(report->crosstabReport->groupCount, 1);
  // The flag asks for the bands, groups and sort to be taken from the template again, and not just
  // for new cells.
  report->crosstabFlags |= CROSSFLAG_REBUILD;
  EXPECT_EQ(gfCrosstabCalcData(report, displayTable(report)), 0);
  EXPECT_EQ(report->crosstabFlags & CROSSFLAG_REBUILD, 0) << "a completed build clears the request";
  ASSERT_EQ(report->groupCount, 1);
  ASSERT_NE(report->groups, nullptr);
  // Compared with the template and not with the number in the design text, so the check holds in
  // whatever form the loaded template keeps its heights.
  EXPECT_EQ(report->groups->header->height, report->crosstabReport->groups->header->height);
  EXPECT_EQ(report->groups->expressionCount, 1);
  ASSERT_NE(report->header, nullptr);
  ASSERT_NE(report->header->next, nullptr);
  EXPECT_EQ(report->header->next->height, report->crosstabReport->header->next->height);
  ASSERT_NE(report->table->sort, nullptr);
  EXPECT_EQ(report->table->sort->count, 1);
  // The rebuild changes the layout only; the cells equal those of a plain calculation from the
  // same rows.
  EXPECT_EQ(cells(report->table), (Rows{{"East", "13", "7"}, {"West", "5", "-"}, {"North", "-", "1"}}));
}

TEST_F(CrosstabTest, AHostThatAsksHearsEachStepOfTheBuild) {
  ReportObject* report = crosstab(crosstabSource(kSales, "quarter", "region", "sum(amount for crosstab)", kSalesRows),
                                  "column=(type=char(10) name=region dbname=\"r\") column=(type=number name=amount dbname=\"a\")");
  ASSERT_NE(report, nullptr);
  // The listener is attached before the first calculation but the event mask isn't set, which
  // shows that listening alone brings no progress events.
  listenToProgress(report, false);
  gfCrosstabCalcData(report, displayTable(report));
  EXPECT_TRUE(progressHeard.empty()) << "a host that did not ask hears nothing";
  report->eventMask = GFMASK_PROGRESS;
  TableRecord* shown = report->table;
  // The first calculation put the generated table into the report and saved the source rows to a
  // file. A second one needs the source table back in place before the load, because the rows are
  // read into the report's current table.
  report->table = report->crosstabSource->table;
  ASSERT_EQ(rfLoadReportStream(report->crosstabSource->fileName, report, "data"), 0);
  gfCrosstabCalcData(report, shown);
  EXPECT_EQ(progressHeard, (std::vector<std::string>{"Calculating crosstab columns.", "Calculating crosstab rows.",
                                                     "Populating crosstab.", "Building crosstab."}));
  // The file was written by the calculation, so the test deletes it once the rows have been read.
  std::remove(report->crosstabSource->fileName);
}

}  // namespace
