// The crosstab engine and headings: row data of any characters reaching the
// crosstab data as data, rows with nulls in the sorts, the source rows kept
// and read back for a second calculation, the heading parse of the crosstab
// data texts, and pixels in each kind of report unit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "composite/crosstab/crosstab_calc.h"
#include "composite/crosstab/crosstab_engine.h"
#include "composite/crosstab/crosstab_headings.h"
#include "composite/crosstab/tests/crosstab_fixture.h"
#include "data/row_records.h"
#include "expr/compile/compiler.h"
#include "expr/compile/symbol_table.h"
#include "files/report_file/row_stream_load.h"
#include "model/records/report_object.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/text/text_helpers.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

// The value lists in these tests follow this order: label, region, amount.
const char kColumns[] = "column=(type=char(40) name=label dbname=\"s.label\") "
                        "column=(type=char(10) name=region dbname=\"s.region\") "
                        "column=(type=number name=amount dbname=\"s.amount\")";
const char kDesign[] = "column=(type=char(10) name=region dbname=\"r\") column=(type=number name=amount dbname=\"a\")";

// Always gives one piece more than there are tabs and keeps empty ones: "a\t\tb" gives "a", "" and
// "b", and an empty text gives one empty piece. The tests can therefore count columns by counting
// pieces.
std::vector<std::string> splitTabs(const std::string& text) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  for (std::size_t at = text.find('\t'); at != std::string::npos; at = text.find('\t', start)) {
    pieces.push_back(text.substr(start, at - start));
    start = at + 1;
  }
  pieces.push_back(text.substr(start));
  return pieces;
}

TEST_F(CrosstabTest, ValueTextsOfAnyCharactersStayDataInTheCrosstabData) {
  // In the source text "~" escapes: the labels hold a quote with a Modify
  // statement after it, a tilde, a tab and a line break.
  const std::string rows = R"("say ~"hi~" gridform.title=~"owned~"", "R", 1, "a~~b", "R", 2, "tab~there", "R", 3, )"
                           R"("new~nline", "R", 4, "plain", "R", 5)";
  ReportObject* report = crosstab(crosstabSource(kColumns, "label", "region", "sum(amount for crosstab)", rows), kDesign);
  ASSERT_NE(report, nullptr);
  ASSERT_EQ(gfCrosstabCalcData(report, displayTable(report)), 0);
  std::vector<std::string> labels = {"say \"hi\" gridform.title=\"owned\"", "a~b", "tab\there", "new\nline", "plain"};
  // Generated columns follow the sorted labels and not the order of the source rows, so the
  // expected list is sorted before the two are compared by position.
  std::sort(labels.begin(), labels.end());
  const TableRecord* table = report->table;
  // Slot 0, the region and five labels make 7; the generated columns are therefore 2 to 6.
  ASSERT_EQ(table->slotCount, 7);
  for (int16_t column = 2; column < table->slotCount; ++column) {
    const CrosstabHeadings* headings = table->columns[column].crossHeadings;
    ASSERT_NE(headings, nullptr);
    EXPECT_STREQ(headings->texts[0], labels[column - 2].c_str());
  }
  std::vector<std::string> stored = splitTabs(crosstabData(table, 0));
  // A raw tab from the label "tab\there" would split it in two and give six pieces.
  ASSERT_EQ(stored.size(), labels.size()) << "a tab inside a value is no separator";
  // The first label tries to end its quoted text and set the title to "owned". The title stays
  // unset only if the quote was escaped on the way into the crosstab data.
  EXPECT_EQ(report->title, nullptr) << "the quote in the data changed no property";
}

