// The attribute wrappers over the fixture: defaults for nulls, caches and
// the re-evaluate flag, units converted by axis, format keywords compiled at
// every use, pointers from stock names and allowed cursor files, the plain
// and display texts of values, and MATCH patterns that outgrow their piece.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "expr/compile/compiler.h"
#include "expr/compile/symbol_table.h"
#include "expr/eval/attribute_eval.h"
#include "expr/eval/match_pattern.h"
#include "expr/tests/eval_fixture.h"
#include "expr/tests/pool_ledger.h"
#include "format/value_format.h"
#include "model/records/object_record.h"
#include "platform/policy/untrusted_content.h"
#include "platform/user/input/input.h"
#include "platform/user/paint/system_metrics.h"
#include "platform/user/windows/window.h"
#include "render/cursor_cache.h"
#include "render/units.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/text/regex.h"

namespace {

// Compiles small attribute texts against the fixture's table, moves the evaluation row between
// rows with and without values, and compares what the wrappers return and what they leave in the
// root. The pointer tests add a window and cursor directories to the same fixture. Most expected
// values follow from the row of Alice, whose price is 12.5, and from the row of nulls, which
// brings out the defaults. The evaluation row has to be set before each call that depends on it.
class AttributeEvalTest : public EvalTest {
 protected:
  CompiledExpr* attribute(const char* text, uint16_t rootType) {
    CompiledExpr* root = gfExprCompile(&report, text, rootType);
    EXPECT_NE(root, nullptr) << text;
    return root;
  }

