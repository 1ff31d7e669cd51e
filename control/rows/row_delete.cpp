// Row deletion and the repair of the current cell, the row tops and the
// view after it.
#include "control/rows/row_delete.h"

#include <algorithm>

#include "control/cursor/current_cell.h"
#include "control/helpers/message_readers.h"
#include "control/view/row_geometry.h"
#include "control/view/row_rects.h"
#include "control/view/scroll_bars.h"
#include "control/window/part_dispatch.h"
#include "data/groups/group_breaks.h"
#include "data/nested_rows_release.h"
#include "data/recalculation.h"
#include "data/retrieval.h"
#include "data/row_records.h"
#include "data/row_release.h"
#include "expr/dependencies/dependencies.h"
#include "model/records/band_record.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "model/util/nup_cells.h"
#include "platform/user/paint/paint.h"
#include "render/geometry/object_geometry.h"
#include "render/layout_recalc.h"

namespace {

struct Cell {
  int32_t row;
  int16_t tab;
};

constexpr Cell kNoCell{-1, -1};

// The row the current item lies on: the current row plus the current
// column's copy index.
int32_t currentItemRow(const TableRecord* table) {
  const ColumnObject* column = gfCtlCurrentColumn(table);
  return table->currentRow + (column != nullptr ? column->rowInDetail : 0);
}

// The current cell one real row earlier, as a displayed cell; false when
// there is none.
bool cellOneRowEarlier(const ReportObject* control, Cell* cell) {
  const TableRecord* table = control->table;
  int32_t realRow = 0;
  int16_t realColumn = 0;
  gfModelNupToRealCell(control, table->currentRow, table->currentColumn, &realRow, &realColumn);
  if (realRow < 1) return false;
  int32_t row = 0;
  int16_t tab = 0;
  if (gfModelRealToNupCell(control, realRow - 1, realColumn, &row, &tab) == 0) return false;
  *cell = Cell{row, tab};
  return true;
}

// The cell of the row before the current one in the same tab, none on the
// first row.
Cell fallbackCell(const TableRecord* table) {
  if (table->currentRow <= 0) return kNoCell;
  return Cell{table->currentRow - 1, table->currentColumn};
}

void makeCurrent(ReportObject* control, Cell cell) { gfSetCurrentCell(control, cell.row, cell.tab, 0); }

// Repairs the current cell for deleting `index` (0-based) of `count` rows.
// A cell that only holds once the row is gone is returned in `*after`
// (and true); any other repair happens at once.
bool repairCurrentCell(ReportObject* control, int32_t index, int32_t count, Cell* after) {
  const TableRecord* table = control->table;
  const int32_t itemRow = currentItemRow(table);
  Cell earlier{};
  if (count == 1) {
    makeCurrent(control, kNoCell);
  } else if (index == itemRow && index == count - 1) {
    makeCurrent(control, cellOneRowEarlier(control, &earlier) ? earlier : fallbackCell(table));
  } else if (index == itemRow) {
    *after = Cell{table->currentRow, table->currentColumn};
    return true;
  } else if (index < itemRow) {
    if (cellOneRowEarlier(control, &earlier)) {
      *after = earlier;
      return true;
    }
    makeCurrent(control, fallbackCell(table));
  }
  return false;
}

int32_t detailBottom(const ReportObject* control, int32_t top) {
  const int32_t bottom = control->detail != nullptr ? control->detail->rect.bottom : 0;
  return bottom > top ? bottom : control->clientHeight;
}

void invalidate(const ReportObject* control, int32_t top, int32_t bottom) {
  const RECT strip{0, top, control->clientWidth, bottom};
  InvalidateRect(control->window, &strip, TRUE);
}

// Repaints what moves: the whole control with groups, else from the
// deleted row (or the first visible one) down, unless the row lies below
// the view.
void invalidateFromRow(ReportObject* control, int32_t index) {
  const TableRecord* table = control->table;
  if (control->window == 0) return;
  if (control->groups != nullptr) {
    InvalidateRect(control->window, nullptr, TRUE);
    return;
  }
  if (table->lastRowOnPage < index) return;
  RECT row{};
  const int32_t evalRow = control->evalRow;
  const int16_t shown = gfRowObjectRect(control, &row, std::max(index, table->firstRowOnPage), nullptr, 0);
  control->evalRow = evalRow;
  if (shown == 0) return;
  invalidate(control, row.top - 1, detailBottom(control, row.top));
}

bool relaysOut(const ReportObject* control) {
  const bool autosizes = control->detail != nullptr && control->detail->heightAutosize != 0;
  const bool preview = (control->stateFlags & STATE_PRINT_PREVIEW) != 0;
  const int32_t rowsPerDetail = control->rowsPerDetail > 0 ? control->rowsPerDetail : 1;
  return control->groups != nullptr || autosizes || preview || rowsPerDetail != 1 || gfRowsVaryInHeight(control);
}

// Every row from `index` on moves up by `height` in this control's view.
void moveRowTopsUp(ReportObject* control, int32_t index, int32_t height) {
  const TableRecord* table = control->table;
  for (int32_t row = index; row < table->primary.count; ++row) {
    auto* view = const_cast<RowViewState*>(gfLayoutRowView(control, row));
    if (view != nullptr) view->top -= height;
  }
}

// Brings the scroll position back to rows that still exist: step 10 of the
// deletion. `above` tells whether the row lay above the view, `last`
// whether it was the last of several.
void settleScrolling(ReportObject* control, bool above, bool last, int32_t height) {
  const int32_t before = control->scrollY;
  gfVisibleRows(control);
  gfUpdateScrollBars(control);
  if (control->scrollY != before) {
    gfVisibleRows(control);
    if (control->window != 0) InvalidateRect(control->window, nullptr, TRUE);
  }
  gfInvalidateDependents(control, control->table->rowCountDependents, -1);
  gfInvalidateDependents(control, control->bandRowsDependents, -1);
  bool moved = false;
  if ((control->stateFlags & STATE_VSCROLL_BY_ROWS) != 0) {
    if (last) {
      control->scrollY = std::max(control->scrollY - height, 0);
      moved = true;
    }
  } else if (control->scrollY != 0 && (above || control->scrollY > control->scrollMaxY)) {
    control->scrollY = std::max(control->scrollY - control->vLineStep, 0);
    moved = true;
  }
  if (!moved) return;
  gfVisibleRows(control);
  if (control->window == 0) return;
  const int32_t top = control->detail != nullptr ? std::max(control->detail->rect.top - 1, 0) : 0;
  invalidate(control, top, detailBottom(control, top));
}

}  // namespace