// Region is the outer level here and label the inner one. The special characters are spread over
// both, because the two levels are stored in different forms: single pieces inside, counted runs
// outside.
TEST_F(CrosstabTest, HeadingsOfSeveralLevelsAreEscapedAndRead) {
  const std::string rows = R"("q~"1", "a~~b", 1, "q2", "a~~b", 2, "q3", "c~td", 3)";
  ReportObject* report = crosstab(crosstabSource(kColumns, "region, label", "region", "sum(amount for crosstab)", rows),
                                  kDesign);
  ASSERT_NE(report, nullptr);
  ASSERT_EQ(gfCrosstabCalcData(report, displayTable(report)), 0);
  const TableRecord* table = report->table;
  // In the stored text a tilde is doubled and a tab becomes "~t", so the only raw tab is the
  // separator between the two runs. "a~b" spans two columns and the other region one.
  EXPECT_EQ(crosstabData(table, 1), "a~~b 2\tc~td 1");
  ASSERT_EQ(table->slotCount, 5);
  // The parsed headings are plain again: what was stored as "a~~b" reads "a~b".
  EXPECT_STREQ(table->columns[2].crossHeadings->texts[0], "a~b");
  EXPECT_STREQ(table->columns[4].crossHeadings->texts[0], "c\td");
  EXPECT_STREQ(table->columns[2].crossHeadings->texts[1], "q\"1");
}

TEST_F(CrosstabTest, EscapeTextPutsATildeBeforeQuotesAndTildes) {
  // The local variable hides the fixture's method of the same name, even in its own initializer,
  // so the call needs this->.
  ReportObject* report = this->report("release 6;\ngridform(processing=0)\ntable(" + std::string(kDesign) + ")\n");
  ASSERT_NE(report, nullptr);
  char* escaped = gfCrossEscapeText(report->heap, "say \"~\"\t", 0);
  // Each quote and each tilde gains one tilde, so the three characters in the middle become six.
  // The tab passes through unchanged.
  EXPECT_STREQ(escaped, "say ~\"~~~\"\t");
  shPoolFree(report->heap, escaped);
}

// Rows 0 and 2 are null in both columns, row 1 holds 5 and "b", and row 3 holds 2 and "a". One set
// of expected results thus fits every expression tried.
TEST_F(CrosstabTest, RowsWithNullsSortNullFirstAndTwoNullsAreEqual) {
  ReportObject* report = this->report("release 6;\ngridform(processing=0)\ntable(column=(type=number name=n dbname=\"n\") "
                                      "column=(type=char(5) name=s dbname=\"s\"))\ndata(null, null, 5, \"b\", null, null, 2, \"a\")\n");
  ASSERT_NE(report, nullptr);
  RowRecord** rows = report->table->primary.rows;
  // The symbols must exist before an expression text can be set on them and compiled.
  gfExprBuildSymbols(report);
  // The first two are plain column references, which can use the stored values. The other two
  // compute something and are evaluated even when the fast comparison is asked for. Both ways must
  // give the same order.
  for (const char* text : {"n", "s", "n * 2", "s + \"\""}) {
    report->symbols->text = text;
    CompiledExpr* root = gfExprCompileText(report->symbols, ROOT_ANY, 0, nullptr);
    ASSERT_NE(root, nullptr) << text;
    for (bool fast : {false, true}) {
      // A new context for each pass starts with no fast column and an empty scratch table, so
      // nothing carries over from the pass before.
      CrosstabSortContext sort{};
      sort.report = report;
      sort.root = root;
      gfCrossSetFastCompare(report, &sort, fast);
      EXPECT_EQ(gfCrossCompareRows(&sort, rows[0], rows[2]), 0) << text;
      EXPECT_EQ(gfCrossCompareRows(&sort, rows[0], rows[1]), -1) << text;
      EXPECT_EQ(gfCrossCompareRows(&sort, rows[1], rows[0]), 1) << text;
      // Row 3 comes first for every expression: 2 before 5, "a" before "b", and 4 before 10 for
      // the doubled number.
      EXPECT_EQ(gfCrossCompareRows(&sort, rows[3], rows[1]), -1) << text;
    }
  }
}

