// The GRIDFORM statement: every ranged keyword just inside and just outside
// its range, the defaults a statement writes back whether given or not, the
// flags it sets and clears, and the whole 32-bit grid colour.
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "expr/tree/expr_tree.h"
#include "model/records/processing_kinds.h"
#include "model/tests/compile_fixture.h"

namespace {

using GridformTest = CompileTest;

// One row of the range test. Both bounds are themselves accepted values, and field reads back the
// member that the keyword is expected to fill.
struct RangeCase {
  const char* keyword;
  int32_t low;
  int32_t high;  // INT32_MAX: no upper bound
  std::function<int32_t(const ReportObject*)> field;
};

TEST_F(GridformTest, RangedKeywordsAcceptTheirRangeOnly) {
  // The lower bound is 1 for the column, row and width counts and 0 for the rest. A keyword that
  // gains a range elsewhere needs its row here changed to match.
  const RangeCase cases[] = {
      {"processing", 0, 7, [](const ReportObject* r) { return r->processing; }},
      {"units", 0, 3, [](const ReportObject* r) { return r->units; }},
      {"print.orientation", 0, 3, [](const ReportObject* r) { return r->printOrientation; }},
      {"print.paper.size", 0, 32000, [](const ReportObject* r) { return r->printPaperSize; }},
      {"print.paper.source", 0, 32000, [](const ReportObject* r) { return r->printPaperSource; }},
      {"print.color", 0, 2, [](const ReportObject* r) { return r->printColor; }},
      {"print.copies", 0, INT32_MAX, [](const ReportObject* r) { return r->printCopies; }},
      {"print.scale", 0, INT32_MAX, [](const ReportObject* r) { return r->printScale; }},
      {"print.duplex", 0, 3, [](const ReportObject* r) { return r->printDuplex; }},
      {"print.quality", 0, 4, [](const ReportObject* r) { return r->printQuality; }},
      {"print.columns", 1, INT32_MAX, [](const ReportObject* r) { return r->printColumns; }},
      {"print.columns.width", 1, INT32_MAX, [](const ReportObject* r) { return r->printColumnsWidth; }},
      {"rows_per_detail", 1, INT32_MAX, [](const ReportObject* r) { return r->rowsPerDetail; }},
      {"row.resize", 1, INT32_MAX, [](const ReportObject* r) { return r->rowResize; }},
  };
  // The value is 64 bits wide so that a bound plus or minus one can be formed without overflowing
  // int32_t before it is turned into text.
  auto source = [](const char* keyword, int64_t value) {
    return release6("gridform(" + std::string(keyword) + "=" + std::to_string(value) + ")");
  };
  // For units this compiles 0 (accepted), -1 (rejected), 3 (accepted) and 4 (rejected). For
  // print.columns it compiles 1, 0 and 32000, and stops there because no upper bound exists.
  for (const RangeCase& c : cases) {
    ReportObject* low = compile(source(c.keyword, c.low));
    ASSERT_NE(low, nullptr) << c.keyword << " " << error;
    EXPECT_EQ(c.field(low), c.low) << c.keyword;
    EXPECT_EQ(compile(source(c.keyword, int64_t{c.low} - 1)), nullptr) << c.keyword;
    // Keywords without an upper bound are tried with 32000 instead. This second accepted value is
    // what shows that the number was stored, since the low one can equal the default: print.copies
    // is 0 when it is not given.
    const int32_t inside = c.high == INT32_MAX ? 32000 : c.high;
    ReportObject* high = compile(source(c.keyword, inside));
    ASSERT_NE(high, nullptr) << c.keyword << " " << error;
    EXPECT_EQ(c.field(high), inside) << c.keyword;
    if (c.high != INT32_MAX) {
      EXPECT_EQ(compile(source(c.keyword, int64_t{c.high} + 1)), nullptr) << c.keyword;
    }
  }
}

TEST_F(GridformTest, UnrangedKeywordsTakeAnyNumber) {
  // Negative numbers and the largest int32_t go in unchanged, which separates these keywords from
  // the ranged ones, where -1 is an error.
  ReportObject* report = compiled(release6(
      "gridform(print.margin.left=-5 print.margin.top=2147483647 print.page.rangeinclude=-2 "
      "timer_interval=60000 font.bias=1 grid.lines=3 label.width=-1 label.rows.spacing=12 color=-7)"));
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report->printMarginLeft, -5);
  EXPECT_EQ(report->printMarginTop, 2147483647);
  EXPECT_EQ(report->printRangeInclude, -2);
  EXPECT_EQ(report->timerInterval, 60000);
  EXPECT_EQ(report->fontBias, 1);
  EXPECT_EQ(report->gridLines, 3);
  EXPECT_EQ(report->labelWidth, -1);
  EXPECT_EQ(report->labelRowsSpacing, 12);
  // The colour member is unsigned, so -7 is kept as its 32-bit pattern, 4294967289. The cast puts
  // the expected value in the same form.
  EXPECT_EQ(report->color, static_cast<uint32_t>(-7));
}

