// Where the pointer is among the grid's columns: the heading hit test, the
// drop position of a moved column, the cell lookups and the scroll targets
// of whole-column horizontal scrolling.
#include <algorithm>

#include "control/window/control_style.h"
#include "data/row_records.h"
#include "model/records/band_record.h"
#include "model/records/nested_link.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "model/util/report_window.h"
#include "platform/user/input/input.h"
#include "platform/user/paint/system_metrics.h"
#include "render/band_lookup.h"
#include "render/geometry/object_geometry.h"
#include "render/grid/grid_column_table.h"
#include "render/grid/grid_interaction.h"
#include "render/grid/grid_lines.h"
#include "render/units.h"
#include "runtime/containers/list.h"

namespace {

// Translates pointer positions and scroll requests into column indexes, by walking the shown
// columns and comparing evaluated positions with the pointer or the scroll offset.
// gfGridHeaderHitTest records what a press would start in dragColumn, dropIndex and moveArmed, and
// gfGridDropIndex records the pane that gfGridDropLineX later reads, so the drop index has to be
// asked for before the line. gfGridHScroll picks a target column with one of three helpers and
// returns the distance to it. Column positions depend on evalRow, which some of these functions
// set and leave changed.
int16_t paneOf(const ReportObject* report, int32_t x) { return report->splitX != 0 && x > report->splitX ? 1 : 0; }

ObjectRecord* columnAt(const ReportObject* report, int16_t i) { return report->gridColumns->columns[i].column; }

int32_t windowLeft(ReportObject* report, int16_t pane, int16_t i) {
  return gfUnitsDocToWindowX(report, pane, gfGridColumnX(report, columnAt(report, i)), 1);
}

int32_t widthOf(ReportObject* report, int16_t i) { return gfGridColumnWidth(report, columnAt(report, i)); }

// The right and bottom edges are outside; callers that want the bottom pixel row pass bottom + 1.
bool inRect(int32_t x, int32_t y, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  return x >= left && x < right && y >= top && y < bottom;
}

// Loaded on first use and kept in the report. IDC_SIZEWE is a shared system cursor, so it needs no
// destroying.
HCURSOR dragCursor(ReportObject* report) {
  if (report->columnDragCursor == 0) report->columnDragCursor = LoadCursor(0, IDC_SIZEWE);
  return report->columnDragCursor;
}

// The x where pane `pane` starts in the window.
int32_t paneStart(const ReportObject* report, int16_t pane) {
  // With a frame of 4 the bar takes 4 * 5 / 4 = 5 pixels, so a split at 200 starts the second pane
  // at 205.
  return pane == 1 ? report->splitX + GetSystemMetrics(SM_CXFRAME) * 5 / 4 : 0;
}

int32_t paneWidth(const ReportObject* report, int16_t pane) {
  if (pane == 1) return report->clientWidth - paneStart(report, 1);
  return report->splitX != 0 ? report->splitX : report->clientWidth;
}

// The target of a line scroll, or -1 to scroll by delta.
int16_t lineTarget(ReportObject* report, int16_t code, int16_t pane) {
  const GridColumnTable* table = report->gridColumns;
  int16_t visible = -1;
  int32_t left = 0;
  int32_t right = 0;
  for (int16_t i = 0; i < table->shownCount; ++i) {
    left = windowLeft(report, pane, i) - paneStart(report, pane);
    right = left + widthOf(report, i);
    // Finds the first column that is at least partly in view: it starts inside the pane or
    // straddles its left edge. Columns without width never qualify.
    if ((right > left && left >= 0) || (left < 0 && right >= 0 && right > left)) {
      visible = i;
      break;
    }
  }
  if (visible < 0) return -1;
  if (code == 0) {
    // A column cut off at the left is first brought fully into view; only when it already starts
    // at the edge or beyond does the scroll go to the nearest earlier column that has a width.
    if (left < 0 || visible == 0) return visible;
    for (int16_t i = static_cast<int16_t>(visible - 1); i > 0; --i) {
      if (widthOf(report, i) > 0) return i;
    }
    return 0;
  }
  const int32_t paneRight = pane == 1 ? report->splitX : report->clientWidth;
  if (visible + 1 < table->shownCount && right + paneStart(report, pane) <= paneRight) {
    return static_cast<int16_t>(visible + 1);
  }
  return -1;
}

int16_t pageDownTarget(ReportObject* report, int32_t scroll, int32_t width) {
  const GridColumnTable* table = report->gridColumns;
  // The last column starting at or before the pane's right edge becomes the new left one, so a
  // column cut off there is shown from its start. With scroll 0, width 300 and columns at 0, 120
  // and 280, the target is the one at 280.
  const int32_t limit = scroll + width;
  int16_t at = 0;
  for (int16_t i = static_cast<int16_t>(table->shownCount - 1); i >= 0; --i) {
    if (gfGridColumnX(report, columnAt(report, i)) <= limit) {
      at = i;
      break;
    }
  }
  // From here on the target fills the pane or exceeds it, and choosing it again could leave the
  // view where it is.
  if (widthOf(report, at) < width) return at;
  if (at == table->shownCount - 1) return at;
  if (at == 0) return table->shownCount >= 2 ? 1 : 0;
  // With scroll 500 and a pane of 300, a column at 500 that is 400 wide is found again as the
  // target. Its neighbour starts before 500, so the next column is taken and the page moves on.
  const bool previousStartsBefore = gfGridColumnX(report, columnAt(report, static_cast<int16_t>(at - 1))) < scroll;
  return previousStartsBefore ? static_cast<int16_t>(at + 1) : at;
}

int16_t positionTarget(ReportObject* report, int16_t code, int32_t scroll, int32_t width, int32_t maximum,
                       int32_t delta) {
  const GridColumnTable* table = report->gridColumns;
  const int32_t p = scroll + delta;
  const auto lastShown = static_cast<int16_t>(table->shownCount - 1);
  // Both ends are settled first, so the loop deals only with positions strictly between 0 and the
  // maximum.
  if (p >= maximum) return lastShown;
  if (p <= 0) return 0;
  for (int16_t i = 0; i < table->shownCount; ++i) {
    const int32_t x = gfGridColumnX(report, columnAt(report, i));
    const int32_t w = widthOf(report, i);
    // For code 2, a column at least as wide as the pane that covers the position is the target
    // itself; otherwise the next column's start would be chosen and most of the wide one passed
    // over.
    if (code == 2 && x < p && x + w >= p && w >= width) return i;
    // Otherwise the position rounds up to the next column start: with columns at 0, 100 and 250,
    // position 120 gives the one at 250.
    if (x >= p) return i;
  }
  return lastShown;
}

}  // namespace

