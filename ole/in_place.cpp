// The in-place activation's least form: a control never holds an in-place
// active object yet.
#include "ole/in_place.h"

#include "control/edit_text/accept_text.h"
#include "model/records/report_object.h"
#include "platform/user/paint/paint.h"

bool ztoleClickOutsideInPlace(ReportObject*, POINT) { return false; }

int16_t ztoleDeactivateInPlace(HWND, int16_t, LPARAM) { return 0; }

void ztoleOpenColumnItem(ReportObject* report, ObjectRecord*, int32_t, int16_t) {
  if ((report->stateFlags & STATE_QUERY_MODE) != 0) return;
  if (gfAcceptText(report, nullptr) == 0) return;
  if (report->window != 0) UpdateWindow(report->window);
}
