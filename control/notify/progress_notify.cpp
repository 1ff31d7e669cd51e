// Progress notifications: the status text is kept in the control, so that
// the host may read it while it handles the notification.
#include "control/notify/progress_notify.h"

#include "control/notify/event_args.h"
#include "control/notify/notify_parent.h"
#include "model/records/report_object.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/text/res_message.h"

void gfLayoutNotifyProgress(ReportObject* report, UINT messageId) {
  if ((report->eventMask & GFMASK_PROGRESS) == 0) return;
  if (report->progressText != nullptr) shPoolFree(report->heap, report->progressText);
  report->progressText = shFormatResMessage(report->heap, report->allocTag, messageId);
  gfEventSetArgText(report, 1, report->progressText);
  gfNotifyParent(report, GFN_PROGRESS);
}