TEST_F(CrosstabTest, TheSavedSourceRowsAreReadBackForASecondCalculation) {
  const std::string rows = R"("x", "East", 10, "y", "West", 5, "x", "West", null, "y", "East", 2)";
  ReportObject* report = crosstab(crosstabSource(kColumns, "label", "region", "sum(amount for crosstab)", rows), kDesign);
  ASSERT_NE(report, nullptr);
  // Remembered before the calculation, which replaces the report's table with the generated one.
  TableRecord* source = report->table;
  const Rows sourceCells = cells(source);
  ASSERT_EQ(gfCrosstabCalcData(report, displayTable(report)), 0);
  const Rows first = cells(report->table);
  const CrosstabSource* kept = report->crosstabSource;
  ASSERT_NE(kept, nullptr);
  ASSERT_NE(kept->fileName, nullptr);
  EXPECT_EQ(kept->table, source);
  EXPECT_EQ(source->primary.count, 0) << "the source rows were released";
  // Compares the pointers and not the texts: both members share one string, so it must not be
  // freed through each of them.
  EXPECT_EQ(report->temporaryFile, kept->fileName) << "the control deletes the file";

  TableRecord* shown = report->table;
  // The source table has to be back in the report before the load, since the saved rows are read
  // into the report's current table. The generated table is then passed on as the one being shown.
  report->table = source;
  ASSERT_EQ(rfLoadReportStream(kept->fileName, report, "data"), 0);
  EXPECT_EQ(cells(source), sourceCells);
  EXPECT_EQ(gfCrosstabCalcData(report, shown), 0);
  EXPECT_EQ(cells(report->table), first);
  // East has 10 for x and 2 for y. West has a row for x whose amount is null, which sums to 0; a
  // cell without any row would show a dash.
  EXPECT_EQ(first, (Rows{{"East", "10", "2"}, {"West", "0", "5"}})) << "a sum of nulls is 0";
  std::remove(kept->fileName);
}

TEST_F(CrosstabTest, SourceRowsThatCannotBeKeptAreReported) {
  ReportObject* report = crosstab(crosstabSource(kColumns, "label", "region", "sum(amount for crosstab)",
                                                 R"("x", "East", 10)"),
                                  kDesign);
  ASSERT_NE(report, nullptr);
  auto* source = static_cast<CrosstabSource*>(shPoolAlloc(report->heap, sizeof(CrosstabSource), report->allocTag));
  *source = CrosstabSource{nullptr, shStrDup(report->heap, "/nonexistent/crosstab.tmp", report->allocTag), 0};
  report->crosstabSource = source;
  // A separate result tells the caller that a second calculation can't read its rows back,
  // although this one succeeded.
  EXPECT_EQ(gfCrosstabCalcData(report, displayTable(report)), CROSSTAB_SOURCE_LOST);
  EXPECT_EQ(cells(report->table), (Rows{{"East", "10"}})) << "the crosstab itself is built";
}

struct ParseCase {
  // Runs separated by tabs, each a heading, a blank and the number of columns it spans.
  const char* levelText;
  // 0 when the runs cover the generated columns exactly, 1 when they can't be used.
  int result;
  const char* headings;  // outer heading of each generated column, "|"-joined
};

