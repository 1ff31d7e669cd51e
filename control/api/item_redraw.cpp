// The repaint step the item setters share.
#include "control/api/item_redraw.h"

#include "control/edit_text/current_item.h"
#include "control/view/row_geometry.h"
#include "control/view/row_rects.h"
#include "control/view/scroll_bars.h"
#include "control/window/part_dispatch.h"
#include "data/sharing/data_sharing.h"
#include "expr/dependencies/dependencies.h"
#include "model/records/band_record.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/user/paint/paint.h"
#include "render/page_layout/page_layout.h"

namespace {

// With redraw off, a control that has graphs or OLE objects is still repainted.
bool repaints(const ReportObject* report) {
  return (report->stateFlags & STATE_REDRAW_OFF) == 0 || (report->stateFlags & STATE_HAS_GRAPHS) != 0 ||
         (report->modeFlags & MODE_HAS_OLE) != 0;
}

}  // namespace

void gfApiRedrawItem(ReportObject* report, int32_t row, int16_t column) {
  if ((report->controlFlags & CTLFLAG_HEADLESS) != 0) return;
  TableRecord* table = report->table;
  TableColumn& entry = table->columns[column];
  if (repaints(report)) {
    gfExprInvalidateObject(report, entry.object, row, 1);
    if (report->sparseObjectCount > 0) gfRowInvalidateWithNext(report, row);
  }
  // Not tied to repaints(): the in-place edit must take the new value even with redraw off, or it
  // would go on showing the old one.
  if (gfCurItemIs(report, row, column)) gfWinRefreshEdit(report);
  if (repaints(report)) {
    gfInvalidateDependents(report, entry.dependents, row);
    const bool detailAuto = report->detail != nullptr && report->detail->heightAutosize != 0;
    // A new value can change the row's height only when both the detail band and the column's
    // object size themselves. The layout is then recalculated first, as scroll bars and visible
    // rows depend on the row heights.
    if (detailAuto && entry.object != nullptr && (entry.object->flags & OBJFLAG_HEIGHT_AUTOSIZE) != 0) {
      gfLayoutRecalc(report, 0);
      gfUpdateScrollBars(report);
      gfVisibleRows(report);
    }
  }
  // Runs even when this control's redraw is off, since the other sharers may be visible. The owner
  // is the window this control borrows its rows from, or the control itself when it holds the
  // share list.
  if (table->owningWindow != 0 || table->shareList != nullptr) {
    const HWND owner = table->owningWindow != 0 ? table->owningWindow : report->window;
    gfShareNotifyChange(owner, report->window, row, column);
  }
}
