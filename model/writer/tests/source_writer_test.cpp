// The source writer at report level: every report of the corpus written,
// compiled again and compared field by field with the first compile, and
// written again byte for byte; the golden text of a small report; and the
// cases the written text must get right (escaping, columns left out, label
// settings, argument references, answers that already hold text).
#include "model/writer/source_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "expr/tree/expr_tree.h"
#include "model/records/band_record.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "model/tests/model_compare.h"
#include "model/writer/tests/source_writer_fixture.h"
#include "props/describe_context.h"
#include "props/prop_texts.h"
#include "runtime/memory/pool_heap.h"

namespace {

// What the definition's source cannot carry: inline rows (the data statement
// that Describe writes carries them); which holders share one value; and the
// numbers a compile gives computes and nested reports in statement order,
// since the writer writes the bands in an order of its own.
const std::vector<std::string> kNotInSource = {"dataRowCount", "dataRows", "shared", "computeNumber", "number"};

// The ignored fields apply to the corpus comparison. A test that calls modelDifferences without
// these options compares those fields as well.
CompareOptions roundTripOptions() {
  CompareOptions options;
  options.ignoredFields = kNotInSource;
  return options;
}

// Lets the golden text be typed with plain line feeds while the writer ends its lines with "\r\n".
// The input must not hold a carriage return before a line feed already, since "\r\n" would become
// "\r\r\n".
std::string crlf(const std::string& text) {
  std::string out;
  for (char character : text) {
    if (character == '\n') out += '\r';
    out += character;
  }
  return out;
}

int occurrences(const std::string& text, const std::string& part) {
  int count = 0;
  // The search moves on by one character and not by the length of the part, so overlapping matches
  // count: "aa" occurs twice in "aaa".
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// Joins the writer helpers with a string parameter, the name of one corpus report, so that each
// report runs and fails as a test of its own.
class CorpusRoundTrip : public SourceWriterTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(CorpusRoundTrip, WrittenSourceCompilesToTheSameModelAndWritesTheSameText) {
  ReportObject* first = compiled(reportSource(GetParam()));
  ASSERT_NE(first, nullptr);
  const std::string text = written(first);
  ReportObject* second = compiled(text);
  ASSERT_NE(second, nullptr) << text;
  // Each difference is added as a failure that does not stop the test, so one run lists them all,
  // and the comparison of the two texts below still takes place.
  for (const std::string& difference : modelDifferences(first, second, roundTripOptions())) {
    ADD_FAILURE() << difference << "\n" << text;
  }
  EXPECT_EQ(written(second), text);
}

INSTANTIATE_TEST_SUITE_P(Reports, CorpusRoundTrip, ::testing::ValuesIn(reportCorpusNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           // Test names may not contain a dot, so the report name is cut at its
                           // first one. A name without a dot is kept whole, because find then
                           // gives npos. Two reports that differ only after the dot would get the
                           // same test name.
                           return info.param.substr(0, info.param.find('.'));
                         });

// The source is worded differently from what is written back. The plain header comes out as
// header[1], ahead of header[2]; the summary and footer appear with height 0 although the source
// has neither; the group's by=(1) becomes the column name; the sort letters become capitals; and
// each ~t in the values is written as a real tab.
TEST_F(SourceWriterTest, SmallGroupedReportIsWrittenStatementByStatement) {
  ReportObject* report = compiled(release6(
      "gridform(processing=1 print.copies=2 message.title=\"Cities\")\r\n"
      "header[2](height=20)\r\n"
      "header(height=30 color=\"255\")\r\n"
      "detail(height=24 pointer=\"Hand!\" height.autosize=yes)\r\n"
      "table(column=(type=char(20) name=city dbname=\"places.city\" key=yes)\r\n"
      "      column=(type=decimal(2) name=area dbname=\"places.area\" update=yes values=\"big~t1/small~t0\")\r\n"
      "      retrieve=\"select city, area from places where area > :least\"\r\n"
      "      arguments=((\"least\", number)) sort=\"city a, area d\" filter=\"area > 0\")\r\n"
      "group(level=1 by=(1) header.height=10 newpage=yes)\r\n"
      "sparse(names=\"city\")\r\n"));
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(written(report),
            crlf("release 6;\n"
                 "gridform(units=0 timer_interval=0 color=1073741824 processing=1 message.title=\"Cities\"  "
                 "print.orientation=0 print.margin.left=0 print.margin.right=0 print.margin.top=0 "
                 "print.margin.bottom=0 print.paper.size=0 print.paper.source=0 print.copies=2 grid.lines=0 "
                 "selected.mouse=yes)\n"
                 "header[1](height=30 color=\"255\" )\n"
                 "header[2](height=20 )\n"
                 "summary(height=0 )\n"
                 "footer(height=0 )\n"
                 "detail(height=24 pointer=\"Hand!\"  height.autosize=yes)\n"
                 "table(column=(type=char(20) key=yes updatewhereclause=yes name=city dbname=\"places.city\"  )\n"
                 "column=(type=decimal(2) update=yes updatewhereclause=yes name=area dbname=\"places.area\" \n"
                 " values=\"big\t1/small\t0\"  )\n"
                 " retrieve=\"select city, area from places where area > :least\"\n"
                 "  arguments=((\"least\", number))\n"
                 " sort=\"city A, area D\"\n"
                 " filter=\"area > 0\"\n"
                 " )\n"
                 "group(level=1 header.height=10 trailer.height=0 by=(\"city\" ) newpage=yes )\n"
                 "sparse(names=\"city\")\n"));
}

TEST_F(SourceWriterTest, TextAlreadyInTheAnswerIsFollowedByALineFeed) {
  ReportObject* report = compiled(release6(""));
  ASSERT_NE(report, nullptr);
  // The context is filled in by hand: the heap, a fresh mark for the pieces allocated during the
  // call, and the report as both subject and owner.
  DescribeContext context{};
  context.heap = report->heap;
  context.mark = shPoolNewTag(report->heap);
  context.report = context.owner = report;
  gfPropAppendAnswer(&context, "12");
  gfSrcWriteReport(&context);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test. The
  // separator after "12" is a bare line feed, while the writer's own first line ends with "\r\n".
  EXPECT_EQ(std::string(context.answer.text).rfind("12\nrelease 6;\r\ngridform(", 0), 0u);
  shPoolFreeTag(report->heap, context.mark);
}

TEST_F(SourceWriterTest, DestroyedColumnIsLeftOutAndTheModelKeepsItsNumbers) {
  ReportObject* report =
      compiled(release6("table(column=(type=long name=a dbname=\"t.a\") column=(type=long name=b dbname=\"t.b\")\r\n"
                        "      column=(type=long name=c dbname=\"t.c\"))\r\n"));
  ASSERT_NE(report, nullptr);
  report->table->columns[2].flags |= TCFLAG_DESTROYED;
  const std::string text = written(report);
  EXPECT_EQ(occurrences(text, "column=("), 2);
  EXPECT_EQ(text.find("name=b "), std::string::npos);
  // The written text numbers the remaining columns anew, but that must not change the model: after
  // writing, the three records still have the ids 1, 2 and 3.
  for (int16_t column = 1; column <= 3; ++column) EXPECT_EQ(report->table->columns[column].id, column);
  ReportObject* again = compiled(text);
  ASSERT_NE(again, nullptr);
  // Two columns make three slots, as the ids start at 1 and slot 0 holds neither of them. The
  // former third column is now found at 2.
  ASSERT_EQ(again->table->slotCount, 3);
  EXPECT_STREQ(again->table->columns[2].name, "c");
}

TEST_F(SourceWriterTest, RowsPerDetailIsWrittenForEveryStyleButLabels) {
  ReportObject* freeform = compiled(release6("gridform(rows_per_detail=3)\r\n"));
  ReportObject* label = compiled(release6("gridform(processing=2)\r\n"));
  ASSERT_NE(freeform, nullptr);
  ASSERT_NE(label, nullptr);
  // The count is put straight into the label report's record, so it is there to be written and
  // only the report's style can keep it out of the text.
  label->rowsPerDetail = 3;
  EXPECT_NE(written(freeform).find(" rows_per_detail=3"), std::string::npos);
  EXPECT_EQ(written(label).find("rows_per_detail"), std::string::npos);
}

TEST_F(SourceWriterTest, GridSettingsAreWrittenForGridStylesOnly) {
  // The same settings go into all three reports, which differ just in processing: 0 must drop
  // them, while 1 and 4 must write them back as they were given.
  const std::string settings = " grid.lines=2 grid.columnmove=no grid.color=5)\r\n";
  ReportObject* freeform = compiled(release6("gridform(processing=0" + settings));
  ReportObject* grid = compiled(release6("gridform(processing=1" + settings));
  ReportObject* crosstab = compiled(release6("gridform(processing=4" + settings));
  ASSERT_NE(freeform, nullptr);
  ASSERT_NE(grid, nullptr);
  ASSERT_NE(crosstab, nullptr);
  EXPECT_EQ(written(freeform).find("grid."), std::string::npos);
  for (ReportObject* report : {grid, crosstab}) {
    EXPECT_NE(written(report).find(" grid.lines=2 grid.columnmove=no grid.color=5"), std::string::npos);
  }
}

TEST_F(SourceWriterTest, LabelSettingsAtTheirWidestAreWrittenWhole) {
  ReportObject* report = compiled(release6("gridform(processing=2 label.shape=roundrectangle)\r\n"));
  ASSERT_NE(report, nullptr);
  // The lowest 16-bit value is also the longest to print, six characters with its sign. With all
  // eight settings at that width, the label part of the statement is as long as it can get, and a
  // text cut short would show up in the compile or the comparison.
  for (int16_t* setting : {&report->labelWidth, &report->labelHeight, &report->labelRows, &report->labelRowsSpacing,
                           &report->labelColumns, &report->labelColumnsSpacing, &report->labelEllipseHeight,
                           &report->labelEllipseWidth}) {
    *setting = -32768;
  }
  report->labelTopDown = 1;
  ReportObject* again = compiled(written(report));
  ASSERT_NE(again, nullptr);
  // No field is ignored here, so the two models must agree even in the fields that the corpus test
  // leaves out.
  EXPECT_TRUE(modelDifferences(report, again).empty());
  EXPECT_EQ(again->labelEllipseWidth, -32768);
}

TEST_F(SourceWriterTest, ReportWithoutTableWritesNoTableStatement) {
  ReportObject* report = compiled(release6("gridform(processing=5)\r\nsummary(height=100)\r\n"));
  ASSERT_NE(report, nullptr);
  const std::string text = written(report);
  EXPECT_EQ(text.find("table("), std::string::npos);
  ReportObject* again = compiled(text);
  ASSERT_NE(again, nullptr);
  // The compile must not make up a table for a report that was written without one, and the
  // summary height shows that the rest of the text was still read.
  EXPECT_EQ(again->table, nullptr);
  EXPECT_EQ(again->summary->height, 100);
}

TEST_F(SourceWriterTest, DefaultTheCompilerMadeIsNotWritten) {
  ReportObject* report = compiled(release6("detail(height=10 color=\"255\")\r\n"));
  ASSERT_NE(report, nullptr);
  // The colour did come from the source, but the flag now marks it as a compiler default. The
  // writer must go by the flag alone and end the statement after the height.
  report->detail->color->flags |= EXPR_FLAG_DEFAULT_CONSTANT;
  EXPECT_NE(written(report).find("detail(height=10 )"), std::string::npos);
}

class RetrieveTextTest : public SourceWriterTest {
 protected:
  // The retrieve text of `report` with the merge flag `merge`, as a string
  // ("(null)" for none), its piece freed.
  static std::string retrieveText(ReportObject* report, int merge) {
    DescribeContext context{};
    context.heap = report->heap;
    context.mark = shPoolNewTag(report->heap);
    context.report = context.owner = report;
    char* text = gfSrcRetrieveText(&context, merge);
    // The text is copied into a string before its piece and then the mark are freed, so the result
    // does not depend on the report's heap.
    const std::string result = text != nullptr ? text : "(null)";
    shPoolFree(report->heap, text);
    shPoolFreeTag(report->heap, context.mark);
    return result;
  }
};

// The arguments are declared as a, b but used as b, a, so putting them back in order of
// declaration would swap them. The capital in :A must survive, and the quoted ':a' is a literal
// that has to stay as it is.
TEST_F(RetrieveTextTest, ArgumentReferencesArePutBackInTheOrderTheyOccur) {
  ReportObject* report = compiled(
      release6("table(column=(type=long name=n dbname=\"t.n\") arguments=((\"a\", number), (\"b\", number))\r\n"
               "      retrieve=\"select n from t where n > :b and n < :A or n = ':a'\")\r\n"));
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(retrieveText(report, 0), "select n from t where n > :b and n < :A or n = ':a'");
  // For this report the merge flag must make no difference to the text.
  EXPECT_EQ(retrieveText(report, 1), retrieveText(report, 0));
}

// The two reports reach null in different ways: the first has no table at all, the second has a
// table whose statement gave no retrieve text.
TEST_F(RetrieveTextTest, NoTableOrNoSelectTextGivesNull) {
  ReportObject* noTable = compiled(release6(""));
  ReportObject* noSelect = compiled(release6("table(column=(type=long name=n dbname=\"t.n\"))\r\n"));
  ASSERT_NE(noTable, nullptr);
  ASSERT_NE(noSelect, nullptr);
  EXPECT_EQ(retrieveText(noTable, 0), "(null)");
  EXPECT_EQ(retrieveText(noSelect, 0), "(null)");
}

}  // namespace
