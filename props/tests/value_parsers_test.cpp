// Modify's attribute values over a compiled report: values of each type
// with the lexer's tilde escapes, plain integers, the slide settings, the
// copy a shared font record gets before it changes, the widening of the
// report, and the escape for user text put into statements.
#include "props/values/value_parsers.h"

#include <gtest/gtest.h>

#include <string>

#include "expr/tree/expr_tree.h"
#include "expr/tree/node_types.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/tests/report_lookup.h"
#include "props/modify_context.h"
#include "props/tests/describe_fixture.h"
#include "props/values/attribute_groups.h"
#include "props/values/value_freeing.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/text/lexer.h"
#include "runtime/text/text_helpers.h"

namespace {

// The two text objects name the same font attributes so that they end up with one shared font
// record, which the font test asserts before it changes anything. Orientation 5 and escapement 7
// are nonzero, so a copy that dropped them would be noticed. The amount column is what the
// expressions in the tests read.
const char* const kItems =
    "release 6;\r\n"
    "gridform(units=1 processing=0)\r\n"
    "detail(height=40)\r\n"
    "table(column=(type=number name=amount dbname=\"t.amount\"))\r\n"
    "text(band=detail name=title x=\"8\" y=\"4\" width=\"100\" height=\"20\" text=\"Items\"\r\n"
    "     font.face=\"Arial\" font.height=\"-12\" font.weight=\"700\" font.orientation=\"5\" font.escapement=\"7\")\r\n"
    "text(band=detail name=subtitle x=\"8\" y=\"24\" width=\"100\" height=\"16\" text=\"by label\"\r\n"
    "     font.face=\"Arial\" font.height=\"-12\" font.weight=\"700\" font.orientation=\"5\" font.escapement=\"7\")\r\n";

// A Modify call's context over `text`, its temporaries freed at the end.
class ModifyRun {
 public:
  // The tag has to exist before the lexer, which is created under it. Report and windowReport are
  // the same here, as the statements address the report itself and no crosstab source.
  ModifyRun(ReportObject* report, const char* text) {
    ctx.heap = report->heap;
    ctx.mark = shPoolNewTag(report->heap);
    ctx.report = ctx.windowReport = report;
    ctx.lexer = shLexCreate(ctx.heap, ctx.mark, text);
  }
  // The lexer goes first because it was created under the tag that is freed next.
  ~ModifyRun() {
    shLexDestroy(ctx.lexer);
    shPoolFreeTag(ctx.heap, ctx.mark);
  }
  // A copy would destroy the same lexer and free the same tag a second time.
  ModifyRun(const ModifyRun&) = delete;
  ModifyRun& operator=(const ModifyRun&) = delete;

  // The braces zero the fields the constructor does not set, such as the rebuild list, the
  // crosstab report and updateScrollBars, which the setters read or the tests compare.
  ModifyContext ctx{};
};

class ValueParsersTest : public DescribeTest {
 protected:
  // A failed ASSERT here keeps the test body from running, so the tests use the report without
  // checking it again.
  void SetUp() override {
    report = withRows(kItems);
    ASSERT_NE(report, nullptr);
  }

  ObjectRecord* object(const char* name) { return objectNamed(report, name); }

