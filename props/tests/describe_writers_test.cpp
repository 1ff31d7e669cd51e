// Describe's writers over a compiled report: the line feeds between
// answers, the quoting of value texts, band names of every band kind, the
// slide readers and attribute lists with their group tables.
#include "props/describe_writers.h"

#include <gtest/gtest.h>

#include <string>

#include "expr/tree/expr_tree.h"
#include "expr/tree/node_types.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/syntax/keyword_tables.h"
#include "model/tests/report_lookup.h"
#include "props/describe_context.h"
#include "props/tests/describe_fixture.h"
#include "runtime/memory/pool_heap.h"

namespace {

// Puts one named line on each band kind, so a band name can be checked by looking up its object.
// Two page headers and two groups make the numbers matter: header[2] and header.2 are different
// bands. Only l_detail and l_footer carry slide settings.
const char* const kBands =
    "release 6;\r\n"
    "header(height=20)\r\n"
    "header[2](height=20)\r\n"
    "detail(height=20)\r\n"
    "table(column=(type=long name=n dbname=\"t.n\"))\r\n"
    "group(level=1 by=(1) header.height=10 trailer.height=10)\r\n"
    "group(level=2 by=(1) header.height=10 trailer.height=10)\r\n"
    "line(name=l_head band=header[1] x1=\"0\" y1=\"0\" x2=\"9\" y2=\"0\")\r\n"
    "line(name=l_head2 band=header[2] x1=\"0\" y1=\"0\" x2=\"9\" y2=\"0\")\r\n"
    "line(name=l_detail band=detail x1=\"0\" y1=\"0\" x2=\"9\" y2=\"0\" slideleft=yes slideup=allabove)\r\n"
    "line(name=l_footer band=footer x1=\"0\" y1=\"0\" x2=\"9\" y2=\"0\" slideup=directlyabove)\r\n"
    "line(name=l_summary band=summary x1=\"0\" y1=\"0\" x2=\"9\" y2=\"0\")\r\n"
    "line(name=l_back band=background x1=\"0\" y1=\"0\" x2=\"9\" y2=\"0\")\r\n"
    "line(name=l_fore band=foreground x1=\"0\" y1=\"0\" x2=\"9\" y2=\"0\")\r\n"
    "line(name=l_group band=header.2 x1=\"0\" y1=\"0\" x2=\"9\" y2=\"0\")\r\n"
    "line(name=l_trailer band=trailer.1 x1=\"0\" y1=\"0\" x2=\"9\" y2=\"0\")\r\n";

// The writers under test append to the one answer buffer in `context`. Several calls therefore
// build up a joint answer until taken() reads and resets it.
class DescribeWritersTest : public DescribeTest {
 protected:
  void SetUp() override {
    report = withRows(kBands);
    ASSERT_NE(report, nullptr);
    context.heap = report->heap;
    // A fresh tag marks the test's own allocations, so TearDown can free them together without
    // touching the report's.
    context.mark = shPoolNewTag(report->heap);
    context.report = context.owner = report;
  }
  void TearDown() override {
    // TearDown runs even when the assertion in SetUp has failed, and then there is no heap to free
    // from.
    if (report == nullptr) return;
    shPoolFreeTag(report->heap, context.mark);
    shPoolFree(report->heap, context.answer.text);
  }

  // The answer so far, then cleared for the next case.
  std::string taken() {
    std::string text = context.answer.text != nullptr ? context.answer.text : "";
    shPoolFree(report->heap, context.answer.text);
    // Resetting the whole buffer drops the freed pointer and makes the next answer a first one
    // again, without a leading line feed.
    context.answer = TextBuffer{};
    return text;
  }

  // Builds a string value that borrows `text` instead of copying it, so the text must outlive the
  // value and must not be written to. The record itself goes with the context's tag in TearDown.
  CompiledExpr* valueWithText(const char* text) {
    auto* value = static_cast<CompiledExpr*>(shPoolAlloc(report->heap, sizeof(CompiledExpr), context.mark));
    *value = CompiledExpr{};
    value->head.type = ROOT_STRING;
    value->text = const_cast<char*>(text);
    return value;
  }

