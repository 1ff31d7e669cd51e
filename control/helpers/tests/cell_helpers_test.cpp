// Cell-level helpers: the edit-style flags query mode gives its cells,
// constant attributes made by drags, the retrieve statement, child windows
// and the row at a y position.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "composite/nested/nested_rows.h"
#include "control/helpers/const_attr.h"
#include "control/helpers/edit_style_flags.h"
#include "control/helpers/object_readers.h"
#include "control/helpers/row_at_y.h"
#include "control/helpers/tests/helpers_fixture.h"
#include "expr/tree/expr_tree.h"
#include "model/records/band_record.h"
#include "model/records/object_record.h"
#include "model/records/processing_kinds.h"
#include "model/records/table_record.h"
#include "render/page_layout/page_layout.h"
#include "runtime/memory/pool_heap.h"

namespace {

using CellHelpersTest = HelpersTest;

// Two columns with different edit styles, so that an answer taken from the wrong one shows up.
// Column a is a drop-down list; column b is a checkbox that also sets criteria.override_edit. The
// four values make two rows, which lets the tests use rows 0 and 1.
const char kTwoColumns[] =
    "gridform(units=1)\r\n"
    "detail(height=20)\r\n"
    "table(column=(type=char(10) name=a dbname=\"t.a\") column=(type=char(10) name=b dbname=\"t.b\")"
    " retrieve=\"select a, b from t\")\r\n"
    "column(name=col_a band=detail id=1 x=\"0\" y=\"0\" width=\"50\" height=\"20\" ddlb.allowedit=yes)\r\n"
    "column(name=col_b band=detail id=2 x=\"60\" y=\"0\" width=\"50\" height=\"20\""
    " criteria.override_edit=yes checkbox.text=\"b\" checkbox.on=\"Y\" checkbox.off=\"N\")\r\n"
    "data(\"x\", \"y\", \"z\", \"w\")\r\n";

TEST_F(CellHelpersTest, QueryModeStylesOfCriteriaAndSortRows) {
  ReportObject* r = report(kTwoColumns);
  ASSERT_NE(r, nullptr);
  setCurrentColumn(r, 1);
  ObjectRecord* a = r->table->displayColumns[0];
  ObjectRecord* b = r->table->displayColumns[1];
  // The styles are read from the loaded report, so the expected values below need not spell out
  // the other bits.
  const uint32_t ownA = reinterpret_cast<ColumnObject*>(a)->editStyle;
  const uint32_t ownB = reinterpret_cast<ColumnObject*>(b)->editStyle;
  // If the styles were not parsed as expected, the table of cases would mean nothing, so the test
  // stops here.
  ASSERT_EQ(ownA & EDITSTYLE_CODE_MASK, EDITSTYLE_DDLB);
  ASSERT_EQ(ownB & EDITSTYLE_CODE_MASK, EDITSTYLE_CHECKBOX);

  // One mode of the control with the answers expected in it. styleA and styleB are compared only
  // in query mode, which is why the data rows case leaves them 0.
  struct Case {
    const char* what;
    bool queryMode;
    bool sortRow;
    int32_t currentRow;
    int32_t row;  // of gfEditSlotFlags
    uint32_t styleA, styleB;  // gfEditColumnStyle
    uint32_t slotA, slotB;    // gfEditSlotFlags for row `row`
    bool queryEditA, queryEditB;
  };
  // The current row decides the column style, while the row passed in decides the slot flags. The
  // last case separates them: with the cursor on row 1 and row 0 being painted, column a keeps its
  // own style in the first answer and gets the sort style in the second.
  const Case cases[] = {
      {"data rows", false, false, 1, 1, 0, 0, ownA, ownB, false, true},
      {"criteria row", true, false, 1, 1, ownA, GF_QUERY_CRITERIA_STYLE, ownA, GF_QUERY_CRITERIA_STYLE, false, true},
      {"criteria row 0 without sort row", true, false, 0, 0, ownA, GF_QUERY_CRITERIA_STYLE, ownA,
       GF_QUERY_CRITERIA_STYLE, false, true},
      {"on the sort row", true, true, 0, 0, GF_QUERY_SORT_STYLE, GF_QUERY_SORT_STYLE, GF_QUERY_SORT_STYLE,
       GF_QUERY_SORT_OTHER_STYLE, true, true},
      {"painting the sort row from below", true, true, 1, 0, ownA, GF_QUERY_CRITERIA_STYLE, GF_QUERY_SORT_STYLE,
       GF_QUERY_SORT_OTHER_STYLE, false, true},
  };
  for (const Case& c : cases) {
    // Both flags are set or cleared for each case, since the cases share one report and would
    // otherwise inherit the mode before them.
    r->stateFlags = c.queryMode ? (r->stateFlags | STATE_QUERY_MODE) : (r->stateFlags & ~STATE_QUERY_MODE);
    r->modeFlags = c.sortRow ? (r->modeFlags | MODE_QUERY_SORT) : (r->modeFlags & ~MODE_QUERY_SORT);
    r->table->currentRow = c.currentRow;
    if (c.queryMode) {
      EXPECT_EQ(gfEditColumnStyle(r, a), c.styleA) << c.what;
      EXPECT_EQ(gfEditColumnStyle(r, b), c.styleB) << c.what;
    }
    EXPECT_EQ(gfEditSlotFlags(r, c.row, 1, a), c.slotA) << c.what;
    EXPECT_EQ(gfEditSlotFlags(r, c.row, 2, b), c.slotB) << c.what;
    // Column a expects true only when the cursor is on the sort row; column b expects it in all
    // five cases.
    EXPECT_EQ(gfEditUsesQueryEdit(r, a), c.queryEditA) << c.what;
    EXPECT_EQ(gfEditUsesQueryEdit(r, b), c.queryEditB) << c.what;
  }
  EXPECT_EQ(gfEditColumnStyle(r, nullptr), 0u);
  r->table->currentColumn = -1;  // without a current column: the column's own flags
  // Query mode and the sort row are still on from the last case, so the missing current column has
  // to outweigh both.
  EXPECT_EQ(gfEditSlotFlags(r, 0, 2, b), ownB);
}

TEST_F(CellHelpersTest, ConstantAttributeReplacesTheReferenceAndLeavesTheOldOne) {
  ReportObject* r = report(
      "gridform(units=1)\r\n"
      "detail(height=20)\r\n"
      "text(name=t band=detail x=\"10~t5 * 2\" y=\"0\" width=\"100\" height=\"20\" text=\"a\")\r\n");
  ASSERT_NE(r, nullptr);
  // The cast holds because the text is the only object in the band.
  auto* text = reinterpret_cast<TextObject*>(r->detail->firstObject);
  CompiledExpr* old = text->x;
  const auto* oldRoot = exprRootAs<IntegerRoot>(old);
  ASSERT_NE(oldRoot, nullptr);
  // The old attribute must have a tree, or the null tree expected of the new one would prove
  // nothing.
  ASSERT_NE(old->tree, nullptr);
  // A copy of the characters, because comparing the old text with itself later could not reveal a
  // change.
  const std::string oldText = old->text;
  ASSERT_TRUE(gfCtlNewConstAttr(r, &text->x, 42));
  ASSERT_NE(text->x, old);
  const auto* fresh = exprRootAs<IntegerRoot>(text->x);
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->defaultValue, 42);
  EXPECT_EQ(fresh->cached, 42);
  // The axis has to carry over from the replaced attribute; the number alone does not give it.
  EXPECT_EQ(fresh->axis, oldRoot->axis);
  EXPECT_EQ(text->x->tree, nullptr);
  EXPECT_STREQ(text->x->text, "42");
  EXPECT_EQ(old->text, oldText);  // the old attribute is untouched