  ReportObject* report = nullptr;
};

// In a quoted value the text before ~t is the default and the text after it the expression:
// '0~tif(amount > 1, 255, 0)' keeps its whole text, with a real tab, and gets a tree. A ROOT_ANY
// value is an expression without that prefix, while a ROOT_LIST value keeps its text and gets no
// tree.
TEST_F(ValueParsersTest, ValuesOfEachTypeKeepTheirTextAndConstant) {
  const struct {
    uint16_t type;
    const char* statement;
    const char* text;  // null: the parse fails
    // Whether the parsed value must carry an expression tree; a plain constant has none.
    bool expression;
  } cases[] = {
      {ROOT_INTEGER, "-10", "-10", false},
      {ROOT_INTEGER, "- 10", "-10", false},
      {ROOT_INTEGER, "-abc", nullptr, false},
      {ROOT_INTEGER, "-", nullptr, false},
      {ROOT_INTEGER, "YES", "1", false},
      {ROOT_INTEGER, "false", "0", false},
      {ROOT_INTEGER, "\"1\"", "1", false},
      {ROOT_INTEGER, "maybe", nullptr, false},
      {ROOT_INTEGER, "2.5", nullptr, false},
      {ROOT_INTEGER, "", nullptr, false},
      {ROOT_INTEGER, "'0~tif(amount > 1, 255, 0)'", "0\tif(amount > 1, 255, 0)", true},
      {ROOT_NUMBER, "-2.5", "-2.5", false},
      {ROOT_NUMBER, "7", "7", false},
      {ROOT_STRING, "'say ~\"hi~\" ~~ ~'q~''", "say \"hi\" ~ 'q'", false},
      {ROOT_STRING, "\"x~ty\"", nullptr, false},
      {ROOT_STRING, "bare", nullptr, false},
      {ROOT_STRING, "12", nullptr, false},
      {ROOT_ANY, "'amount * 2'", "amount * 2", true},
      {ROOT_LIST, "'amount, amount * 2'", "amount, amount * 2", false},
  };
  for (const auto& item : cases) {
    ModifyRun run(report, item.statement);
    int error = 0;
    CompiledExpr* value = gfModParseValue(&run.ctx, &error, item.type);
    // A failed parse reports both ways, error 1 and a null value, so there is nothing to free
    // before the next case.
    if (item.text == nullptr) {
      EXPECT_EQ(error, 1) << item.statement;
      EXPECT_EQ(value, nullptr) << item.statement;
      continue;
    }
    ASSERT_NE(value, nullptr) << item.statement;
    EXPECT_EQ(error, 0) << item.statement;
    EXPECT_STREQ(value->text, item.text) << item.statement;
    EXPECT_EQ(value->tree != nullptr, item.expression) << item.statement;
    gfModFreeAttrValue(&run.ctx, value);
  }
}

// The stored default is what the setters calculate with: -10 for the plain constant, and 3, the
// number before the tab, for the expression.
TEST_F(ValueParsersTest, ConstantsAndExpressionDefaultsAreStored) {
  {
    ModifyRun run(report, "-10");
    int error = 0;
    CompiledExpr* value = gfModParseValue(&run.ctx, &error, ROOT_INTEGER);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(exprRootAs<IntegerRoot>(value)->defaultValue, -10);
    gfModFreeAttrValue(&run.ctx, value);
  }
  // Cleared first, so that the check below proves that parsing the expression sets the flag,
  // whatever compiling the report left in it.
  report->stateFlags &= ~STATE_HAS_EXPRESSIONS;
  ModifyRun run(report, "'3~tif(amount > 1, 255, 0)'");
  int error = 0;
  CompiledExpr* value = gfModParseValue(&run.ctx, &error, ROOT_INTEGER);
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(exprRootAs<IntegerRoot>(value)->defaultValue, 3);
  EXPECT_NE(report->stateFlags & STATE_HAS_EXPRESSIONS, 0u);
  gfModFreeAttrValue(&run.ctx, value);
}

// Unlike a ROOT_INTEGER value, a plain integer does not take yes. Quoted digits must be a number
// to the last character and fit 32 bits: -2147483648 is read, 99999999999 is refused.
TEST_F(ValueParsersTest, PlainIntegersTakeASignAndQuotedDigits) {
  const struct {
    const char* statement;
    bool read;
    int32_t value;
  } cases[] = {
      {"1", true, 1},          {"0", true, 0},        {"-5", true, -5},       {"+1", true, 1},
      {"\"-3\"", true, -3},    {"\"+7\"", true, 7},   {"yes", false, 0},      {"\"1a\"", false, 0},
      {"\"\"", false, 0},      {"\"99999999999\"", false, 0},                 {"\"-2147483648\"", true, INT32_MIN},
  };
  for (const auto& item : cases) {
    ModifyRun run(report, item.statement);
    // A start value that no case expects, so a parser that returned 1 without storing a number
    // would fail the comparison.
    int32_t value = 12345;
    EXPECT_EQ(gfModParseInteger(&run.ctx, &value), item.read ? 1 : 0) << item.statement;
    if (item.read) {
      EXPECT_EQ(value, item.value) << item.statement;
    }
  }
}

// The cases run in order on one object, and each starts from the flags the one before left.
// AllAbove sets its flag, directlyabove replaces it, the refused 2 and maybe leave that choice
// standing, and OFF clears both.
TEST_F(ValueParsersTest, SlideSettingsSetAndClearTheirFlags) {
  ObjectRecord* title = object("title");
  ASSERT_NE(title, nullptr);
  // Both flags are compared together, so a setting that left the other one on would fail.
  const uint16_t both = OBJFLAG_SLIDEUP_ALL_ABOVE | OBJFLAG_SLIDEUP_DIRECTLY_ABOVE;
  const struct {
    const char* statement;
    int result;
    uint16_t flags;
  } cases[] = {
      {"AllAbove", 0, OBJFLAG_SLIDEUP_ALL_ABOVE},
      {"'directlyabove'", 0, OBJFLAG_SLIDEUP_DIRECTLY_ABOVE},
      {"2", 1, OBJFLAG_SLIDEUP_DIRECTLY_ABOVE},
      {"maybe", 1, OBJFLAG_SLIDEUP_DIRECTLY_ABOVE},
      {"OFF", 0, 0},
  };
  for (const auto& item : cases) {
    ModifyRun run(report, item.statement);
    EXPECT_EQ(gfModSetSlideUp(&run.ctx, title), item.result) << item.statement;
    EXPECT_EQ(title->flags & both, item.flags) << item.statement;
  }
  {
    ModifyRun run(report, "yes");
    EXPECT_EQ(gfModSetSlideLeft(&run.ctx, title), 0);
    EXPECT_NE(title->flags & OBJFLAG_SLIDELEFT, 0);
  }
  // The flag is still on from the yes above; a refused word returns 1 and must not clear it.
  ModifyRun run(report, "maybe");
  EXPECT_EQ(gfModSetSlideLeft(&run.ctx, title), 1);
  EXPECT_NE(title->flags & OBJFLAG_SLIDELEFT, 0);
}

TEST_F(ValueParsersTest, ChangingASharedFontGivesTheObjectAPrivateCopy) {
  auto* title = objectAs<TextObject>(object("title"));
  auto* subtitle = objectAs<TextObject>(object("subtitle"));
  ASSERT_NE(title, nullptr);
  ASSERT_NE(subtitle, nullptr);
  FontSpec* shared = title->font;
  ASSERT_EQ(subtitle->font, shared);
  ASSERT_NE(shared->shared, 0);
  // This copies the pointers, not the values, so the later comparisons with it check that the very
  // same value objects are still in use.
  const FontValues before = shared->values;

  ModifyRun run(report, "-20");
  int status = 0;
  FontSpec* kept = gfModSetFontAttr(&run.ctx, &title->head, shared, "font.height", &status);
  EXPECT_EQ(status, 1);
  ASSERT_NE(kept, shared);
  // The setter only returns the record to keep; putting it in the object is the caller's part.
  title->font = kept;
  EXPECT_STREQ(kept->values.height->text, "-20");
  EXPECT_EQ(kept->values.orientation, before.orientation);
  EXPECT_EQ(kept->values.escapement, before.escapement);
  EXPECT_EQ(kept->values.face, before.face);
  // The other object still has the old record, whose height is the same value as before and still
  // reads -12. Freeing it when the copy's height was replaced would break this.
  EXPECT_EQ(subtitle->font, shared);
  EXPECT_EQ(shared->values.height, before.height);
  EXPECT_STREQ(shared->values.height->text, "-12");
  EXPECT_EQ(describeAnswer(report, "gridform.units"), "1");

  // The kept record is no longer shared, so the calls from here on return it unchanged instead of
  // copying again. An attribute of another group gives -1, a wrong value gives 0 and leaves the
  // old weight in place.
  ModifyRun notFont(report, "1");
  EXPECT_EQ(gfModSetFontAttr(&notFont.ctx, &title->head, kept, "pen.width", &status), kept);
  EXPECT_EQ(status, -1);
  ModifyRun wrong(report, "maybe");
  EXPECT_EQ(gfModSetFontAttr(&wrong.ctx, &title->head, kept, "font.weight", &status), kept);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(kept->values.weight, before.weight);
}

// With a width of 500, an object at 450 that is 100 wide ends at 550 and widens the report. At 10
// wide it ends at 460, and the line from 10 to 100 ends at 100, so neither changes anything.
TEST_F(ValueParsersTest, GrowingPastTheReportWidensItAndShrinkingDoesNot) {
  report->reportWidth = 500;
  auto parsed = [&](ModifyRun& run) {
    int error = 0;
    return gfModParseValue(&run.ctx, &error, ROOT_INTEGER);
  };
  // All four values come from one lexer, each parse taking the next number, so the order of the
  // calls below decides which number each variable gets.
  ModifyRun run(report, "450 100 0 10");
  CompiledExpr* x = parsed(run);
  CompiledExpr* width = parsed(run);
  CompiledExpr* noBorder = parsed(run);
  CompiledExpr* narrow = parsed(run);
  gfModWidenReport(&run.ctx, x, width, noBorder);
  EXPECT_EQ(report->reportWidth, 550);
  EXPECT_EQ(run.ctx.updateScrollBars, 1);
  // Reset by hand, since widening only ever sets it; otherwise the next check would see the
  // earlier 1.
  run.ctx.updateScrollBars = 0;
  gfModWidenReport(&run.ctx, x, narrow, noBorder);
  EXPECT_EQ(report->reportWidth, 550);
  EXPECT_EQ(run.ctx.updateScrollBars, 0);
  gfModWidenReportForLine(&run.ctx, narrow, width);
  EXPECT_EQ(report->reportWidth, 550);
  // Widening only reads the values, so they are still the test's to free.
  for (CompiledExpr* value : {x, width, noBorder, narrow}) gfModFreeAttrValue(&run.ctx, value);
}

// Both quotes and the tilde get a tilde in front, so a typed ~t becomes ~~t and stays two
// characters, while a real tab becomes ~t. A null text gives an empty string, which is freed like
// the others.
TEST_F(ValueParsersTest, UserTextIsEscapedForEitherQuote) {
  const struct {
    const char* text;
    const char* escaped;
  } cases[] = {
      {nullptr, ""},
      {"1-2", "1-2"},
      {"1' gridform.print.filename='x", "1~' gridform.print.filename=~'x"},
      {"say \"hi\" ~t", "say ~\"hi~\" ~~t"},
      {"a\tb\r\nc", "a~tb~r~nc"},
  };
  for (const auto& item : cases) {
    char* escaped = gfModEscapeString(report->heap, 0, item.text);
    EXPECT_STREQ(escaped, item.escaped);
    shPoolFree(report->heap, escaped);
  }
  // The way back: the lexer reads the escaped quotes as part of one string, so the text does not
  // end early and start a second assignment.
  ModifyRun run(report, "'1~' gridform.print.filename=~'x'");
  int error = 0;
  CompiledExpr* value = gfModParseValue(&run.ctx, &error, ROOT_STRING);
  ASSERT_NE(value, nullptr);
  EXPECT_STREQ(value->text, "1' gridform.print.filename='x");
  gfModFreeAttrValue(&run.ctx, value);
}

}  // namespace
