// The tag check that guards every record reached through a window or handle.
#include "model/records/report_object.h"

#include <cstring>

bool gfModelIsReport(const ReportObject* report) {
  return report != nullptr && std::memcmp(report->tag, REPORT_TAG, sizeof REPORT_TAG) == 0;
}