  CompiledExpr* string = text->text;
  // The text attribute holds a string, so an integer constant is refused and the reference stays
  // as it was.
  EXPECT_FALSE(gfCtlNewConstAttr(r, &text->text, 1));
  EXPECT_EQ(text->text, string);
}

TEST_F(CellHelpersTest, RetrieveStatementOnlyForTablesRetrievedByAStatement) {
  ReportObject* r = report(kTwoColumns);
  ASSERT_NE(r, nullptr);
  char* text = reinterpret_cast<char*>(1);
  ASSERT_EQ(gfWinGetSqlSelect(r, &text), 0);
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(text, "select a, b from t");
  // The statement belongs to the caller, who returns it to the pool of the same report.
  shPoolFree(r->heap, text);
  EXPECT_EQ(gfWinGetSqlSelect(r, nullptr), -1);

  ReportObject* unbound = report(
      "table(column=(type=char(10) name=a dbname=\"t.a\") unbound=\"yes\")\r\n");
  ASSERT_NE(unbound, nullptr);
  // A start value other than null shows that the failing call itself clears the pointer; the value
  // is never dereferenced.
  text = reinterpret_cast<char*>(1);
  EXPECT_EQ(gfWinGetSqlSelect(unbound, &text), -1);
  EXPECT_EQ(text, nullptr);
}