  // The text is a pool piece that the caller owns, so it is copied and freed before the
  // comparison.
  std::string valueText(CompiledExpr* root) {
    char* text = gfValueToText(&report, root);
    std::string copy = text;
    shPoolFree(report.heap, text);
    return copy;
  }
};

TEST_F(AttributeEvalTest, IntegersTakeTheirDefaultAndBecomePixelsOfTheirAxis) {
  report.units = UNITS_THOUSANDTHS_INCH;
  report.screenDpiX = 96;
  report.screenDpiY = 120;
  // The part before the tab is the default, the part after it the expression. The two resolutions
  // differ so that a conversion along the wrong axis shows up in the result.
  CompiledExpr* root = attribute("500\tif(price > 0, price * 100, qty)", ROOT_INTEGER);
  auto* integer = exprRootAs<IntegerRoot>(root);
  integer->axis = AXIS_HORIZONTAL;
  report.evalRow = ROW_ALICE;
  // The price 12.5 times 100 gives 1250, and 1.25 inches at 96 dots per inch are 120 pixels.
  EXPECT_EQ(gfEvalInteger(&report, root), 120);  // 1250 thousandths of an inch
  report.evalRow = ROW_NULLS;
  // The default is converted like a computed value: half an inch at 96 dots per inch is 48 pixels.
  EXPECT_EQ(gfEvalInteger(&report, root), 48);  // the default, 500
  EXPECT_EQ(integer->cached, 48);
  EXPECT_EQ(root->reevaluate, 1);
  integer->axis = AXIS_VERTICAL;
  // Asking for the default converts it anew, half an inch at 120 dots per inch being 60, and
  // leaves the cached 48 alone, as the next line checks.
  EXPECT_EQ(gfEvalIntegerDefault(&report, root), 60);
  EXPECT_EQ(integer->cached, 48);

  CompiledExpr* constant = attribute("2000", ROOT_INTEGER);
  exprRootAs<IntegerRoot>(constant)->axis = AXIS_HORIZONTAL;
  // Two inches at 96 dots per inch are 192 pixels. A constant needs no second evaluation, so its
  // flag is down afterwards.
  EXPECT_EQ(gfEvalInteger(&report, constant), 192);
  EXPECT_EQ(constant->reevaluate, 0);
  EXPECT_EQ(gfEvalInteger(&report, nullptr), 0);
}

TEST_F(AttributeEvalTest, BooleanConstantsAnswerTheValueTheyWereWrittenWith) {
  const struct {
    const char* text;
    int16_t value;
  } cases[] = {{"yes", 1}, {"no", 0}, {"1", 1}, {"0", 0}, {"true", 1}, {"false", 0}};
  for (const auto& c : cases) {
    // Settings are read in the default form: a text without a TAB is the
    // value alone.
    if (report.symbols == nullptr) gfExprBuildSymbols(&report);
    // The symbols are built once and serve all cases; only the text they point to changes before
    // each compile.
    report.symbols->text = c.text;
    CompiledExpr* constant = gfExprCompileText(report.symbols, ROOT_BOOLEAN, 1, nullptr);
    ASSERT_NE(constant, nullptr) << c.text;
    EXPECT_EQ(gfEvalBoolean(&report, constant), c.value) << c.text;
    EXPECT_EQ(constant->reevaluate, 0) << c.text;
  }
}

TEST_F(AttributeEvalTest, NumbersDatesAndStringsCacheTheirValues) {
  CompiledExpr* number = attribute("price * 2", ROOT_NUMBER);
  // The default is a value the expression cannot give for Alice, so the two results below cannot
  // be confused.
  exprRootAs<NumberRoot>(number)->defaultValue = -1;
  report.evalRow = ROW_ALICE;
  EXPECT_EQ(gfEvalNumber(&report, number), 25);
  report.evalRow = ROW_NULLS;
  EXPECT_EQ(gfEvalNumber(&report, number), -1);
  EXPECT_EQ(gfEvalNumber(&report, nullptr), 0.0);

  CompiledExpr* time = attribute("relativetime(start, 60)", ROOT_TIME);
  report.evalRow = ROW_ALICE;
  // Sixty seconds after 10:15:30.25 is 10:16:30.25, so the fraction has to survive the addition.
  EXPECT_EQ(showDateTime(gfEvalDateTime(&report, time)), "10:16:30.250000");
  CompiledExpr* date = attribute("stamp", ROOT_DATETIME);
  exprRootAs<DateTimeRoot>(date)->defaultValue = makeDateTime(1999, 12, 31);
  report.evalRow = ROW_NULLS;
  EXPECT_EQ(showDateTime(gfEvalDateTime(&report, date)), "1999-12-31");
  EXPECT_EQ(showDateTime(gfEvalDateTime(&report, nullptr)), "null");

  CompiledExpr* text = attribute("upper(name)", ROOT_STRING);
  report.evalRow = ROW_BOB;
  const char* first = gfEvalString(&report, text);
  EXPECT_STREQ(first, "BOB");
  // The returned pointer is the root's own cached text and not a copy, so the caller must not free
  // it.
  EXPECT_EQ(first, exprRootAs<StringRoot>(text)->cached);
  report.evalRow = ROW_NULLS;
  EXPECT_EQ(gfEvalString(&report, text), nullptr);
  // Evaluating the root again freed the earlier text, even though the new value is null. A caller
  // that needs a string beyond the next evaluation has to copy it.
  EXPECT_FALSE(ledgerIsLive(first));
}

TEST_F(AttributeEvalTest, FormatKeywordsFollowTheLocaleAtEveryUse) {
  CompiledExpr* keyword = attribute("[ShortDate]", ROOT_FORMAT);
  exprRootAs<FormatRoot>(keyword)->columnType = DATATYPE_DATE;
  DisplayFormat* format = gfResolveFormatKeyword(&report, keyword);
  ASSERT_NE(format, nullptr);
  // A keyword standing alone keeps its flag up, so that a later use compiles it again and picks up
  // a changed locale.
  EXPECT_EQ(keyword->reevaluate, 1);
  char text[64];
  DateTimeValue born = makeDateTime(1970, 3, 15);
  gfFormatDateTime(text, sizeof text - 1, format, &born, FMT_CHOICE_VALUE);
  EXPECT_STREQ(text, "1970-03-15");

  CompiledExpr* longer = attribute("[shortdate] x", ROOT_FORMAT);
  exprRootAs<FormatRoot>(longer)->columnType = DATATYPE_DATE;
  ASSERT_NE(gfResolveFormatKeyword(&report, longer), nullptr);
  // With more text behind the keyword the format still resolves, but the flag goes down and the
  // result is kept.
  EXPECT_EQ(longer->reevaluate, 0);
}

// Gives the report a window whose class cursor is the cross. That cursor is what the pointer
// evaluation falls back to, so in these tests a cross means that no cursor was found for the name.
class PointerTest : public AttributeEvalTest {
 protected:
  void SetUp() override {
    AttributeEvalTest::SetUp();
    WNDCLASS windowClass{};
    windowClass.lpfnWndProc = DefWindowProc;
    windowClass.hCursor = LoadCursor(0, IDC_CROSS);
    windowClass.lpszClassName = "PointerTestControl";
    RegisterClass(&windowClass);
    report.window = CreateWindow("PointerTestControl", "", 0, 0, 0, 100, 100, 0, 0, 0, nullptr);
    untrustedAllowDirectory(cursors.path());
  }

  void TearDown() override {
    untrustedClearDirectories();
    // The window goes before its class, since a class cannot be unregistered while a window of it
    // exists.
    DestroyWindow(report.window);
    UnregisterClass("PointerTestControl", 0);
    AttributeEvalTest::TearDown();
  }