HCURSOR gfGridHeaderHitTest(ReportObject* report, POINT point) {
  GridColumnTable* table = report->gridColumns;
  if (table == nullptr || gfGridLinesShown(report) == 0) return 0;
  // During a drag the recorded column and mode must stay as the press left them, so nothing is
  // tested again.
  if (table->dragActive != 0) return table->moveArmed == 0 ? dragCursor(report) : 0;
  int32_t top = (report->stateFlags & STATE_PRINT_PREVIEW) != 0 ? report->marginTopPx - report->previewScrollY : 0;
  if (report->nestedLink != nullptr && report->nestedLink->parent != nullptr) top += report->nestedLink->y;
  const int32_t bottom = top + gfLayoutBandListHeight(report, report->header);
  if (point.y < top || point.y > bottom) {
    table->dragColumn = -1;
    return 0;
  }
  const int16_t pane = paneOf(report, point.x);
  table->moveArmed = 0;
  const int32_t f = GetSystemMetrics(SM_CXFRAME);
  for (int16_t i = 0; i < table->shownCount; ++i) {
    const int32_t left = windowLeft(report, pane, i);
    const int32_t right = left + widthOf(report, i);
    // The first column is tested even without width, so that its border can still be caught and
    // pulled open.
    if (right <= left && i != 0) continue;
    // The inside of a heading starts a move, the strip around its right border a resize. With left
    // 100, width 80 and a frame of 4, x from 104 to 175 moves and 176 to 183 resizes. A column no
    // wider than two frames has no inside at all.
    if (right - f > left + f && inRect(point.x, point.y, left + f, top, right - f, bottom + 1)) {
      if ((report->modeFlags & MODE_GRID_COLUMNMOVE) != 0) {
        table->dragColumn = table->dropIndex = i;
        table->moveArmed = 1;
      } else {
        table->dragColumn = -1;
      }
      return 0;
    }
    if (inRect(point.x, point.y, right - f, top, right + f, bottom + 1)) {
      int16_t column = i;
      // Right of the border the last of any zero-width columns that follow is taken, so that a
      // closed column can be opened again. With i = 2 and columns 3 and 4 closed, the search stops
      // at 5 and steps back to 4; if column 3 has a width, the result is 2.
      if (point.x >= right) {
        column = static_cast<int16_t>(i + 1);
        while (column < table->shownCount && widthOf(report, column) <= 0) ++column;
        --column;
      }
      table->dragColumn = column;
      return dragCursor(report);
    }
  }
  table->dragColumn = -1;
  return 0;
}

int16_t gfGridDropIndex(ReportObject* report, int32_t x) {
  GridColumnTable* table = report->gridColumns;
  // This is a side effect: a caller that still has a line to erase in the old pane must save
  // dropPane first.
  table->dropPane = paneOf(report, x);
  for (int16_t i = 0; i < table->shownCount; ++i) {
    const int32_t left = windowLeft(report, table->dropPane, i);
    const int32_t width = widthOf(report, i);
    const int32_t right = left + width;
    // The column's middle decides between the gap before and the gap after it. For column 1 at 100
    // with width 80, x = 139 gives 1 and x = 140 gives 2. An x past the last column gives
    // shownCount.
    if (right > left && right >= x) return x >= left + width / 2 ? static_cast<int16_t>(i + 1) : i;
  }
  return table->shownCount;
}

