// Appending and inserting new rows.
#include "data/insert/row_insert.h"

#include "composite/ddgf_children.h"
#include "control/cursor/current_cell.h"
#include "control/cursor/edit_move.h"
#include "control/edit_text/accept_text.h"
#include "control/events/edit_glue.h"
#include "control/helpers/message_readers.h"
#include "control/notify/notify_parent.h"
#include "control/notify/row_focus.h"
#include "control/view/row_geometry.h"
#include "control/view/scroll_bars.h"
#include "data/groups/group_breaks.h"
#include "data/insert/initial_values.h"
#include "data/nested_rows_release.h"
#include "data/recalculation.h"
#include "data/row_buffers.h"
#include "data/row_values.h"
#include "model/records/band_record.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "ole/column_items.h"
#include "platform/user/paint/paint.h"
#include "render/layout_recalc.h"
#include "render/page_layout/page_layout.h"
#include "render/units.h"

namespace {

int32_t detailHeightPixels(const ReportObject* report) {
  return report->detail != nullptr ? gfUnitsToPixelsY(report, report->detail->height) : 0;
}

bool isNestedChild(const ReportObject* report) { return report->nestedLink != nullptr; }

// Moves the new last row into slot `slot`: the rows from there move down one
// slot and one detail height, the new row takes the top the old one had.
void moveNewRowTo(ReportObject* report, int32_t slot, int32_t height) {
  TableRecord* table = report->table;
  RowRecord** rows = table->primary.rows;
  const int32_t last = table->primary.count - 1;
  RowRecord* inserted = rows[last];
  RowViewState* insertedState = tblOwnViewState(table, inserted);
  RowViewState* displaced = tblOwnViewState(table, rows[slot]);
  const int32_t top = displaced != nullptr ? displaced->top : 0;
  for (int32_t row = last; row > slot; --row) {
    rows[row] = rows[row - 1];
    if (RowViewState* state = tblOwnViewState(table, rows[row])) state->top += height;
  }
  rows[slot] = inserted;
  if (insertedState != nullptr) insertedState->top = top;
}

// With rows side by side, a row inserted at or before the current item
// shifts the items of its line by one copy: the edit goes to the first row of
// the new row's line, at the column after the current one (the first after
// the last).
void moveEditAcrossLine(ReportObject* report, int32_t slot, int32_t perLine) {
  TableRecord* table = report->table;
  if (perLine <= 1 || table->primary.count <= 1 || table->currentColumn < 0) return;
  const ColumnObject* column = gfCtlCurrentColumn(table);
  if (column == nullptr || table->currentRow + column->rowInDetail < slot) return;
  gfEditAcceptPending(report);
  const int16_t next = table->currentColumn + 1 < table->displayColumnCount ? table->currentColumn + 1 : 0;
  gfEditMoveToCell(report, perLine * (slot / perLine), next);
}

}  // namespace

void tblAppendRow(ReportObject* report) {
  TableRecord* table = report->table;
  const int32_t row = table->primary.count;
  const int32_t top = tblRowTopAfterPrevious(report, table->primary.rows, row, table->viewIndex,
                                             row > 0 ? detailHeightPixels(report) : 0);
  for (int16_t column = 1; column < table->slotCount; ++column) {
    if (table->columns[column].computeText != nullptr) continue;
    tblStoreValue(report, row, column, tblInitialValue(report, column));
  }
  if (table->primary.count == row) {
    // Every column is computed: the row is made by storing a NULL.
    if (table->slotCount < 2) return;
    tblStoreValue(report, row, 1, nullptr);
  }
  RowRecord* record = table->primary.rows[row];
  record->status->flags |= ROWFLAG_NEW;
  if (RowViewState* state = tblOwnViewState(table, record)) state->top = top;
}

int32_t gfInsertRow(ReportObject* report, int32_t position) {
  TableRecord* table = report->table;
  if (table == nullptr) return -1;
  if ((report->modeFlags & MODE_HAS_NESTED) != 0 && !isNestedChild(report)) tblFreeNestedRows(report);
  const int32_t previousRow = table->currentRow;
  if (position != 0) ++report->dataGeneration;
  const int32_t height = detailHeightPixels(report);
  gfAcceptText(report, nullptr);
  tblAppendRow(report);
  const int32_t count = table->primary.count;
  int32_t slot = count - 1;
  if (position > 0 && position <= count && count > 1) {
    slot = position - 1;
    moveNewRowTo(report, slot, height);
  }
  tblRefreshAfterInsert(report, slot);
  if (report->groups != nullptr) gfRecomputeGroups(report);
  if (table->blobColumnCount > 0) ztoleRenumberColumnItems(report, 0);
  bool currentMoved = false;
  if (table->currentColumn >= 0 && table->currentCellColumnCount != 0 && table->currentRow >= slot && count > 1) {
    const bool asked = (report->eventMaskB & GFMASKB_ROWFOCUSCHANGING) != 0;
    if (!asked || gfNotifyItemFocus(report, table->currentRow, table->currentRow + 1) == 0) {
      ++table->currentRow;
      currentMoved = true;
    }
  }
  // Rows of their own heights and rows side by side do not simply move down
  // by one detail height: they are laid out again.
  const int32_t perLine = gfRowsPerLine(report);
  if ((gfLayoutRowsVaryInHeight(report) || perLine > 1) && !isNestedChild(report)) gfLayoutRecalc(report, 0);
  gfVisibleRows(report);
  gfUpdateScrollBars(report);
  if (report->window != 0) InvalidateRect(report->window, nullptr, TRUE);
  // The edit stands elsewhere now: its next placement is made anew.
  report->lastEditRect = RECT{-1, -1, -1, -1};
  if (count == 1) {
    gfDdgfRetrieveChildren(report, nullptr);
    gfRowChangeCurrent(report, table->currentRow, previousRow);
    gfSetCurrentCell(report, 0, 0, 0);
  } else if (currentMoved) {
    gfRowChangeCurrent(report, table->currentRow, previousRow);
  }
  moveEditAcrossLine(report, slot, perLine);
  if (report->window != 0) UpdateWindow(report->window);
  return slot + 1;
}
