// The current cell's focus frame.
#include "control/edit/edit_focus.h"

#include <algorithm>

#include "control/edit/edit_current.h"
#include "control/edit/edit_font.h"
#include "control/edit/edit_slot.h"
#include "control/view/row_rects.h"
#include "format/edit_style/check_cells.h"
#include "model/records/object_record.h"
#include "model/records/processing_kinds.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/user/paint/paint.h"
#include "render/paint_helpers/line_helpers.h"

namespace {

// Finds where the current cell's focus frame lies, invalidates it and draws it. Check boxes and
// radio buttons are framed around their label, other cells around a rectangle made at least one
// font line high. Both entry points save the report's evaluation row before measuring and put it
// back afterwards, since the helpers work on the shared report. The invalidated strips and the
// drawn frame must cover the same pixels, or traces of an old frame stay on screen.
ColumnObject* columnAt(const ReportObject* report, int16_t tab) {
  const TableRecord* table = report->table;
  if (table == nullptr || table->displayColumns == nullptr || tab < 0 || tab >= table->displayColumnCount) {
    return nullptr;
  }
  return objectAs<ColumnObject>(table->displayColumns[tab]);
}

// Only ever moves the bottom down: a cell 12 pixels high with a 16-pixel font becomes 16, one 20
// high stays 20.
void atLeastFontHigh(ReportObject* report, ColumnObject* column, RECT* rect) {
  const int height = gfEditCellFont(report, column).height;
  rect->bottom = std::max<int>(rect->bottom, rect->top + height);
}

// The check box's or chosen radio button's label in the cell at `rect`;
// false when there is none.
bool labelRect(ReportObject* report, int32_t row, ColumnObject* column, RECT* rect) {
  if (gfEditStyleCode(column->editStyle) == EDITSTYLE_CHECKBOX) {
    return gfEditStyleCellRect(report, row, &column->head, rect) != 0;
  }
  return gfDrawRadioItemRect(report, row, &column->head, rect) != 0;
}

bool isCheckOrRadio(uint32_t flags) {
  const uint32_t code = gfEditStyleCode(flags);
  return code == EDITSTYLE_CHECKBOX || code == EDITSTYLE_RADIOBUTTONS;
}

// Whether the current cell's style draws a focus rectangle, and where.
bool focusRect(ReportObject* report, const CurrentEdit& current, RECT* rect) {
  const TableRecord* table = report->table;
  if (gfRowCellRect(report, rect, table->currentRow, table->currentColumn) == 0) return false;
  ColumnObject* column = current.column;
  // These styles need no focus-rectangle setting; having a label to frame is enough.
  if (isCheckOrRadio(current.flags)) return labelRect(report, table->currentRow, column, rect);
  const uint32_t code = gfEditStyleCode(current.flags);
  // The query edit gets a frame whatever the column's setting; otherwise the edit or edit-mask
  // record must ask for it.
  const bool asks = current.queryEdit ||
                    (code == EDITSTYLE_EDIT && column->edit != nullptr && column->edit->focusRectangle != 0) ||
                    (code == EDITSTYLE_EDITMASK && column->editMask != nullptr && column->editMask->focusRectangle != 0);
  if (!asks) return false;
  atLeastFontHigh(report, column, rect);
  return true;
}

}  // namespace

void gfEditInvalidateFocusFrame(ReportObject* report, int32_t row, int16_t tab) {
  ColumnObject* column = columnAt(report, tab);
  if (column == nullptr || report->window == 0) return;
  const int32_t savedRow = report->evalRow;
  RECT rect{};
  const bool shown = gfRowObjectRect(report, &rect, row, &column->head, 0) != 0;
  if (shown && isCheckOrRadio(column->editStyle)) {
    labelRect(report, row, column, &rect);
  } else if (shown) {
    atLeastFontHigh(report, column, &rect);
  }
  // Put back before the early return, so a cell that is not shown leaves the row unchanged too.
  report->evalRow = savedRow;
  if (!shown) return;
  // Four thin strips leave the cell's inside untouched. For a cell (10, 20, 50, 40) the top strip
  // is (9, 19, 52, 20) and the left one (9, 19, 10, 41); right and bottom edges are exclusive.
  const RECT strips[] = {
      {rect.left - 1, rect.top - 1, rect.right + 2, rect.top},
      {rect.left - 1, rect.bottom, rect.right + 2, rect.bottom + 1},
      {rect.left - 1, rect.top - 1, rect.left, rect.bottom + 1},
      {rect.right, rect.top - 1, rect.right + 1, rect.bottom + 1},
  };
  for (const RECT& strip : strips) InvalidateRect(report->window, &strip, TRUE);
}

void gfEditCellInRegion(ReportObject* report, HDC dc) {
  const TableRecord* table = report->table;
  if ((report->stateFlags & (STATE_PRINTING | STATE_PRINT_PREVIEW)) != 0 || table == nullptr) return;
  if (table->currentCellColumnCount == 0 || report->hasInputFocus == 0) return;
  if (report->processing == PROCESSING_GRID || report->processing == PROCESSING_CROSSTAB) return;
  const CurrentEdit current = gfEditCurrent(report);
  if (current.column == nullptr) return;
  const int32_t savedRow = report->evalRow;
  RECT rect{};
  const bool draws = focusRect(report, current, &rect);
  report->evalRow = savedRow;
  if (!draws) return;
  // One pixel outside the cell on each side, matching the invalidated strips: (10, 20, 50, 40)
  // grows to (9, 19, 51, 41).
  const RECT grown{rect.left - 1, rect.top - 1, rect.right + 1, rect.bottom + 1};
  gfDrawFocusRect(report, dc, &grown);
}