TEST_F(GridformTest, AStatementWritesEverySettingBack) {
  // The second statement gives units alone. Whatever it leaves out must return to its default, not
  // keep the value of the first statement; texts are the exception.
  ReportObject* report = compiled(release6(
      "gridform(processing=2 units=3 print.copies=4 print.collate=no grid.columnmove=no label.shape=oval "
      "message.title=\"First\" print.documentname=\"Doc\" rows_per_detail=3 grid.color=5)\r\n"
      "gridform(units=1)"));
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report->processing, PROCESSING_FREE_FORM) << "the second statement starts again from the defaults";
  EXPECT_EQ(report->units, 1);
  // The first statement said 4 copies and 3 rows per detail; 0 and 1 are the defaults that replace
  // them. The column count was never given and shows its default, 1, which is also the lowest
  // value its range allows.
  EXPECT_EQ(report->printCopies, 0);
  EXPECT_EQ(report->rowsPerDetail, 1);
  EXPECT_EQ(report->printColumns, 1);
  // The first statement chose oval, which is 3. The default 6 is the same number that the word
  // roundrectangle gives.
  EXPECT_EQ(report->labelShape, 6);
  // -1 is the value for a grid colour that was not given; it replaces the 5 of the first
  // statement.
  EXPECT_EQ(report->gridColor, -1);
  EXPECT_EQ(report->color, 0x40000000u);
  // Both flags are on by default. The first statement cleared them with no, so finding them set
  // shows that the second one restored them.
  EXPECT_NE(report->modeFlags & MODE_PRINT_COLLATE, 0u);
  EXPECT_NE(report->modeFlags & MODE_GRID_COLUMNMOVE, 0u);
  ASSERT_NE(report->messageTitle, nullptr) << "texts are written only when given";
  EXPECT_STREQ(report->messageTitle, "First");
  EXPECT_STREQ(report->printDocumentName, "Doc");
}

TEST_F(GridformTest, FlagsFollowTheirBooleans) {
  ReportObject* on = compiled(release6(
      "gridform(print.buttons=yes print.preview=yes print.prompt=true print.preview.buttons=yes "
      "label.topdown=yes label.sheet=yes)"));
  ASSERT_NE(on, nullptr);
  // The two button keywords share buttonFlags, while print.preview goes to the state flags and
  // print.prompt to the mode flags. The exact comparison makes sure print.preview adds no button
  // bit.
  EXPECT_EQ(on->buttonFlags, BUTTONS_PRINT | BUTTONS_PREVIEW);
  EXPECT_NE(on->stateFlags & STATE_PRINT_PREVIEW, 0u);
  EXPECT_NE(on->modeFlags & MODE_PRINT_PROMPT, 0u);
  EXPECT_EQ(on->labelTopDown, 1);
  EXPECT_EQ(on->labelSheet, 1);
  ReportObject* off = compiled(release6("gridform(print.collate=false grid.columnmove=no print.buttons=no)"));
  ASSERT_NE(off, nullptr);
  // Collate and column move need an explicit no or false to be cleared. The prompt flag is not
  // mentioned in this statement and is off by default.
  EXPECT_EQ(off->modeFlags & (MODE_PRINT_COLLATE | MODE_GRID_COLUMNMOVE | MODE_PRINT_PROMPT), 0u);
  EXPECT_EQ(off->buttonFlags, 0);
  // A word that is neither yes, no, true nor false fails the compile instead of counting as false.
  EXPECT_EQ(compile(release6("gridform(print.buttons=maybe)")), nullptr);
}

