// The column painter: one data cell of a row, with its border, its edit
// style's way of showing the value, the selection of n-up rows, query mode
// and picture columns. Check boxes, radio buttons and shown drop-downs draw
// as their own cells; edit masks show their display text until their own drawing comes.
#include <string>

#include "data/row_records.h"
#include "expr/eval/attribute_eval.h"
#include "format/edit_style/check_cells.h"
#include "format/edit_style/drop_down_draw.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/user/input/input.h"
#include "platform/user/paint/system_metrics.h"
#include "render/gdi_cache/paint_select.h"
#include "render/geometry/borders.h"
#include "render/paint_context.h"
#include "render/painters/column_text.h"
#include "render/painters/drop_down_cell.h"
#include "render/painters/painter_pictures.h"
#include "render/painters/painter_shared.h"
#include "render/painters/painters.h"
#include "render/text/text_flags.h"
#include "render/view_calls.h"

namespace {

constexpr int kDisplayBufferSize = 1024;

uint32_t styleCode(const ColumnObject* column) { return column->editStyle & EDITSTYLE_CODE_MASK; }

bool isDropDown(uint32_t style) { return (style & (EDITSTYLE_DDLB | EDITSTYLE_DDGF)) != 0; }

// The use-as-border flag of a drop-down style.
bool usesAsBorder(uint32_t flags) {
  // The style is tested before the option bit because the bits are reused between styles:
  // 0x04000000 is use-as-border for a drop-down list, but the use-format option for an edit mask.
  const uint32_t style = flags & EDITSTYLE_CODE_MASK;
  if ((style & EDITSTYLE_DDLB) != 0) return (flags & EDITFLAG_DDLB_USEASBORDER) != 0;
  if ((style & EDITSTYLE_DDGF) != 0) return (flags & EDITFLAG_DDGF_USEASBORDER) != 0;
  return false;
}

bool scrollsHorizontally(uint32_t flags) {
  const uint32_t style = flags & EDITSTYLE_CODE_MASK;
  if ((style & EDITSTYLE_EDIT) != 0) return (flags & EDITFLAG_EDIT_AUTOHSCROLL) != 0;
  if ((style & EDITSTYLE_DDLB) != 0) return (flags & EDITFLAG_DDLB_AUTOHSCROLL) != 0;
  if ((style & EDITSTYLE_DDGF) != 0) return (flags & EDITFLAG_DDGF_AUTOHSCROLL) != 0;
  return false;
}

// True when `column` is the column of the control's current cell, whose
// edit slot is then the one in use.
bool isCurrentColumn(const ReportObject* report, const ColumnObject* column) {
  const TableRecord* table = report->table;
  // No current column, or an index outside the displayed columns, counts as "not this one", so the
  // array is never read out of range.
  if (table == nullptr || table->currentColumn < 0 || table->currentColumn >= table->displayColumnCount) return false;
  return table->displayColumns[table->currentColumn] == &column->head;
}

// Whether this cell shows as a drop-down cell: the current cell of a
// control that has the keyboard (in the control or in its edit), or any
// cell of a use-as-border column.
bool dropDownCellShown(ReportObject* report, ColumnObject* column, uint32_t flags, int32_t row) {
  DropDownCellState state{};
  state.useAsBorder = usesAsBorder(flags);
  state.preview = (report->stateFlags & STATE_PRINT_PREVIEW) != 0;
  state.currentSlot = isCurrentColumn(report, column);
  // The table's current row is compared with the row the detail starts at, not the cell's own row:
  // a cell for row 8 with rowInDetail 2 belongs to the detail of row 6 and matches when currentRow
  // is 6.
  state.currentRow = report->table != nullptr && row - column->rowInDetail == report->table->currentRow;
  state.focused = report->hasInputFocus != 0;
  // No row is passed here; gfPaintColumnObject has already set evalRow to the cell's own row, so
  // protect can differ from row to row.
  state.protectedColumn = gfEvalInteger(report, column->protect) != 0;
  state.tabSequence = column->tabSequence;
  return gfPaintDropDownCellActive(state);
}

// Gives the kind that gfPaintColumnDisplayText switches on: one of the two special kinds, or else
// the column's data type. An edit-mask column without a mask string falls through to its data
// type. The caller must have checked the table and the column id, as neither is tested here.
int16_t valueKindOf(const ReportObject* report, const ColumnObject* column, uint32_t flags) {
  const uint32_t style = flags & EDITSTYLE_CODE_MASK;
  if (isDropDown(style)) return VALUEKIND_CODE_TABLE;
  if ((style & EDITSTYLE_EDIT) != 0 && (flags & EDITFLAG_EDIT_CODETABLE) != 0) return VALUEKIND_CODE_TABLE;
  if ((style & EDITSTYLE_EDITMASK) != 0 && column->editMask != nullptr && column->editMask->mask != nullptr) {
    return VALUEKIND_EDIT_MASK;
  }
  return report->table->columns[column->columnId].type;
}

// The code-table and edit-mask kinds are not numbers here even when the column's data is numeric,
// so their texts are never passed to gfPaintFitNumberText.
bool isNumberKind(int16_t kind) {
  switch (kind) {
    case DATATYPE_NUMBER:
    case DATATYPE_DECIMAL:
    case DATATYPE_REAL:
    case DATATYPE_LONG:
    case DATATYPE_ULONG: return true;
    default: return false;
  }
}

}  // namespace

