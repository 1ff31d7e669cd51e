// The pointer's place told to the host.
#include "control/input/mouse_notify.h"

#include "control/input/input_state.h"
#include "control/notify/event_args.h"
#include "control/notify/notify_parent.h"
#include "control/view/row_hit_tests.h"
#include "model/records/report_object.h"

// Tells the host where the pointer is. The hit test comes first because argument 3 is the
// clickedRow it leaves, and the reply is kept while the hits are cleared.
int32_t gfWinMouseNotify(ReportObject* report, uint16_t code, int x, int y) {
  gfRowClickedAt(report, x, y);
  gfEventSetArg(report, 1, x);
  gfEventSetArg(report, 2, y);
  gfEventSetArg(report, 3, report->clickedRow);
  const int32_t reply = gfNotifyParent(report, code);
  gfInputClearHits(report);
  return reply;
}