TEST_F(GridformTest, SelectedMouseFollowsTheProcessingStyleUnlessGiven) {
  struct Case {
    const char* settings;
    bool selected;
  };
  // Styles 1 and 4 switch mouse selection on by themselves, 0 and 2 do not. An explicit
  // selected.mouse wins in both directions: off for style 1, and on where no style is given.
  const Case cases[] = {
      {"processing=0", false}, {"processing=1", true}, {"processing=4", true},
      {"processing=2", false}, {"processing=1 selected.mouse=no", false}, {"selected.mouse=yes", true},
  };
  for (const Case& c : cases) {
    ReportObject* report = compiled(release6("gridform(" + std::string(c.settings) + ")"));
    ASSERT_NE(report, nullptr);
    // The test against 0 reduces the masked bit to a bool; the raw mask value could not be
    // compared with true.
    EXPECT_EQ((report->stateFlags & STATE_SELECTED_MOUSE) != 0, c.selected) << c.settings;
  }
}

TEST_F(GridformTest, GridColorKeepsAllThirtyTwoBits) {
  // The values are picked for what a 16-bit read would do to them: 0x00FF0000 would become 0,
  // 0x12345678 would lose its upper half, and 0x0000FFFF would turn into -1 if its sign were
  // extended. -1 is also what an absent colour gives.
  for (const int32_t color : {0x00FF0000, 0x12345678, 0x0000FFFF, -1}) {
    ReportObject* report = compiled(release6("gridform(grid.color=" + std::to_string(color) + ")"));
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->gridColor, color);
  }
}

TEST_F(GridformTest, LabelShapesAndOtherWords) {
  struct Case {
    const char* word;
    int shape;
  };
  // Case does not matter, and oval and ellipse are two words for shape 3. A word outside the list,
  // such as circle, is an error and does not fall back to the default shape.
  const Case cases[] = {{"rectangle", 5}, {"RoundRectangle", 6}, {"oval", 3}, {"ellipse", 3}};
  for (const Case& c : cases) {
    ReportObject* report = compiled(release6("gridform(label.shape=" + std::string(c.word) + ")"));
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->labelShape, c.shape) << c.word;
  }
  EXPECT_EQ(compile(release6("gridform(label.shape=circle)")), nullptr);
}

TEST_F(GridformTest, ReportPropertiesOfDescribeAndModifyAreNoGridformKeywords) {
  // Compiled one at a time, so that a keyword accepted by mistake cannot hide behind the rejection
  // of another.
  for (const char* keyword : {"zoom=100", "attributes=\"x\"", "help.file=\"a.hlp\"", "readonly=yes",
                              "print.preview.zoom=50", "column.count=3", "data=\"x\""}) {
    EXPECT_EQ(compile(release6("gridform(" + std::string(keyword) + ")")), nullptr) << keyword;
  }
}

TEST_F(GridformTest, PointerBecomesAMousePointerValue) {
  ReportObject* report = compiled(release6("gridform(pointer=\"Cross!\" print.filename=\"out.prn\" label.name=\"L\")"));
  ASSERT_NE(report, nullptr);
  ASSERT_NE(report->pointer, nullptr);
  // The pointer becomes an expression record with a root type and keeps its source text,
  // exclamation mark included. The file name and the label name are plain strings on the report.
  EXPECT_EQ(report->pointer->head.type, ROOT_POINTER);
  EXPECT_STREQ(report->pointer->text, "Cross!");
  EXPECT_STREQ(report->printFileName, "out.prn");
  EXPECT_STREQ(report->labelName, "L");
}

}  // namespace