void gfPaintColumnPicture(ReportObject* report, PaintContext* pc, int32_t row, ObjectRecord* object,
                          const char* fileName) {
  auto* column = objectAs<ColumnObject>(object);
  if (column == nullptr) return;
  // `row` is the cell's own row, so rowInDetail is taken off again to get the band's row: row 7
  // with rowInDetail 1 lies in the band of row 6.
  const RECT rect = gfPaintObjectRect(report, pc, object, {column->x, column->y, column->width, column->height},
                                      row - column->rowInDetail, row, false);
  if (!gfPaintRectNeedsPaint(pc, &rect)) return;
  gfPaintPictureOnce(report, pc, fileName, &rect);
}

void gfPaintColumnObject(ReportObject* report, PaintContext* pc, ObjectRecord* object) {
  auto* column = objectAs<ColumnObject>(object);
  const TableRecord* table = report->table;
  // Column ids start at 1 and must stay below slotCount; the lookups in the table's columns
  // further down rely on this test.
  if (column == nullptr || table == nullptr || column->columnId < 1 || column->columnId >= table->slotCount) return;
  const int32_t bandRow = report->evalRow;
  const int32_t row = bandRow + column->rowInDetail;
  // The last detail of an n-up report can have cells without a row: with 8 rows and three to a
  // detail, the detail from row 6 fills the cells for rows 6 and 7, and the cell for row 8 stops
  // here.
  if (row < 0 || row >= table->primary.count) return;
  // Set up before evalRow is changed, so that the band's row comes back at whichever return is
  // taken and the next object starts from it. Until then the attributes are evaluated for the
  // cell's own row.
  PaintRestore<int32_t> keepRow(report->evalRow);
  report->evalRow = row;

  const bool definition = (report->stateFlags & STATE_SHOW_DEFINITION) != 0;
  const bool query = (report->stateFlags & STATE_QUERY_MODE) != 0;
  const bool querySort = query && (report->modeFlags & MODE_QUERY_SORT) != 0;
  const bool rightToLeft = (object->flags & OBJFLAG_RIGHTTOLEFT) != 0;
  RECT rect = gfPaintObjectRect(report, pc, object, {column->x, column->y, column->width, column->height}, bandRow,
                                row, !definition);
  const int16_t border = static_cast<int16_t>(gfEvalInteger(report, column->border));
  const uint32_t flags = column->editStyle;
  const uint32_t style = styleCode(column);
  // A use-as-border column is tested with the box border's extent, whatever its border attribute
  // says; gfDrawBorder below still gets the column's own border.
  if (!gfPaintBorderedNeedsPaint(report, pc, usesAsBorder(flags) ? static_cast<int16_t>(BORDER_BOX) : border, &rect)) return;

  gfPaintSelectFont(report, column->font, pc, 0);
  gfDrawBorder(report, pc, object, &rect, border, nullptr);
  // The definition shows names and query mode shows criteria, so check boxes and radio buttons are
  // drawn as controls in neither; they go on to the text path. The font and border are already
  // done for all the paths.
  if (!definition && !query && style == EDITSTYLE_CHECKBOX) {
    gfEditStyleDrawCheckbox(report, pc, row, object, &rect);
    return;
  }
  if (!definition && !query && style == EDITSTYLE_RADIOBUTTONS) {
    gfDrawRadioButtons(report, pc, row, object, &rect);
    return;
  }
  // A drop-down column that is not shown as a drop-down cell goes on and is painted as plain text,
  // taken from its code table.
  if (isDropDown(style) && dropDownCellShown(report, column, flags, row)) {
    gfEditStyleDrawText(report, pc, row, object, &rect);
    return;
  }
  uint32_t drawFlags = DT_NOPREFIX;
  // A column whose edit scrolls sideways gets no word break, so a long value is not wrapped in the
  // cell; right-to-left objects ask for word break in either case.
  if (!scrollsHorizontally(flags) || rightToLeft) drawFlags |= DT_WORDBREAK;

  // The context's display buffer has no size the painter can know, so the
  // text is made in a buffer of known size.
  char text[kDisplayBufferSize];
  const COLORREF formatColour =
      gfPaintColumnDisplayText(report, object, row, valueKindOf(report, column, flags), text, kDisplayBufferSize);

  const bool highlighted = gfPaintRowHighlighted(report, object, row);
  // With several rows to a detail, a selected row is marked cell by cell through an opaque
  // highlight background, since the band as a whole holds other rows too.
  if (report->rowsPerDetail > 1 && gfPaintRowSelected(report, row)) {
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    SetBkMode(pc->hdc, OPAQUE);
    SetBkColor(pc->hdc, highlight);
    // The context's record of the background is set together with the DC, because this branch does
    // not go through gfPaintSetBackground.
    pc->bkMode = 0;
    pc->bkColor = static_cast<int32_t>(highlight);
    // A format colour of 0 means that the format names none; only then is the column's color
    // attribute evaluated.
    const uint32_t colour = formatColour != 0 ? formatColour : static_cast<uint32_t>(gfEvalInteger(report, column->color));
    gfPaintSetTextColor(report, highlighted ? gfPaintSystemColour(COLOR_HIGHLIGHTTEXT) : colour, pc);
  } else {
    gfPaintSetBackground(report, &column->background, pc);
    const uint32_t colour = formatColour != 0 ? formatColour : static_cast<uint32_t>(gfEvalInteger(report, column->color));
    gfPaintApplyTextColour(report, pc, highlighted, colour);
  }
  renderCellCalls().selectionColors(report, pc, object);

  int32_t alignment = gfEvalInteger(report, column->alignment);
  // In query sort mode a first-row text that starts with a parenthesis is shown as one blank. Only
  // the local buffer changes; the stored value stays as it is.
  if (querySort && row == 0 && text[0] == '(') {
    text[0] = ' ';
    text[1] = '\0';
    alignment = 0;
  }
  if (definition) alignment = 0;
  // The overrides run in this order so that the last one wins: a right-to-left object gets
  // alignment 1 even while the definition is shown.
  if (rightToLeft) alignment = 1;
  drawFlags |= gfPaintAlignmentFlags(alignment) | gfPaintLineRuleFlags(report, pc, &rect);
  if (definition) drawFlags |= DT_SINGLELINE;

  if ((column->flagsC & COLFLAG_BITMAP) != 0) {
    // For a picture column the display text is the file name, so it has already been through the
    // column's format or code table. The colours and flags set above play no part in the picture.
    gfPaintColumnPicture(report, pc, row, object, text);
    return;
  }
  const bool justified = (drawFlags & GFDT_JUSTIFY) != 0;
  const bool wrapped =
      !definition && !rightToLeft && (justified || (object->flags & OBJFLAG_HEIGHT_AUTOSIZE) != 0);
  // Declared outside the call below because the text that gfPaintFitNumberText returns may lie in
  // this string, which must live until the output is done.
  std::string fill;
  const bool number = !definition && !query && isNumberKind(valueKindOf(report, column, flags));
  gfPaintOutputText(report, pc, number ? gfPaintFitNumberText(pc, text, rect, &fill) : text, &rect, drawFlags,
                    {wrapped, rightToLeft});
}
