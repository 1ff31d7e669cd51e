// Describe over reports compiled from source: tables of requests and the
// exact answers they get (separators, "?", "!", quoting, the group and
// bracket band forms, the row answers, evaluate), the column-number range,
// generated names that stay, and the round trip of the written syntax.
#include "props/describe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "model/records/band_record.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/tests/model_compare.h"
#include "platform/user/messages/messages.h"
#include "platform/user/windows/window.h"
#include "props/modify_result.h"
#include "props/tests/describe_fixture.h"
#include "runtime/memory/pool_heap.h"

namespace {

// The flat DATA list fills the three columns in order, giving the rows ann/1.5/3, b-tab-x/2/4 and
// c-CR-LF-d/null/5. The tab and the CR LF inside the values are also what Describe puts between
// columns and rows, so these rows exercise escaping. The band heights all differ, so a height in
// an answer tells which band was read. The "Orders" text has no name, which the generated-name
// test relies on.
const char* const kOrders =
    "release 6;\r\n"
    "gridform(units=1 processing=1 message.title=\"Say ~\"hi~\"\")\r\n"
    "header(height=30)\r\n"
    "header[2](height=44)\r\n"
    "detail(height=20 color=\"0~tif(amount > 1, 255, 0)\")\r\n"
    "summary(height=10)\r\n"
    "footer(height=12)\r\n"
    "table(column=(type=char(20) name=who dbname=\"t.who\")\r\n"
    "      column=(type=number name=amount dbname=\"t.amount\")\r\n"
    "      column=(type=long name=qty dbname=\"t.qty\")\r\n"
    "      retrieve=\"select who, amount, qty from t\")\r\n"
    "group(level=1 by=(1) header.height=21 trailer.height=22)\r\n"
    "group(level=2 by=(2) header.height=23 trailer.height=24)\r\n"
    "text(band=header x=\"1\" y=\"1\" height=\"10\" width=\"50\" text=\"Orders\")\r\n"
    "text(name=total band=summary x=\"1\" y=\"1\" height=\"10\" width=\"50\" text=\"Total\")\r\n"
    "data(\"ann\", 1.5, 3, \"b~tx\", 2, 4, \"c~r~nd\", null, 5)\r\n";

struct Case {
  const char* request;
  const char* answer;
};

// Runs the cases in order on one report, so whatever a request leaves behind is seen by the next.
// A mismatch prints its request and the remaining cases still run.
void expectAnswers(ReportObject* report, std::initializer_list<Case> cases) {
  for (const Case& item : cases) {
    EXPECT_EQ(describeAnswer(report, item.request), item.answer) << item.request;
  }
}


// Answers are joined by one line feed, and the cases separate two kinds of "!". A request that
// cannot be resolved appends "!" directly and ends the answer: units, an unknown object and color
// give "1!". A property that is known but does not apply is an answer of its own, so
// table.procedure followed by units gives "!\n1". An empty answer in the middle still takes its
// line (units, sparse, zoom give "1\n\n100"), while detail.text adds nothing at all.
TEST_F(DescribeTest, RequestsGetTheirExactAnswers) {
  ReportObject* report = withRows(kOrders);
  ASSERT_NE(report, nullptr);
  // Brackets number the page header bands and a dot numbers the group levels: header[2] is 44
  // high, header.2 is 23. The indexes 65537 and 65538 would become the existing bands 1 and 2 if
  // cut to 16 bits, so their "!" shows that the range is checked on the full number.
  expectAnswers(report, {
                            {"", ""},
                            {"  \t ", ""},
                            {"gridform.units", "1"},
                            {"GRIDFORM.Units gridform.COLUMN.count", "1\n3"},
                            {"gridform.units nosuchobject.x gridform.color", "1!"},
                            {"gridform.units, gridform.zoom", "1!"},
                            {"gridform.nosuchproperty", "!"},
                            {"gridform.zoom gridform.print.preview.zoom", "100\n100"},
                            {"gridform.name gridform.type", "gridform\ngridform"},
                            {"gridform.header.height gridform.header[2].height", "30\n44"},
                            {"gridform.header.2.height gridform.trailer.1.height", "23\n22"},
                            {"gridform.header.2.font", "!"},
                            {"gridform.header[3].height", "!"},
                            {"gridform.header[65537].height gridform.header[65538].height", "!"},
                            {"gridform.header.9.height", "!"},
                            {"gridform.header", "!"},
                            {"gridform.zoom.2", "!"},
                            {"gridform.detail.color", "\"0\tif(amount > 1, 255, 0)\""},
                            {"gridform.message.title", "Say ~\"hi~\""},
                            {"gridform.units gridform.detail.text gridform.zoom", "1\n100"},
                            {"gridform.sparse gridform.units", "1"},
                            {"gridform.units gridform.sparse gridform.zoom", "1\n\n100"},
                            {"gridform.table.procedure gridform.units", "!\n1"},
                            {"gridform.table.select", "select who, amount, qty from t"},
                            {"gridform.table.crosstabdata gridform.table.crosstabdata(5)", "?\n?"},
                            {"gridform.table.crosstabdata(-1)", "!"},
                            {"gridform.table.sort gridform.table.filter", "?\n?"},
                            {"gridform.bands", "header\tdetail\tsummary\tfooter\theader.1\ttrailer.1\theader.2\ttrailer.2"},
                            {"gridform.crosstab.staticmode", "!"},
                            {"gridform.grid.color", "!"},
                            {"gridform.label.shape", "roundrectangle"},
                            {"#0.x", "!"},
                            {"#4.x", "!"},
                        });
}

// A row past the end is clamped to the last one, so qty at row 99999 is 5, the value of row 3. A
// negative row is refused with "!" instead of being clamped, as are a missing comma and a missing
// closing parenthesis. The expression may stand in single or double quotes.
TEST_F(DescribeTest, EvaluateClampsTheRowAndReadsItsValues) {
  ReportObject* report = withRows(kOrders);
  ASSERT_NE(report, nullptr);
  expectAnswers(report, {
                            {"evaluate('1 + 1', 99999)", "2"},
                            {"evaluate('who', 1) evaluate(\"qty * 2\", 2)", "ann\n8"},
                            {"evaluate('qty', 99999)", "5"},
                            {"evaluate('who' 1)", "!"},
                            {"evaluate('who', -1)", "!"},
                            {"evaluate('who', 1", "!"},
                            {"evaluate", "!"},
                        });
  // The rows named by the requests must not stay behind as the report's evaluation row.
  EXPECT_EQ(report->evalRow, 0);
}

// Columns are parted by tabs and rows by CR LF. A tab or CR LF inside a value is therefore written
// as the characters ~t or ~r~n, and a null leaves nothing between its two tabs.
TEST_F(DescribeTest, DataAnswersRowsWithTheirSeparatorsEscaped) {
  ReportObject* report = withRows(kOrders);
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(describeAnswer(report, "gridform.data"), "ann\t1.5\t3\r\nb~tx\t2\t4\r\nc~r~nd\t\t5");
  EXPECT_EQ(describeAnswer(report, "gridform.units gridform.data"), "1\nann\t1.5\t3\r\nb~tx\t2\t4\r\nc~r~nd\t\t5");
  const std::string statement = describeAnswer(report, "gridform.syntax.data");
  // The statement form differs from the row answer: strings are quoted with their tab and CR LF
  // left raw, null is spelled out with no comma after it, and a comma follows the last value.
  EXPECT_EQ(statement, "data(\"ann\", 1.5, 3,\"b\tx\", 2, 4,\"c\r\nd\",null  5,) ");
  std::string source = kOrders;
  // DATA is the last statement of kOrders, so replacing from "data(" to the end swaps in the
  // written statement alone. Compiling it proves that the raw separators and the trailing comma
  // are accepted.
  source.replace(source.find("data("), std::string::npos, statement);
  ReportObject* again = withRows(source);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(describeAnswer(again, "gridform.data"), describeAnswer(report, "gridform.data"));
}

// The empty row answer leaves the text empty, so the units answer after it counts as the first and
// gets no line feed: "0", not "\n0". The statement form still writes its empty parentheses.
TEST_F(DescribeTest, DataOfAReportWithoutRowsIsEmpty) {
  ReportObject* report = withRows(release6("table(column=(type=long name=n dbname=\"t.n\"))\r\n"));
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(describeAnswer(report, "gridform.data gridform.units"), "0");
  EXPECT_EQ(describeAnswer(report, "gridform.syntax.data"), "data() ");
}

TEST_F(DescribeTest, SyntaxDataWritesEveryRowAndCompilesBackIntoThem) {
  std::string data = "data(";
  // The values run from 0 to 16049. Their digits and commas alone take 85,190 characters, more
  // than a 16-bit length can hold, so a statement cut at 64K would lose its last rows.
  for (int row = 0; row < 16050; ++row) data += std::to_string(row) + ",";
  data += ")\r\n";
  ReportObject* report = withRows(release6("table(column=(type=long name=n dbname=\"t.n\"))\r\n" + data));
  ASSERT_NE(report, nullptr);
  const std::string statement = describeAnswer(report, "gridform.syntax.data");
  // Looks for the last value together with the closing parenthesis, so a statement that stops
  // early fails here.
  EXPECT_NE(statement.find(" 16049,) "), std::string::npos);
  ReportObject* again = withRows(release6("table(column=(type=long name=n dbname=\"t.n\"))\r\n" + statement));
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(describeAnswer(again, "gridform.syntax.data"), statement);
}

// The low 16 bits of 65537 and 65539 are 1 and 3, both real columns, so narrowing first would
// accept them. The twenty-digit number does not fit in 64 bits either. All three must give status
// 1 and column 0.
TEST_F(DescribeTest, ColumnNumbersAreCheckedBeforeTheyAreNarrowed) {
  ReportObject* report = withRows(kOrders);
  ASSERT_NE(report, nullptr);
  const struct {
    const char* request;
    int16_t column;
    int16_t status;
  } cases[] = {{"#1.x", 1, 0}, {"#3.x", 3, 0}, {"#65537.x", 0, 1}, {"#65539.x", 0, 1}, {"#99999999999999999999.x", 0, 1}};
  for (const auto& item : cases) {
    int16_t status = 0;
    int16_t column = 0;
    // The column number comes back through the last argument. The answer text is not compared
    // here, but it still has to be returned to the report's heap.
    char* answer = gfDescribeObject(report, item.request, &status, nullptr, &column);
    shPoolFree(report->heap, answer);
    EXPECT_EQ(column, item.column) << item.request;
    EXPECT_EQ(status, item.status) << item.request;
  }
}

// The first request for the object list gives the unnamed "Orders" text a name starting with
// "obj_". Asking again must give the same list, or a name that a caller took from the first answer
// would no longer find its object.
TEST_F(DescribeTest, ObjectNamesAreGeneratedOnceAndKept) {
  ReportObject* report = withRows(kOrders);
  ASSERT_NE(report, nullptr);
  const std::string first = describeAnswer(report, "gridform.objects");
  EXPECT_EQ(first.rfind("who\tamount\tqty\tobj_", 0), 0u) << first;
  EXPECT_NE(first.find("\ttotal"), std::string::npos) << first;
  EXPECT_EQ(describeAnswer(report, "gridform.objects"), first);
  // The first header object is that text; its name must be stored in the record, not just written
  // into the answer.
  EXPECT_NE(report->header->firstObject->name, nullptr);
}

TEST_F(DescribeTest, AttributeListHoldsTheListedEntriesOnly) {
  ReportObject* report = withRows(kOrders);
  ASSERT_NE(report, nullptr);
  const std::string list = describeAnswer(report, "gridform.units gridform.attributes");
  EXPECT_EQ(list.rfind("1\nattributes\tbands\t", 0), 0u) << list;
  // Tabs stand between entries and the units answer has none, so 135 tabs mean 136 listed
  // attributes. Adding or removing a listed attribute changes this number.
  EXPECT_EQ(std::count(list.begin(), list.end(), '\t'), 135);
  EXPECT_EQ(list.find("queryclear"), std::string::npos);
  EXPECT_EQ(list.find("grid.color"), std::string::npos);
}

TEST_F(DescribeTest, AProcedureAnswersItsRetrieveTextAndNoSelect) {
  ReportObject* report = withRows(release6(
      "table(column=(type=long name=n dbname=\"t.n\") procedure=\"exec ~\"p~\" 1\")\r\n"));
  ASSERT_NE(report, nullptr);
  expectAnswers(report, {{"gridform.table.select gridform.table.procedure", "!\nexec ~\"p~\" 1"},
                         {"gridform.table.select.attribute", "!"}});
}

// The written syntax of every report of the corpus, answered by Describe,
// compiles into the same definition.
class SyntaxRoundTrip : public DescribeTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(SyntaxRoundTrip, SyntaxCompilesToTheSameReport) {
  ReportObject* first = compiled(reportSource(GetParam()));
  ASSERT_NE(first, nullptr);
  const std::string text = describeAnswer(first, "gridform.syntax");
  ASSERT_EQ(text.rfind("release 6;", 0), 0u);
  ReportObject* second = compiled(text);
  ASSERT_NE(second, nullptr) << text;
  CompareOptions options;
  // Differences in these fields are left out of the comparison; each remaining one is reported as
  // a separate failure, so a single run shows them all.
  options.ignoredFields = {"dataRowCount", "dataRows", "shared", "computeNumber", "number"};
  for (const std::string& difference : modelDifferences(first, second, options)) ADD_FAILURE() << difference;
  // Writing the second report must reproduce the text exactly, so the written syntax is stable
  // after one pass.
  EXPECT_EQ(describeAnswer(second, "gridform.syntax"), text);
}

INSTANTIATE_TEST_SUITE_P(Reports, SyntaxRoundTrip, ::testing::ValuesIn(reportCorpusNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           // Test names may hold only letters, digits and underscores, so the name
                           // is cut at its first dot. Corpus names must therefore differ before
                           // that dot, because names within a suite have to be unique.
                           return info.param.substr(0, info.param.find('.'));
                         });

// A request without an index reads entry 0, the one compiled without an index. Index 65536 has low
// 16 bits of 0 and would answer "first" if narrowed, so "?" shows that the full number is compared
// with the count. An index that is not a number is an error, "!", rather than an absent entry.
TEST_F(DescribeTest, CrosstabDataIsReadByIndexAndPastTheCountAnswersQuestionMark) {
  ReportObject* report = withRows(release6(
      "table(column=(type=long name=n dbname=\"t.n\") crosstabdata=\"first\" crosstabdata(1)=\"second\")\r\n"));
  ASSERT_NE(report, nullptr);
  expectAnswers(report, {{"gridform.table.crosstabdata gridform.table.crosstabdata(1)", "first\nsecond"},
                         {"gridform.table.crosstabdata(2) gridform.table.crosstabdata(65536)", "?\n?"},
                         {"gridform.table.crosstabdata(x)", "!"}});
}

// While a source report is attached and the static flag is clear, units, column count and object
// names come from the source. The row data, evaluate and staticmode still come from the crosstab
// itself.
TEST_F(DescribeTest, ACrosstabAddressesItsSourceReportExceptForItsOwnState) {
  ReportObject* crosstab = withRows(release6(
      "gridform(processing=4 units=1)\r\n"
      "table(column=(type=long name=n dbname=\"t.n\") column=(type=long name=m dbname=\"t.m\"))\r\n"
      "data(1, 10, 2, 20)\r\n"));
  // Differs from the crosstab in everything asked below: units 2 against 1, one column against
  // two, and an object named caption that only this report has.
  ReportObject* source = withRows(release6(
      "gridform(units=2)\r\n"
      "table(column=(type=long name=n dbname=\"t.n\"))\r\n"
      "text(name=caption band=detail x=\"1\" y=\"1\" height=\"10\" width=\"50\" text=\"Caption\")\r\n"
      "data(7)\r\n"));
  ASSERT_NE(crosstab, nullptr);
  ASSERT_NE(source, nullptr);
  crosstab->crosstabReport = source;
  ObjectRecord* found = nullptr;
  char* answer = gfDescribeObject(crosstab, "caption.x", nullptr, &found, nullptr);
  shPoolFree(crosstab->heap, answer);
  // The lookup can only succeed through the source report, since the crosstab has no caption.
  EXPECT_NE(found, nullptr);
  expectAnswers(crosstab, {{"gridform.units gridform.column.count", "2\n1"},
                           {"gridform.data evaluate('m', 2)", "1\t10\r\n2\t20\n20"},
                           {"gridform.crosstab.staticmode", "no"}});
  // With the static flag set the crosstab answers for itself: units 1, two columns, and no
  // caption, whose "!" follows "yes" without a line feed.
  crosstab->modeFlags |= MODE_STATIC_CROSSTAB;
  expectAnswers(crosstab, {{"gridform.units gridform.column.count", "1\n2"},
                           {"gridform.crosstab.staticmode caption.x", "yes!"}});
  // The static flag is still set here, so the "!" comes from the detached source report alone.
  crosstab->crosstabReport = nullptr;
  expectAnswers(crosstab, {{"gridform.crosstab.staticmode", "!"}});
}

// A window with no report stored in it answers null, whereas an empty request on a window with one
// answers an allocated empty text. Callers can tell the two apart, and must free the second.
TEST_F(DescribeTest, AWindowIsAnsweredForItsReportAndFreesTheAnswer) {
  ReportObject* report = withRows(kOrders);
  ASSERT_NE(report, nullptr);
  // Passing null leaves the window's first long unset, so the next request meets a window without
  // a report; the test stores the pointer itself afterwards.
  HWND window = testControlWindow(nullptr);
  ASSERT_NE(window, 0);
  EXPECT_EQ(gfDescribe(window, "gridform.units"), nullptr);
  SetWindowLong(window, 0, reinterpret_cast<LONG_PTR>(report));
  char* answer = gfDescribe(window, "gridform.units gridform.zoom");
  ASSERT_NE(answer, nullptr);
  EXPECT_STREQ(answer, "1\n100");
  gfModFreeResult(window, answer);
  char* empty = gfDescribe(window, "");
  ASSERT_NE(empty, nullptr);
  EXPECT_STREQ(empty, "");
  gfModFreeResult(window, empty);
  // Both answers are released before this point because gfModFreeResult is given the window.
  DestroyWindow(window);
  EXPECT_EQ(gfDescribe(window, "gridform.units"), nullptr);
}

}  // namespace
