// What object statements will share, tested on its own: object placement
// (band list, report width with the border allowance, the name table) and
// the value primitives that no report-level statement uses.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "expr/compile/compiler.h"
#include "expr/tree/expr_tree.h"
#include "model/records/band_record.h"
#include "model/records/object_record.h"
#include "model/statements/object_placement.h"
#include "model/syntax/attribute_values.h"
#include "model/syntax/compile_context.h"
#include "model/syntax/syntax_values.h"
#include "model/tests/compile_fixture.h"
#include "platform/user/paint/system_metrics.h"
#include "render/units.h"
#include "runtime/containers/hash_table.h"
#include "runtime/containers/list.h"
#include "runtime/text/lexer.h"
#include "runtime/text/text_helpers.h"

namespace {

// A compile state over `text` for a freshly compiled report.
class StatementSupportTest : public CompileTest {
 protected:
  // The order matters: the compile state is built on the report, and the name table needs both the
  // report's heap and the state's mark. Tests then load their own text with read().
  void SetUp() override {
    report = compiled(release6(""));
    ASSERT_NE(report, nullptr);
    state = std::make_unique<CompileState>(report, "");
    report->objectNames = shHashCreate(503, objectName, 1, 0, report->heap, state->ctx.mark);
  }
  // The report lets go of the name table before the state is destroyed, because the table was
  // created under that state's mark and the pointer should not outlive it.
  void TearDown() override {
    report->objectNames = nullptr;
    state.reset();
  }
  // The hash table calls this to get an item's key, so what is stored in it must be the
  // ObjectRecord head of an object.
  static const void* objectName(void* item) { return static_cast<ObjectRecord*>(item)->name; }

  void read(const char* text) { state->read(text); }

  // Builds a bare text object by hand, without parsing a statement. It lives on the report's heap,
  // so tests do not free it. The border is given as source text and compiled to an integer
  // expression, the form in which placement finds it.
  TextObject* textObject(const char* name, const char* border, uint16_t flags = 0) {
    auto* text = static_cast<TextObject*>(shPoolAlloc(report->heap, sizeof(TextObject), 0));
    // Zeroing gives null links and a null band, which placement fills in later; fields the test
    // does not set are then well defined.
    std::memset(static_cast<void*>(text), 0, sizeof(TextObject));
    text->head.kind = KIND_TEXT;
    text->head.flags = flags;
    text->head.name = name != nullptr ? shStrDup(report->heap, name, 0) : nullptr;
    text->border = gfSynCompileValue(&state->ctx, border, ROOT_INTEGER, 1);
    return text;
  }

