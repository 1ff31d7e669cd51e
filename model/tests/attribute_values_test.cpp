// Attribute values: values that name what the source declares later are
// placeholders that the link phase compiles in place; those that never
// compile are syntax errors where they were read; equal values are shared
// by the rules of each root type.
#include <gtest/gtest.h>

#include <memory>

#include "expr/expr_tree.h"
#include "model/attribute_records.h"
#include "model/attribute_values.h"
#include "model/band_record.h"
#include "model/compile_context.h"
#include "model/table_record.h"
#include "model/tests/compile_fixture.h"
#include "runtime/hash_table.h"
#include "runtime/lexer.h"
#include "runtime/list.h"

namespace {

using AttributeValuesTest = CompileTest;

// Ends with CR LF and so takes up exactly one line in the positions expected below.
const char* QTY_TABLE = "table(column=(type=long name=qty dbname=\"qty\"))\r\n";

// The value is a default, the escape ~t and an expression: here 1 and if(qty > 5, 2, 1). As
// htmltable precedes the table, qty is unknown when the value is read.
TEST_F(AttributeValuesTest, AValueNamingALaterColumnCompilesAtLink) {
  ReportObject* report = compiled(release6("htmltable(border=\"1~tif(qty > 5, 2, 1)\" width=\"640\")\r\n" +
                                           std::string(QTY_TABLE)));
  ASSERT_NE(report, nullptr);
  const auto* border = exprRootAs<IntegerRoot>(report->htmlTable->border);
  ASSERT_NE(border, nullptr);
  EXPECT_NE(border->root.tree, nullptr) << "the placeholder was overwritten with the compiled value";
  EXPECT_EQ(border->defaultValue, 1);
  EXPECT_EQ(border->root.flags & EXPR_FLAG_UNRESOLVED, 0);
  EXPECT_NE(report->stateFlags & STATE_HAS_EXPRESSIONS, 0u);
  // A plain number has no expression part and becomes the default itself.
  EXPECT_EQ(exprRootAs<IntegerRoot>(report->htmlTable->width)->defaultValue, 640);
}

TEST_F(AttributeValuesTest, AValueThatNeverCompilesIsASyntaxErrorWhereItWasRead) {
  struct Case {
    std::string source;
    const char* error;
  };
  // The cases cover an unknown column, an unfinished expression, an unknown operator, operands of
  // different types, a name with no table at all, and an unknown function in a sort.
  const Case cases[] = {
      {release6("htmltable(border=\"1~tif(nosuch > 5, 2, 1)\")\r\n" + std::string(QTY_TABLE)),
       "Line 2  Column 43: incorrect syntax."},
      {release6(std::string(QTY_TABLE) + "\r\n\r\ndetail(height=3 color=\"0~tqty +\")"), "Line 5  Column 33: incorrect syntax."},
      {release6("table(column=(type=long name=qty dbname=\"qty\")\r\n  filter=\"qty >> 2\")"),
       "Line 3  Column 20: incorrect syntax."},
      {release6("table(column=(type=long name=qty dbname=\"qty\" validation=\"qty = 'x'\"))"),
       "Line 2  Column 69: incorrect syntax."},
      {release6("gridform(pointer=\"Arrow!~tif(nosuch, 'a', 'b')\")"), "Line 2  Column 48: incorrect syntax."},
      {release6(std::string(QTY_TABLE) + "table(column=(type=long name=n dbname=\"n\") sort=\"qty A, nosuch(1)\")"),
       "Line 3  Column 67: incorrect syntax."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(compile(c.source), nullptr) << c.source;
    EXPECT_EQ(error, c.error) << c.source;
  }
}

TEST_F(AttributeValuesTest, EmptyTextsAreConstantsNotErrors) {
  ReportObject* report = compiled(release6(std::string(QTY_TABLE) + "htmltable(generatecss=\"\")"));
  ASSERT_NE(report, nullptr);
  const auto* css = exprRootAs<BooleanRoot>(report->htmlTable->generateCss);
  ASSERT_NE(css, nullptr);
  // A constant has no tree; its value is held in defaultValue alone.
  EXPECT_EQ(css->root.tree, nullptr);
  EXPECT_EQ(css->defaultValue, 0);
  EXPECT_EQ(compile(release6(std::string(QTY_TABLE) + "htmltable(border=\"\")")), nullptr)
      << "an integer value's default must be a number";
}

// A compile state of its own, with a table of shared values, over a report
// that has the columns of QTY_TABLE.
class ValueSharingTest : public CompileTest {
 protected:
  // CompileState creates the lists and the lexer but no table of shared values, so it is added
  // here. Being allocated under the state's mark, it is freed together with the state.
  void SetUp() override {
    report = compiled(release6(QTY_TABLE));
    ASSERT_NE(report, nullptr);
    state = std::make_unique<CompileState>(report, "");
    state->ctx.sharedValues = shHashCreate(503, valueText, 0, 0, report->heap, state->ctx.mark);
  }
  // The state frees its mark in the report's heap, so it has to go before the fixture's destructor
  // destroys that heap.
  void TearDown() override { state.reset(); }

  // The key is the text alone. Values that differ only in root type or axis therefore have equal
  // keys, and linking has to tell them apart by more than the key.
  static const void* valueText(void* item) { return static_cast<CompiledExpr*>(item)->text; }

  // Runs one value through both steps, compiling and linking, as an attribute would. The result is
  // either the new value or an earlier one that equals it, so the tests compare pointers.
  CompiledExpr* value(const char* text, uint16_t rootType, int16_t axis = 0) {
    CompileContext* ctx = &state->ctx;
    CompiledExpr* compiledValue = gfSynCompileValue(ctx, text, rootType, rootType != ROOT_BOOLEAN, SourcePosition{1, 1});
    // The axis must be set before linking, because it takes part in deciding whether two values
    // are equal.
    if (auto* integer = exprRootAs<IntegerRoot>(compiledValue)) integer->axis = axis;
    return gfSynLinkAttrValue(ctx, compiledValue);
  }

  ReportObject* report = nullptr;
  std::unique_ptr<CompileState> state;
};

// The first value starts with shared at 0; the second request for the same text, type and axis
// returns the same pointer and sets the mark to 1.
TEST_F(ValueSharingTest, EqualValuesAreShared) {
  CompiledExpr* first = value("12", ROOT_INTEGER, 1);
  EXPECT_EQ(exprRootAs<IntegerRoot>(first)->shared, 0);
  EXPECT_EQ(value("12", ROOT_INTEGER, 1), first);
  EXPECT_EQ(exprRootAs<IntegerRoot>(first)->shared, 1);
  EXPECT_NE(value("12", ROOT_INTEGER, 2), first) << "another axis";
  EXPECT_NE(value("13", ROOT_INTEGER, 1), first);
  // A real tab is used here instead of ~t, since the text does not pass through the lexer.
  CompiledExpr* expression = value("0\tqty * 2", ROOT_INTEGER);
  EXPECT_EQ(value("0\tqty * 2", ROOT_INTEGER), expression);

  CompiledExpr* text = value("label", ROOT_STRING);
  EXPECT_EQ(value("label", ROOT_STRING), text);
  EXPECT_NE(value("label", ROOT_POINTER), text) << "another root type";
  EXPECT_EQ(value("Hand!", ROOT_POINTER), value("Hand!", ROOT_POINTER));

  CompiledExpr* flag = value("qty > 1", ROOT_BOOLEAN);
  EXPECT_NE(value("qty > 1", ROOT_BOOLEAN), flag) << "booleans are never shared";
}

// The report has no column "later", so both values stay unresolved. Each needs its own entry in
// retries, which starts empty, because the link phase overwrites every placeholder in place.
TEST_F(ValueSharingTest, PlaceholdersAreNeverShared) {
  CompiledExpr* first = value("0\tlater + 1", ROOT_INTEGER);
  EXPECT_NE(first->flags & EXPR_FLAG_UNRESOLVED, 0);
  EXPECT_NE(value("0\tlater + 1", ROOT_INTEGER), first);
  EXPECT_EQ(shListCount(state->ctx.retries), 2u);
}

}  // namespace
