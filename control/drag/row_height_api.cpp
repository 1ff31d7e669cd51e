// Row heights set through the window-handle API.
#include "control/drag/row_height_api.h"

#include <algorithm>

#include "control/api/api_lookup.h"
#include "control/cursor/current_cell.h"
#include "control/view/row_geometry.h"
#include "control/view/scroll_bars.h"
#include "control/window/catch_frames.h"
#include "data/row_buffers.h"
#include "data/row_records.h"
#include "model/records/band_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/user/paint/paint.h"
#include "render/page_layout/page_layout.h"
#include "render/units.h"

namespace {

// Gives a range of rows one height and brings the view up to date. The arguments are checked
// first, so a refused call writes nothing to the rows or the page flags. The height is then stored
// per row in units and pixels, and layout, visible rows and scroll bars follow. The current cell
// comes last, because that step may destroy the control.
constexpr int32_t kBadArgument = -5;
constexpr int32_t kUnwound = -1;

}  // namespace

int32_t gfApiSetRowHeight(HWND window, int32_t first, int32_t last, int32_t height) {
  ReportObject* report = gfApiControlFromHwnd(window);
  if (report == nullptr || report->detail == nullptr || report->detail->heightAutosize != 0) return kBadArgument;
  TableRecord* table = report->table;
  const int32_t rows = table != nullptr ? table->primary.count : 0;
  if (first < 1 || first > rows || last < 1 || last < first) return kBadArgument;
  // Clamped after the checks: of 10 rows, 3..100 becomes 3..10, but 11..12 was already refused for
  // its first row.
  last = std::min(last, rows);
  report->layout.flags |= PAGEFLAG_OWN_HEIGHTS;
  int32_t pixels = gfUnitsToPixelsY(report, height);
  if (pixels < 0) {
    // Recomputed from 0 pixels so that ownHeight and height agree.
    height = gfUnitsFromPixelsY(report, 0);
    pixels = 0;
  }
  for (int32_t row = first - 1; row < last; ++row) {
    RowViewState* view = tblOwnViewState(table, table->primary.rows[row]);
    if (view == nullptr) continue;
    view->viewFlags |= VIEWFLAG_OWN_HEIGHT;
    view->ownHeight = height;
    view->height = pixels;
  }
  gfLayoutRecalc(report, 0);
  gfVisibleRows(report);
  // Updating the scroll bars can change the page's first row, which would make the rows just
  // worked out stale.
  const int32_t firstVisible = table->firstRowOnPage;
  gfUpdateScrollBars(report);
  if (table->firstRowOnPage != firstVisible) gfVisibleRows(report);
  // Placing the current cell may tell the host, which may destroy the
  // control: that unwinds to here, never into the caller.
  const bool finished = gfCtlRunCaught(gfCtlCatchBuffer(report), [&] {
    gfSetCurrentCell(report, table->currentRow, table->currentColumn, 0);
    InvalidateRect(report->window, nullptr, FALSE);
    UpdateWindow(report->window);
  });
  // After an unwind `report` may be gone, so only the local result is read.
  return finished ? 0 : kUnwound;
}