TEST_F(CellHelpersTest, GettingANestedChildAddsNoRowToAReportWithoutRows) {
  ReportObject* r = report(
      "gridform(processing=5)\r\n"
      "detail(height=200)\r\n"
      "table(column=(type=long name=customer dbname=\"c.customer\"))\r\n"
      "report(band=detail name=orders x=\"0\" y=\"0\" width=\"600\" height=\"100\" dataobject=\"d_orders\")\r\n");
  ASSERT_NE(r, nullptr);
  ASSERT_EQ(r->table->primary.count, 0);
  // The name is lower-cased for the lookup, so this finds the nested report and gets as far as
  // asking for row 0. The unchanged count afterwards shows that no empty row was made.
  EXPECT_EQ(gfApiGetChild(r, "ORDERS"), 0);
  EXPECT_EQ(r->table->primary.count, 0);
  EXPECT_EQ(gfApiGetChild(r, "missing"), 0);
  EXPECT_EQ(gfApiGetChild(r, nullptr), 0);
}

TEST_F(CellHelpersTest, NestedChildIsTheInstanceOfParentRowZero) {
  ReportObject* r = report(
      "gridform(processing=5)\r\n"
      "detail(height=200)\r\n"
      "table(column=(type=long name=customer dbname=\"c.customer\"))\r\n"
      "report(band=detail name=orders x=\"0\" y=\"0\" width=\"600\" height=\"100\" dataobject=\"d_orders\")\r\n"
      "data(1, 2)\r\n");
  ASSERT_NE(r, nullptr);
  auto* nested = reinterpret_cast<NestedReportObject*>(r->detail->firstObject);
  ASSERT_EQ(nested->head.kind, KIND_REPORT);
  // A zeroed record is enough, because the getter reads only the child's processing and window.
  // The window number is just compared, not used as a real window.
  ReportObject child{};
  child.window = 0x2A;
  NestedRowState state{};
  state.child = &child;
  state.object = &nested->head;
  auto* list = static_cast<NestedChildList*>(
      shPoolAlloc(r->heap, sizeof(NestedChildList) + sizeof(NestedRowState*) * nested->number, r->allocTag));
  list->count = nested->number;
  // The getter takes a null entry to mean no instance, so entries of other objects must not hold
  // leftovers.
  for (int i = 0; i < list->count; ++i) list->states[i] = nullptr;
  list->states[nested->number - 1] = &state;
  ASSERT_NE(gfNestSetRowSlot(r, r->detail, 0, list), 0);

  EXPECT_EQ(gfApiGetChild(r, "orders"), 0x2A);
  child.processing = PROCESSING_COMPOSITE;  // a composite instance is not handed out
  EXPECT_EQ(gfApiGetChild(r, "orders"), 0);
  child.processing = PROCESSING_FREE_FORM;
  // The child is acceptable again at this point, so only the parent's processing can cause the 0.
  r->processing = PROCESSING_FREE_FORM;  // only a composite report has nested instances to hand out
  EXPECT_EQ(gfApiGetChild(r, "orders"), 0);
  r->processing = PROCESSING_COMPOSITE;
  EXPECT_EQ(r->table->primary.count, 2);
}

TEST_F(CellHelpersTest, RowAtYFollowsTheVisibleRows) {
  ReportObject* r = report(
      "gridform(units=1)\r\n"
      "header(height=30)\r\n"
      "detail(height=20)\r\n"
      "summary(height=25)\r\n"
      "table(column=(type=long name=n dbname=\"t.n\"))\r\n"
      "data(1, 2, 3, 4)\r\n");
  ASSERT_NE(r, nullptr);
  r->clientWidth = 400;
  r->clientHeight = 300;
  gfLayoutRecalc(r, 0);
  // These values are set after the layout run, so that it cannot replace them and the expected
  // rows rest on known numbers.
  r->detail->rect.top = 30;
  r->table->firstRowOnPage = 0;
  r->table->lastRowOnPage = 3;
  struct Case {
    int32_t y;
    int32_t row;
  };
  // Four rows of 20 below a top of 30 end at 110, and the summary of 25 ends at 135, the first y
  // to give -1. 300 equals the client height, so it lies below the client area and gives the last
  // visible row again.
  const Case cases[] = {
      {-4, 0},  {10, 0},  // above the client area, over the header
      {30, 0},  {49, 0},  {50, 1}, {109, 3},
      {110, 3}, {134, 3},  // the summary counts as the last row
      {135, -1}, {299, -1}, {300, 3},
  };
  for (const Case& c : cases) EXPECT_EQ(gfRowAtY(r, c.y), c.row) << "y " << c.y;

  r->scrollY = 40;  // two rows scrolled away
  r->table->firstRowOnPage = 2;
  // y 30 is now document position 40, the top of row 2; y 10 is over the header and gives the
  // first visible row, also 2.
  EXPECT_EQ(gfRowAtY(r, 30), 2);
  EXPECT_EQ(gfRowAtY(r, 10), 2);

  r->table->primary.count = 0;
  EXPECT_EQ(gfRowAtY(r, 40), -1);
  // Only the count was changed and the rows themselves are still there, so it is put back.
  r->table->primary.count = 4;
}

}  // namespace