int16_t gfDeleteRow(ReportObject* control, int32_t row) {
  TableRecord* table = control->table;
  if (table == nullptr) return -1;
  const int32_t count = table->primary.count;
  if (count == 0 || row < 0 || row > count) return -1;
  int32_t index = row - 1;
  if (row == 0) {
    if (table->currentCellColumnCount == 0) return -1;
    index = currentItemRow(table);
    if (index < 0 || index >= count) return -1;
  }
  // Only now does the delete go ahead: a text being accepted meanwhile
  // learns that the rows changed under it.
  ++control->dataGeneration;
  if ((control->modeFlags & MODE_NESTED_WITHOUT_WINDOW) == 0) tblFreeNestedRows(control);
  RowStatus* status = table->primary.rows[index]->status;
  if (status != nullptr) status->flags |= ROWFLAG_BEING_REMOVED;
  tblRefreshAfterDelete(control, index);
  Cell after{};
  const bool setAfter = repairCurrentCell(control, index, count, &after);
  const bool above = index < table->firstRowOnPage;
  const int32_t height = gfRowHeight(control, index);
  invalidateFromRow(control, index);
  tblDeleteRowToBuffer(control, index, 0);
  if (setAfter) {
    makeCurrent(control, after);
    gfWinRefreshEdit(control);
  }
  if (relaysOut(control)) {
    gfRecomputeGroups(control);
    gfLayoutRecalc(control, 0);
  } else {
    moveRowTopsUp(control, index, height);
  }
  settleScrolling(control, above, index == count - 1 && count > 1, height);
  if ((table->flags & TABLEFLAG_RETRIEVE_ASNEEDED) != 0) tblFetchMoreRows(control, 0);
  if (control->window != 0) UpdateWindow(control->window);
  if (table->currentRow >= table->primary.count) makeCurrent(control, kNoCell);
  return 1;
}
