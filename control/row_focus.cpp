// Row and item focus notifications.
#include "control/row_focus.h"

#include "control/notify_parent.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/user/paint/paint.h"

// Fills the report's event slots before asking the host about an item move, while the current-row
// update below it writes straight to the table and sends no notification.
int32_t gfNotifyItemFocus(ReportObject* report, int32_t row, int32_t column) {
  report->eventArgs[0] = row + 1;
  report->eventArgs[1] = column;
  return gfNotifyParent(report, GFN_ITEMFOCUSCHANGING);
}

void gfRowChangeCurrent(ReportObject* report, int32_t row, int32_t previous) {
  if (report->table == nullptr) return;
  report->table->currentRow = row;
  // The null rectangle repaints the whole client area.
  if (row != previous && report->window != 0) InvalidateRect(report->window, nullptr, FALSE);
}