  // A monochrome cursor file of the system's size with its hot spot at (3, 4).
  void writeCursorFile(TemporaryDirectory& directory, const std::string& name) {
    const int width = GetSystemMetrics(SM_CXCURSOR);
    const int height = GetSystemMetrics(SM_CYCURSOR);
    std::vector<unsigned char> bytes = {0, 0, 2, 0, 1, 0};
    // Values are written low byte first, and the 32-bit form below builds on this one by writing
    // its low half first.
    auto put16 = [&](int value) {
      bytes.push_back(static_cast<unsigned char>(value));
      bytes.push_back(static_cast<unsigned char>(value >> 8));
    };
    auto put32 = [&](uint32_t value) {
      put16(static_cast<int>(value & 0xFFFF));
      put16(static_cast<int>(value >> 16));
    };
    // One bit per pixel: a cursor of 32 by 32 takes 4 bytes a row and 128 bytes a mask.
    const uint32_t maskBytes = static_cast<uint32_t>(width / 8 * height);
    bytes.push_back(static_cast<unsigned char>(width));
    bytes.push_back(static_cast<unsigned char>(height));
    bytes.push_back(2);
    bytes.push_back(0);
    put16(3);
    put16(4);
    // The size covers the header, two colours of four bytes and both masks: 40 + 8 + 256 = 304 for
    // 32 by 32.
    put32(40 + 8 + 2 * maskBytes);
    put32(22);
    put32(40);
    put32(static_cast<uint32_t>(width));
    // The height is doubled because the two masks are stacked in one bitmap.
    put32(static_cast<uint32_t>(height * 2));
    put16(1);
    put16(1);
    for (int i = 0; i < 6; ++i) put32(0);
    put32(0);
    put32(0x00FFFFFF);
    // The tests read back only the hot spot, so plain fill bytes do for the picture.
    for (uint32_t i = 0; i < 2 * maskBytes; ++i) bytes.push_back(i < maskBytes ? 0x00 : 0xFF);
    directory.write(name, std::string(bytes.begin(), bytes.end()));
  }

  // Only this directory is put on the allowed list; the other one holds a file that must be
  // refused.
  TemporaryDirectory cursors;
  TemporaryDirectory elsewhere;
};

TEST_F(PointerTest, StockNamesInAnyCase) {
  CompiledExpr* root = attribute("'hourglass!'", ROOT_POINTER);
  // Comparing handles works because LoadCursor gives the same shared handle each time for a system
  // cursor.
  EXPECT_EQ(gfEvalPointer(&report, root), LoadCursor(0, IDC_WAIT));
  ASSERT_NE(report.cursorCache, nullptr);
  EXPECT_EQ(report.cursorCache->stock, 1);
  CompiledExpr* again = attribute("'hourglass!'", ROOT_POINTER);
  EXPECT_EQ(gfEvalPointer(&report, again), LoadCursor(0, IDC_WAIT));
  // A second root with the same name finds the existing entry and raises its count instead of
  // adding another to the list.
  EXPECT_EQ(report.cursorCache->useCount, 2);
  EXPECT_EQ(report.cursorCache->next, nullptr);
  // This spelling differs from the table's, so it is found only because stock names are compared
  // without regard to case.
  EXPECT_EQ(gfEvalPointer(&report, attribute("'SizeNS!'", ROOT_POINTER)), LoadCursor(0, IDC_SIZENS));
  EXPECT_EQ(gfEvalPointer(&report, nullptr), LoadCursor(0, IDC_CROSS));
}

TEST_F(PointerTest, UnknownNamesShowTheClassCursorAndAreTriedAgain) {
  CompiledExpr* root = attribute("if(price > 0, 'nothing!', 'arrow!')", ROOT_POINTER);
  report.evalRow = ROW_ALICE;
  EXPECT_EQ(gfEvalPointer(&report, root), LoadCursor(0, IDC_CROSS));
  // A name that leads to no cursor is not entered in the list, and the root keeps no entry, so the
  // next evaluation starts from the name again.
  EXPECT_EQ(report.cursorCache, nullptr);
  report.evalRow = ROW_BOB;
  EXPECT_EQ(gfEvalPointer(&report, root), LoadCursor(0, IDC_ARROW));
}

TEST_F(PointerTest, CursorFilesLoadOnlyFromAllowedDirectories) {
  writeCursorFile(cursors, "hand.cur");
  // Both directories get the same bytes under the same name, which leaves the policy as the only
  // reason for different outcomes.
  writeCursorFile(elsewhere, "hand.cur");
  std::string allowed = "'" + cursors.file("hand.cur") + "'";
  HCURSOR cursor = gfEvalPointer(&report, attribute(allowed.c_str(), ROOT_POINTER));
  ASSERT_NE(cursor, LoadCursor(0, IDC_CROSS));
  const CursorImage* image = cursorImage(cursor);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->hotX, 3);
  EXPECT_EQ(image->hotY, 4);
  EXPECT_EQ(report.cursorCache->stock, 0);