  ReportObject* report = nullptr;
  std::unique_ptr<CompileState> state;
};

TEST_F(StatementSupportTest, BorderAllowances) {
  // The index is the border code and the value its allowance in pixels. Code 3 follows the
  // system's window frame width, so its expected value is asked for at run time instead of being
  // written down.
  const int32_t expected[] = {0, 4, 1, GetSystemMetrics(SM_CXFRAME), 0, 2, 2, 0};
  for (int32_t border = 0; border < 8; ++border) EXPECT_EQ(gfSynBorderAllowance(border), expected[border]) << border;
}

// The steps build on one another: widths, list links and the name count carry over from one
// placement to the next, so reordering them changes the expected numbers.
TEST_F(StatementSupportTest, PlacementWidensTheReportAndNamesTheObject) {
  read("");
  TextObject* first = textObject("title", "1");
  EXPECT_EQ(gfSynPlaceObject(&state->ctx, report->detail, &first->head, 500), 0);
  EXPECT_EQ(report->detail->firstObject, &first->head);
  EXPECT_EQ(first->head.band, report->detail);
  // Border 1 allows 4 pixels, which are converted to the report's units and added to the 500
  // passed in.
  EXPECT_EQ(report->reportWidth, 500 + gfUnitsFromPixelsX(report, 4));
  EXPECT_EQ(report->namedObjectCount, 1);
  EXPECT_EQ(shHashFind(report->objectNames, "title"), &first->head);

  // At 9000 this object would widen the report if it counted, so an unchanged width shows that the
  // flag is honoured.
  TextObject* wide = textObject("wide", "0", OBJFLAG_SIZETODISPLAY);
  gfSynPlaceObject(&state->ctx, report->detail, &wide->head, 9000);
  EXPECT_EQ(report->reportWidth, 500 + gfUnitsFromPixelsX(report, 4)) << "size-to-display objects do not widen";
  EXPECT_EQ(report->detail->lastObject, &wide->head);
  EXPECT_EQ(wide->head.previous, &first->head);

  TextObject* again = textObject("title", "2");
  gfSynPlaceObject(&state->ctx, report->footer, &again->head, 10);
  EXPECT_EQ(shHashFind(report->objectNames, "title"), &first->head) << "the earlier object keeps its name";
  // The count goes up even for a repeated name: "title", "wide" and the second "title" make 3,
  // though the table still finds the first "title". It is therefore not the number of distinct
  // names.
  EXPECT_EQ(report->namedObjectCount, 3);
  TextObject* unnamed = textObject(nullptr, "0");
  gfSynPlaceObject(&state->ctx, report->footer, &unnamed->head, 10);
  EXPECT_EQ(report->namedObjectCount, 3);
}

TEST_F(StatementSupportTest, PlacementWithoutABandIsASyntaxError) {
  read("text(x=1)");
  TextObject* orphan = textObject("orphan", "0");
  EXPECT_EQ(gfSynPlaceObject(&state->ctx, nullptr, &orphan->head, 10), 1);
  EXPECT_STREQ(state->ctx.errorText, "Line 1  Column 1: incorrect syntax.");
}

TEST_F(StatementSupportTest, IntegersTakeSignAndParentheses) {
  struct Case {
    const char* text;
    int result;
    int32_t value;
  };
  const Case cases[] = {{"42", 0, 42}, {"-7", 0, -7}, {"(12)", 0, 12}, {"(-3)", 0, -3}, {"+5", 0, 5},
                        {"x", 1, 0},   {"\"9\"", 1, 0}, {"2147483647", 0, 2147483647}};
  for (const Case& c : cases) {
    read(c.text);
    int32_t value = 0;
    EXPECT_EQ(gfSynInteger(&state->ctx, &value), c.result) << c.text;
    // The value is compared on success alone; the 0 in the failing rows is a filler, not a promise
    // about what a failed call leaves behind.
    if (c.result == 0) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
}

TEST_F(StatementSupportTest, SlideUpValues) {
  // A marker other than 0 or 1 shows whether an output was written. "allabove" sets the first to 1
  // and leaves the second at 7, "no" clears both, and the refused "yes" leaves both at 7.
  constexpr int UNTOUCHED = 7;
  struct Case {
    const char* text;
    int result, allAbove, directlyAbove;
  };
  const Case cases[] = {{"allabove", 0, 1, UNTOUCHED},  {"DirectlyAbove", 0, UNTOUCHED, 1}, {"no", 0, 0, 0},
                        {"FALSE", 0, 0, 0},             {"off", 0, 0, 0},                   {"0", 0, 0, 0},
                        {"yes", 1, UNTOUCHED, UNTOUCHED}, {"\"no\"", 1, UNTOUCHED, UNTOUCHED}};
  for (const Case& c : cases) {
    read(c.text);
    int allAbove = UNTOUCHED;
    int directlyAbove = UNTOUCHED;
    EXPECT_EQ(gfSynSlideUp(&state->ctx, &allAbove, &directlyAbove), c.result) << c.text;
    EXPECT_EQ(allAbove, c.allAbove) << c.text;
    EXPECT_EQ(directlyAbove, c.directlyAbove) << c.text;
  }
}

TEST_F(StatementSupportTest, NamesTextsAndPunctuation) {
  // One text serves all the calls below, and each successful call takes its token, so their order
  // must follow the text. The name comes back in lower case, and ~t in the quoted text becomes a
  // tab.
  read("MixedCase \"quoted~ttext\" = , ;");
  int error = 0;
  char* name = gfSynName(&state->ctx, &error);
  EXPECT_STREQ(name, "mixedcase");
  char* text = gfSynText(&state->ctx);
  EXPECT_STREQ(text, "quoted\ttext");
  EXPECT_EQ(gfSynOptionalComma(&state->ctx), 0) << "an \"=\" is no comma and stays";
  EXPECT_EQ(gfSynExpectEquals(&state->ctx), 1);
  EXPECT_EQ(gfSynOptionalComma(&state->ctx), 1);
  EXPECT_EQ(gfSynExpectEquals(&state->ctx), 0);
  EXPECT_EQ(gfSynName(&state->ctx, &error), nullptr);
  EXPECT_EQ(error, 1);
}

}  // namespace