  ReportObject* report = nullptr;
  DescribeContext context{};
};

// An empty first answer leaves the buffer empty, so -12 still starts the text. The null text after
// it adds its line feed and nothing more, which gives the blank line. The flag value 2 counts as
// yes.
TEST_F(DescribeWritersTest, AnswersAfterTheFirstFollowALineFeed) {
  gfDescWriteText(&context, "");
  gfDescWriteLong(&context, -12);
  gfDescWriteText(&context, nullptr);
  gfDescWriteYesNo(&context, 2);
  gfDescWriteHugeText(&context, "big");
  EXPECT_EQ(taken(), "-12\n\nyes\nbig");
}

// Quotes inside a text do not force quoting, but one at the start does, and the inner quotes are
// then escaped with tildes. Texts holding "?", "!", a tab or a line feed are quoted too, so the
// text "why?" cannot be taken for an answer mark.
TEST_F(DescribeWritersTest, ValueTextsAreQuotedOnlyWhenTheyMustBe) {
  const struct {
    const char* text;
    const char* answer;
  } cases[] = {
      {"say \"hi\"", "say \"hi\""},
      {"why?", "\"why?\""},
      {"\"hi\"", "\"~\"hi~\"\""},
      {"0\tif(a, 1, 2)", "\"0\tif(a, 1, 2)\""},
      {"no!", "\"no!\""},
      {"two\nlines", "\"two\nlines\""},
      {"", ""},
  };
  for (const auto& item : cases) {
    gfDescWriteValue(&context, valueWithText(item.text));
    EXPECT_EQ(taken(), item.answer) << item.text;
  }
  gfDescWriteValue(&context, nullptr);
  EXPECT_EQ(taken(), "?");
  // A value whose root is not a string answers "?" even though it has a text, just as a missing
  // value does.
  CompiledExpr* constant = valueWithText("1");
  constant->head.type = ROOT_CONSTANT;
  gfDescWriteValue(&context, constant);
  EXPECT_EQ(taken(), "?");
}

// The first page header is plain "header" without an index, later ones use brackets, and group
// bands use a dot and their level. A null object answers "?".
TEST_F(DescribeWritersTest, EveryBandKindHasItsName) {
  const struct {
    const char* object;
    const char* band;
  } cases[] = {
      {"l_head", "header"},   {"l_head2", "header[2]"},     {"l_detail", "detail"},       {"l_footer", "footer"},
      {"l_summary", "summary"}, {"l_back", "background"}, {"l_fore", "foreground"},     {"l_group", "header.2"},
      {"l_trailer", "trailer.1"},
  };
  for (const auto& item : cases) {
    const ObjectRecord* object = objectNamed(report, item.object);
    ASSERT_NE(object, nullptr) << item.object;
    gfDescBandName(&context, object);
    EXPECT_EQ(taken(), item.band) << item.object;
  }
  gfDescBandName(&context, nullptr);
  EXPECT_EQ(taken(), "?");
}

// All six calls write into one buffer, so the expected text also checks their order. Sliding up
// has three answers, sliding left only two, and a null object gives "?" rather than "no".
TEST_F(DescribeWritersTest, SlideReadersAnswerTheFlags) {
  gfDescSlideLeft(&context, objectNamed(report, "l_detail"));
  gfDescSlideUp(&context, objectNamed(report, "l_detail"));
  gfDescSlideLeft(&context, objectNamed(report, "l_footer"));
  gfDescSlideUp(&context, objectNamed(report, "l_footer"));
  gfDescSlideUp(&context, objectNamed(report, "l_head"));
  gfDescSlideUp(&context, nullptr);
  EXPECT_EQ(taken(), "yes\nallabove\nno\ndirectlyabove\nno\n?");
}

// The last argument decides how a list joins the text: 1 starts a new answer after a line feed, 0
// carries on the current line with a tab. That is how the pen entries follow brush.hatch on the
// same line.
TEST_F(DescribeWritersTest, AttributeListsOfAKindAndItsGroupsMakeOneLine) {
  gfDescWriteText(&context, "1");
  gfDescAttributeList(&context, BrushKeywords, 1);
  gfDescAttributeList(&context, PenKeywords, 0);
  EXPECT_EQ(taken(), "1\nbrush.color\tbrush.hatch\tpen.color\tpen.style\tpen.width");
}

}  // namespace
