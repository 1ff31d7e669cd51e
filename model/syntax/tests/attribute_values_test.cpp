// Attribute values: values that name what the source declares later are
// placeholders that the link phase compiles in place; those that never
// compile stay constant placeholders, while a sort that never parses is a
// syntax error where it was read; equal values are shared by the rules of
// each root type.
#include <gtest/gtest.h>

#include <memory>

#include "expr/tree/expr_tree.h"
#include "model/records/attribute_records.h"
#include "model/records/band_record.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "model/syntax/attribute_values.h"
#include "model/syntax/compile_context.h"
#include "model/tests/compile_fixture.h"
#include "runtime/containers/hash_table.h"
#include "runtime/containers/list.h"
#include "runtime/text/lexer.h"

namespace {

using AttributeValuesTest = CompileTest;

// Ends with a line break, so text appended after it starts on a new source line; the error
// positions expected below depend on that.
const char* QTY_TABLE = "table(column=(type=long name=qty dbname=\"qty\"))\r\n";

TEST_F(AttributeValuesTest, AValueNamingALaterColumnCompilesAtLink) {
  // The htmltable statement comes before the table, so qty is unknown when border is read and only
  // the link phase can compile it. The width is a plain constant for comparison.
  ReportObject* report = compiled(release6("htmltable(border=\"1~tif(qty > 5, 2, 1)\" width=\"640\")\r\n" +
                                           std::string(QTY_TABLE)));
  ASSERT_NE(report, nullptr);
  const auto* border = exprRootAs<IntegerRoot>(report->htmlTable->border);
  ASSERT_NE(border, nullptr);
  EXPECT_NE(border->root.tree, nullptr) << "the placeholder was overwritten with the compiled value";
  // The part before the tab is the default: "1~tif(...)" gives 1, with the expression held in the
  // tree.
  EXPECT_EQ(border->defaultValue, 1);
  EXPECT_EQ(border->root.flags & EXPR_FLAG_UNRESOLVED, 0);
  // retryPass sets this flag when a value in default form gains a tree.
  EXPECT_NE(report->stateFlags & STATE_HAS_EXPRESSIONS, 0u);
  EXPECT_EQ(exprRootAs<IntegerRoot>(report->htmlTable->width)->defaultValue, 640);
}

// A report with one bad name still opens: the value that never compiles
// stays an unresolved constant with the default of its type, and keeps its
// text for the source writer.
TEST_F(AttributeValuesTest, AValueThatNeverCompilesStaysAConstantPlaceholder) {
  // Each bad value fails in its own way, among them an unknown name, a number compared with a
  // text, a stray operator and an unfinished sum. All must survive in one compile, since a retry
  // pass that resolves nothing ends the loop without recording an error.
  ReportObject* report = compiled(release6(
      "htmltable(border=\"1~tif(nosuch > 5, 2, 1)\")\r\n"
      "gridform(pointer=\"Arrow!~tif(nosuch, 'a', 'b')\")\r\n"
      "table(column=(type=long name=qty dbname=\"qty\" validation=\"qty = 'x'\")\r\n"
      "      filter=\"qty >> 2\")\r\n"
      "detail(height=3 color=\"0~tqty +\")\r\n"
      "compute(band=detail name=c x=\"0\" y=\"0\" width=\"9\" height=\"9\" expression=\"qyt * 2\")\r\n"
      "htmltable(width=\"\")"));
  ASSERT_NE(report, nullptr);
  // One row per bad value; `what` names the row in a failure message, and `text` is the source
  // text with "~t" already turned into a tab.
  struct Case {
    const char* what;
    const CompiledExpr* value;
    const char* text;
  };
  const ComputeObject* compute = objectAs<ComputeObject>(report->detail->firstObject);
  ASSERT_NE(compute, nullptr);
  const Case cases[] = {
      {"html border", report->htmlTable->border, "1\tif(nosuch > 5, 2, 1)"},
      {"report pointer", report->pointer, "Arrow!\tif(nosuch, 'a', 'b')"},
      {"validation", report->table->columns[1].validation, "qty = 'x'"},
      {"filter", report->table->filter, "qty >> 2"},
      {"band colour", report->detail->color, "0\tqty +"},
      {"compute", compute->expression, "qyt * 2"},
      {"html width", report->htmlTable->width, ""},
  };
  for (const Case& c : cases) {
    ASSERT_NE(c.value, nullptr) << c.what;
    EXPECT_NE(c.value->flags & EXPR_FLAG_UNRESOLVED, 0) << c.what;
    // An unresolved value has no tree, so its default is all there is to evaluate.
    EXPECT_EQ(c.value->tree, nullptr) << c.what;
    EXPECT_STREQ(c.value->text, c.text) << c.what;
  }
  // The "1" before the tab is not used here: an unresolved integer keeps 0, whereas the compiled
  // border of the test above takes its 1 from the text.
  EXPECT_EQ(exprRootAs<IntegerRoot>(report->htmlTable->border)->defaultValue, 0);
  EXPECT_EQ(exprRootAs<BooleanRoot>(report->table->filter)->defaultValue, 1) << "a filter that never compiles keeps every row";
}

TEST_F(AttributeValuesTest, ASortThatNeverParsesIsASyntaxErrorWhereItWasRead) {
  EXPECT_EQ(compile(release6(std::string(QTY_TABLE) +
                             "table(column=(type=long name=n dbname=\"n\") sort=\"qty A, nosuch(1)\")")),
            nullptr);
  EXPECT_EQ(error, "Line 3  Column 67: incorrect syntax.");
  EXPECT_EQ(compile(release6(std::string(QTY_TABLE) + "group(level=1 by=(1)\r\n  sort=\"nosuch(1)\")")), nullptr);
  EXPECT_EQ(error, "Line 4  Column 19: incorrect syntax.");
}

TEST_F(AttributeValuesTest, EmptyTextsAreConstantsNotErrors) {
  ReportObject* report = compiled(release6(std::string(QTY_TABLE) + "htmltable(generatecss=\"\")"));
  ASSERT_NE(report, nullptr);
  const auto* css = exprRootAs<BooleanRoot>(report->htmlTable->generateCss);
  ASSERT_NE(css, nullptr);
  // No tree means a constant, so the default checked next is the whole value.
  EXPECT_EQ(css->root.tree, nullptr);
  EXPECT_EQ(css->defaultValue, 0);
}

// A compile state of its own, with a table of shared values, over a report
// that has the columns of QTY_TABLE.
class ValueSharingTest : public CompileTest {
 protected:
  // The table of shared values that gfCompile used was freed with its mark, so each test makes an
  // empty one under the mark of its own state. It lives in the report's heap, which is why the
  // report must be compiled first.
  void SetUp() override {
    report = compiled(release6(QTY_TABLE));
    ASSERT_NE(report, nullptr);
    state = std::make_unique<CompileState>(report, "");
    state->ctx.sharedValues = shHashCreate(503, valueText, 0, 0, report->heap, state->ctx.mark);
  }
  void TearDown() override { state.reset(); }