  std::string refused = "'" + elsewhere.file("hand.cur") + "'";
  EXPECT_EQ(gfEvalPointer(&report, attribute(refused.c_str(), ROOT_POINTER)), LoadCursor(0, IDC_CROSS));
  cursors.write("broken.cur", "not a cursor");
  std::string broken = "'" + cursors.file("broken.cur") + "'";
  // The directory is allowed here, so it is the failed load that leads to the class cursor.
  EXPECT_EQ(gfEvalPointer(&report, attribute(broken.c_str(), ROOT_POINTER)), LoadCursor(0, IDC_CROSS));
  // Neither the refused nor the broken file left an entry behind; the list still holds just the
  // first cursor.
  EXPECT_EQ(report.cursorCache->next, nullptr);
}

TEST_F(AttributeEvalTest, ValueTextIsClampedToTheLastRow) {
  // Row 99 lies far past the end, so the values have to come from the last row, that of carol.
  report.evalRow = 99;
  EXPECT_EQ(valueText(attribute("name", ROOT_STRING)), "carol");
  EXPECT_EQ(valueText(attribute("price > 100", ROOT_BOOLEAN)), "true");
  report.evalRow = ROW_ALICE;
  EXPECT_EQ(valueText(attribute("price * 2", ROOT_NUMBER)), "25");
  EXPECT_EQ(valueText(attribute("born", ROOT_DATETIME)), "1970-03-15");
  EXPECT_EQ(valueText(attribute("stamp", ROOT_DATETIME)), "2001-02-03 04:05:06");
  // The fraction follows the time separator, without trailing zeros.
  EXPECT_EQ(valueText(attribute("start", ROOT_TIME)), "10:15:30:25");
  EXPECT_EQ(valueText(attribute("price", ROOT_NUMBER)), "12.5");

  report.table->primary.count = 0;
  // With no rows there is nothing to clamp to, and the answer is an empty text rather than null,
  // which the helper could not copy.
  EXPECT_EQ(valueText(attribute("name", ROOT_STRING)), "");
  // The count was changed behind the table's back and is put back for the code that runs
  // afterwards.
  report.table->primary.count = FIXTURE_ROWS;
}

TEST_F(AttributeEvalTest, DisplayTextUsesTheComputeObjectsFormat) {
  ComputeObject compute{};
  compute.head.kind = KIND_COMPUTE;
  compute.expression = attribute("price * 2", ROOT_NUMBER);
  compute.format = attribute("[red]0.00", ROOT_FORMAT);
  exprRootAs<FormatRoot>(compute.format)->columnType = DATATYPE_NUMBER;
  compute.format->reevaluate = 1;
  report.evalRow = ROW_ALICE;
  // The start value 1 is neither red nor 0, so the check below proves that the call wrote the
  // colour.
  COLORREF colour = 1;
  char* text = gfValueToDisplayText(&report, &compute.head, &colour);
  EXPECT_STREQ(text, "25.00");
  EXPECT_EQ(colour, RGB(255, 0, 0));
  EXPECT_GE(shPoolPieceSize(report.heap, text), 1024u);
  shPoolFree(report.heap, text);

  compute.expression = attribute("fill('ab', 2000)", ROOT_STRING);
  compute.format = nullptr;
  text = gfValueToDisplayText(&report, &compute.head, &colour);
  EXPECT_EQ(std::strlen(text), 2000u);
  // Without a format the colour is set back to 0 and does not keep the red of the first call.
  EXPECT_EQ(colour, 0u);
  shPoolFree(report.heap, text);
}

TEST_F(AttributeEvalTest, MatchPatternsGrowUntilTheirCodeFits) {
  // The pattern has 13 characters, so the first attempt offers 13 bytes for its code.
  BYTE* code = fmtCompileMatchPattern(report.heap, report.allocTag, "[a-c]x*[^d-f]");
  ASSERT_NE(code, nullptr);
  // The z is outside the first class, so the match begins at b, takes the three x and ends with q,
  // which the negated class admits.
  EXPECT_EQ(shRegexSearch("zbxxxq", code), 1);
  shPoolFree(report.heap, code);
  // The class is left open, an error that more room cannot cure, so the compile gives up and
  // returns null.
  EXPECT_EQ(fmtCompileMatchPattern(report.heap, report.allocTag, "[abc"), nullptr);
  EXPECT_EQ(fmtCompileMatchPattern(report.heap, report.allocTag, nullptr), nullptr);
  BYTE* empty = fmtCompileMatchPattern(report.heap, report.allocTag, "");
  ASSERT_NE(empty, nullptr);
  shPoolFree(report.heap, empty);
}

}  // namespace
