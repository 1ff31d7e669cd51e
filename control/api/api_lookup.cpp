// The control record of a window, trusted only after its tag is checked,
// and the nested-member bracket around a window-handle call.
#include "control/api/api_lookup.h"

#include "composite/nested/nested_rows.h"
#include "control/api/api_codes.h"
#include "model/records/nested_link.h"
#include "model/records/report_object.h"
#include "platform/user/windows/window.h"

int gfApiRecordsFromHwnd(HWND window, ApiRecords* records) {
  if (window == 0 || !IsWindow(window)) return 0;
  auto* report = reinterpret_cast<ReportObject*>(GetWindowLong(window, 0));
  if (!gfModelIsReport(report)) return 0;
  records->report = report;
  records->table = report->table;
  return 1;
}

ReportObject* gfApiControlFromHwnd(HWND window) {
  ApiRecords records{};
  return gfApiRecordsFromHwnd(window, &records) != 0 ? records.report : nullptr;
}

bool gfApiIsNestedMember(const ReportObject* report) {
  return gfNestIsChild(report);
}

ApiCall::ApiCall(HWND window) : status_(GF_API_BAD_ARGUMENT) {
  if (gfApiRecordsFromHwnd(window, &records_) == 0) return;
  nested_ = gfApiIsNestedMember(records_.report);
  if (nested_) {
    if (gfNestEnterComposite(records_.report) != 0) return;
    entered_ = true;
    records_.table = records_.report->table;
  }
  status_ = 0;
}

ApiCall::~ApiCall() {
  if (entered_) gfLeaveNestedRow(records_.report);
}