int32_t gfGridDropLineX(ReportObject* report, int16_t index) {
  const GridColumnTable* table = report->gridColumns;
  if (index < 1) return 0;
  // The line stands at the right edge of the column before the gap, so index 2 uses column 1;
  // index 0 has no such column and gets x 0.
  const auto column = static_cast<int16_t>(std::min(index, table->shownCount) - 1);
  return windowLeft(report, table->dropPane, column) + widthOf(report, column);
}

ObjectRecord* gfGridColumnAtPoint(ReportObject* report, int32_t row, int32_t x, int32_t y) {
  GridColumnTable* table = report->gridColumns;
  if (table == nullptr || report->table == nullptr || row < 0 || row >= report->table->primary.count) return nullptr;
  // In this state a 3 pixel border inside the cell does not count as part of it, and a point there
  // finds no column.
  const int32_t inset = (report->stateFlags & STATE_SELECTED_MOUSE) != 0 ? 3 : 0;
  const RowViewState* view = gfLayoutRowView(report, row);
  if (view == nullptr || report->detail == nullptr) return nullptr;
  const int32_t top = gfUnitsDocToWindowY(report, report->detail, view->top, 1) + inset;
  const int32_t bottom = top + view->height - 2 * inset;
  if (y < top || y > bottom) return nullptr;
  const int16_t pane = paneOf(report, x);
  for (int16_t i = 0; i < table->shownCount; ++i) {
    const int32_t left = windowLeft(report, pane, i);
    const int32_t width = widthOf(report, i);
    if (i != 0 && width <= 0) continue;
    if (x < left + inset || x > left + width - inset) continue;
    ObjectRecord* candidate = columnAt(report, i);
    // Until the control keeps a clicked object, a computed field is the
    // only cell a click selects outside a drop-down list.
    const bool dropDownList = (report->windowStyle & GFCS_DROPDOWN_CHILD) != 0;
    return dropDownList || candidate->kind == KIND_COMPUTE ? candidate : nullptr;
  }
  return nullptr;
}

void gfGridColumnsInRect(ReportObject* report, const RECT* rect, ShList** list, int32_t firstRow, int32_t lastRow) {
  const GridColumnTable* table = report->gridColumns;
  if (table == nullptr || firstRow == -1 || lastRow == -1) return;
  for (int16_t i = 0; i < table->shownCount; ++i) {
    const int32_t width = widthOf(report, i);
    if (i != 0 && width <= 0) continue;
    for (int32_t row = firstRow; row <= lastRow; ++row) {
      // Set for each row because a column's x may differ from row to row. The report keeps the
      // last row tested afterwards, so a caller that needs its own evalRow must restore it.
      report->evalRow = row;
      const RowViewState* view = gfLayoutRowView(report, row);
      if (view == nullptr) continue;
      const int32_t x = gfGridColumnX(report, columnAt(report, i));
      const RECT cell{x, view->top, x + width, view->top + view->height};
      if (gfModelRectsOverlap(&cell, rect) == 0) continue;
      // The list is created at the first hit, so a null list stays null when nothing overlaps; a
      // list passed in is appended to.
      if (*list == nullptr) *list = shListCreate(report->heap, report->allocTag);
      shListAppend(*list, columnAt(report, i));
      // One overlapping row is enough; without the break a column would be added once per row.
      break;
    }
  }
}

int32_t gfGridHScroll(ReportObject* report, int16_t code, int16_t pane, int32_t delta) {
  const GridColumnTable* table = report->gridColumns;
  // The helpers index columns up to shownCount - 1, so an empty table has to leave here.
  if (table == nullptr || table->shownCount == 0) return delta;
  if (report->table != nullptr) report->evalRow = std::max(report->table->firstRowOnPage, 0);
  const int32_t scroll = pane == 1 ? report->scrollX2 : report->scrollX;
  const int32_t width = paneWidth(report, pane);
  const int32_t maximum = pane == 1 ? report->scrollMaxX2 : report->scrollMaxX;
  int16_t target = -1;
  switch (code) {
    case 8: return 0;
    case 0:
    case 1: target = lineTarget(report, code, pane); break;
    case 3: target = pageDownTarget(report, scroll, width); break;
    default: target = positionTarget(report, code, scroll, width, maximum, delta); break;
  }
  if (target < 0) return delta;
  // Column 0 scrolls back to the very start, so that any space before the first column shows as
  // well. For other targets the result is relative: a column at 250 with scroll 100 gives 150.
  if (target == 0) return -scroll;
  return gfGridColumnX(report, columnAt(report, target)) - scroll;
}
