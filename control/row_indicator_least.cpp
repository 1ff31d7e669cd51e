// The row indicator's settings.
#include "control/row_indicator_least.h"

#include "composite/nested/nested_link.h"
#include "model/records/report_object.h"

// Splits one kind argument into a type and a bitmap: 2 gives type 2 without a bitmap, while a
// handle of 5000 gives type 3 and keeps 5000.
int32_t gfWinSetRowIndicator(ReportObject* report, WPARAM kind, LPARAM offset) {
  if (report->nestedLink != nullptr && report->nestedLink->parent != nullptr) return -5;
  report->indicatorType = static_cast<int16_t>(kind > 2 ? 3 : kind);
  report->indicatorBitmap = kind > 2 ? static_cast<HBITMAP>(kind) : 0;
  // Unpacked as it stands, -1 would give -1 for both x and y.
  if (offset == -1) offset = 0;
  report->indicatorX = static_cast<int16_t>(LOWORD(offset));
  report->indicatorY = static_cast<int16_t>(HIWORD(offset));
  return 1;
}