  // The table is keyed by text alone, so values that differ only in axis or root type share a key,
  // and linking has to tell them apart.
  static const void* valueText(void* item) { return static_cast<CompiledExpr*>(item)->text; }

  // Compiles a value and links it, as a statement parser would. The axis must be set between the
  // two steps, because linking compares it. The result may be an earlier value instead of the new
  // one, so the tests compare addresses.
  CompiledExpr* value(const char* text, uint16_t rootType, int16_t axis = 0) {
    CompileContext* ctx = &state->ctx;
    // The last argument selects the form with a default before a tab, as in "0\tqty * 2". Booleans
    // are passed without it, so "qty > 1" is read as an expression from its first character.
    CompiledExpr* compiledValue = gfSynCompileValue(ctx, text, rootType, rootType != ROOT_BOOLEAN);
    if (auto* integer = exprRootAs<IntegerRoot>(compiledValue)) integer->axis = axis;
    return gfSynLinkAttrValue(ctx, compiledValue);
  }

  ReportObject* report = nullptr;
  std::unique_ptr<CompileState> state;
};

TEST_F(ValueSharingTest, EqualValuesAreShared) {
  CompiledExpr* first = value("12", ROOT_INTEGER, 1);
  // `shared` is 0 while the value has a single user and 1 once a second request has received the
  // same address.
  EXPECT_EQ(exprRootAs<IntegerRoot>(first)->shared, 0);
  EXPECT_EQ(value("12", ROOT_INTEGER, 1), first);
  EXPECT_EQ(exprRootAs<IntegerRoot>(first)->shared, 1);
  EXPECT_NE(value("12", ROOT_INTEGER, 2), first) << "another axis";
  EXPECT_NE(value("13", ROOT_INTEGER, 1), first);
  // Sharing is not limited to constants: an expression whose names all resolve is shared as well.
  CompiledExpr* expression = value("0\tqty * 2", ROOT_INTEGER);
  EXPECT_EQ(value("0\tqty * 2", ROOT_INTEGER), expression);

  CompiledExpr* text = value("label", ROOT_STRING);
  EXPECT_EQ(value("label", ROOT_STRING), text);
  EXPECT_NE(value("label", ROOT_POINTER), text) << "another root type";
  EXPECT_EQ(value("Hand!", ROOT_POINTER), value("Hand!", ROOT_POINTER));

  CompiledExpr* flag = value("qty > 1", ROOT_BOOLEAN);
  EXPECT_NE(value("qty > 1", ROOT_BOOLEAN), flag) << "booleans are never shared";
}

TEST_F(ValueSharingTest, PlaceholdersAreNeverShared) {
  // No column is called "later", so both requests fail to compile and stay open.
  CompiledExpr* first = value("0\tlater + 1", ROOT_INTEGER);
  EXPECT_NE(first->flags & EXPR_FLAG_UNRESOLVED, 0);
  EXPECT_NE(value("0\tlater + 1", ROOT_INTEGER), first);
  // Two reads of the same text leave two entries, because the link phase overwrites one
  // placeholder for each entry and then drops that entry.
  EXPECT_EQ(shListCount(state->ctx.retries), 2u);
}

}  // namespace
