// The button's notifications around an action that is not run yet.
#include "control/button_action_least.h"

#include "control/helpers/event_object_name.h"
#include "control/notify/event_args.h"
#include "control/notify/notify_parent.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"

namespace {

// Sends `code` about `button` with the event arguments `row + 1`, then
// `result` when `withResult`, then the button's name.
int32_t notifyButton(ReportObject* report, ObjectRecord* button, uint16_t code, bool withResult, int32_t result) {
  char* name = gfEventObjectName(report, button, 0);
  report->eventText = name;
  gfEventSetArg(report, 1, report->buttonEventRow + 1);
  int next = 2;
  if (withResult) gfEventSetArg(report, next++, result);
  gfEventSetArgText(report, next, name);
  return gfNotifyParent(report, code);
}

}  // namespace

int32_t gfButtonAction(ReportObject* report, ObjectRecord* button) {
  const auto* record = objectAs<ButtonObject>(button);
  if (record == nullptr || (record->flags & BUTTONFLAG_SUPPRESS_EVENTS) != 0) return 0;
  if (const int32_t cancel = notifyButton(report, button, GFN_BUTTONCLICKING, false, 0)) return cancel;
  return notifyButton(report, button, GFN_BUTTONCLICKED, true, 0);
}