TEST_F(CrosstabTest, CrosstabDataParsesIntoHeadingsAndBadCountsFail) {
  ReportObject* report = this->report("release 6;\ngridform(processing=4)\ntable(column=(type=char(5) name=r dbname=\"r\") "
                                      "column=(type=number name=a dbname=\"a\") column=(type=number name=b dbname=\"b\") "
                                      "column=(type=number name=c dbname=\"c\"))\n");
  ASSERT_NE(report, nullptr);
  TableRecord* table = report->table;
  // Three generated columns must be covered. "East 2" and "West 1" give two and one. "North
  // America 1" shows that only the last word is the count, and a piece without a count is passed
  // over. A count that isn't a number, a negative one, or a total of 4 or 1 fails.
  const ParseCase cases[] = {
      {"East 2\tWest 1", 0, "East|East|West"},
      {"North America 1\tEast 2", 0, "North America|East|East"},
      {"skipped\tEast 3", 0, "East|East|East"},
      {"East x", 1, nullptr},
      {"East 2\tWest 2", 1, nullptr},
      {"East 1", 1, nullptr},
      {"East -1\tWest 4", 1, nullptr},
  };
  // One row expression and one value are set, which places the generated columns at 2 to 4.
  ExprListRoot values{};
  values.count = 1;
  CrosstabWork work{};
  work.rowExpressionCount = 1;
  work.values = &values;
  for (const ParseCase& item : cases) {
    // The record ends in an array of text pointers, so room for two of them is added to its size.
    const uint32_t bytes = sizeof(CrosstabData) + 2 * sizeof(char*);
    auto* data = static_cast<CrosstabData*>(shPoolAlloc(report->heap, bytes, report->allocTag));
    data->count = 2;
    data->chunks[0] = shStrDup(report->heap, "a\tb\tc", report->allocTag);
    data->chunks[1] = shStrDup(report->heap, item.levelText, report->allocTag);
    table->crosstabData = data;
    EXPECT_EQ(gfCrossParseCrosstabData(report, &work), item.result) << item.levelText;
    // The parser must not cut the texts apart in place, whether it succeeds or fails, because they
    // are needed whole afterwards.
    EXPECT_STREQ(data->chunks[0], "a\tb\tc") << "the texts stay whole";
    EXPECT_STREQ(data->chunks[1], item.levelText);
    if (item.headings == nullptr) continue;
    std::string outer;
    for (int16_t column = 2; column <= 4; ++column)
      outer += std::string(column > 2 ? "|" : "") + table->columns[column].crossHeadings->texts[0];
    EXPECT_EQ(outer, item.headings) << item.levelText;
    // Column 3 is the second generated column and so takes the second piece of the inner text.
    EXPECT_STREQ(table->columns[3].crossHeadings->texts[1], "b");
  }
  gfCrossFreeHeadings(report, table);
  EXPECT_EQ(gfCrossValueIndex(&work, 2), 1);
}

TEST_F(CrosstabTest, PixelsBecomeReportUnitsOfEachSetting) {
  ReportObject report{};
  // At 96 dots an inch, 96 pixels make one inch: 1000 units in setting 2 and 2540 in setting 3.
  // Setting 1 leaves pixels as they are.
  report.printerDpiX = 96;
  const struct {
    int16_t units;
    int32_t pixels;
    int32_t expected;
  } cases[] = {
      {1, 7, 7},    {1, -7, -7},     {2, 1, 10},       {2, 96, 1000},  {2, -1, -10},
      {3, 96, 2540}, {3, -48, -1270}, {0, 14, 64},      {0, 1, 5},      {0, -1, -5},
      {5, 0, 0},    {0, 100, 457},   {0, -100, -457},
  };
  // Results are rounded to the nearest unit, and negative pixels mirror positive ones: in setting
  // 2 one pixel is 10.4 units and gives 10, and minus one gives -10.
  for (const auto& item : cases) {
    report.units = item.units;
    EXPECT_EQ(gfCrossPixelsToUnits(&report, item.pixels), item.expected) << item.units << " " << item.pixels;
  }
  EXPECT_EQ(gfCrossCountChar("a\tb\tc", '\t'), 2);
  // Integer roots share the number kind, in line with gfCrossEvalValue, which stores both as a
  // double.
  EXPECT_EQ(gfCrossKindOfType(ROOT_INTEGER), DATATYPE_NUMBER);
  EXPECT_EQ(gfCrossKindOfType(ROOT_DATE), DATATYPE_DATE);
  EXPECT_EQ(gfCrossKindOfType(ROOT_BOOLEAN), DATATYPE_CHAR);
}

}  // namespace
