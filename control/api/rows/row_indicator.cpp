// Choosing the current-row indicator and keeping its picture.
#include "control/api/rows/row_indicator.h"

#include "control/api/api_codes.h"
#include "control/api/api_lookup.h"
#include "control/helpers/control_resources.h"
#include "model/records/report_object.h"
#include "model/util/color_values.h"
#include "platform/gdi/gdi.h"
#include "platform/user/paint/paint.h"
#include "runtime/ui/dib_colors.h"

namespace {

// The colour-table entry of the library's picture that takes the control's
// background colour.
constexpr int kBackgroundEntry = 13;

// Gives the loaded picture the background colour the report has at this moment. A failed load
// answers 0 and skips the recolouring.
HBITMAP libraryPicture(ReportObject* report) {
  HBITMAP picture = gfCtlLoadLibraryBitmap(GF_BITMAP_ROW_INDICATOR);
  if (picture != 0) {
    shDibReplaceColor(report->heap, report->allocTag, picture, kBackgroundEntry, gfModelColorToRGB(report->color));
  }
  return picture;
}

}  // namespace

int16_t gfWinSetRowIndicator(ReportObject* report, int32_t offset, uint16_t kind) {
  if (gfApiIsNestedMember(report)) return GF_API_BAD_ARGUMENT;
  // This has to run before the type is overwritten, because the old type tells whose bitmap it is:
  // the library's picture is deleted, while a bitmap of the host is left to the host.
  if (report->indicatorType == GF_INDICATOR_LIBRARY_BITMAP && report->indicatorBitmap != 0) {
    DeleteObject(report->indicatorBitmap);
  }
  report->indicatorType = static_cast<int16_t>(kind);
  // Without this, -1 would split into x -1 and y -1.
  if (offset == -1) offset = 0;
  // An offset of 0x00050003 gives x 3 and y 5; the words are stored signed, so 0xFFFE means -2.
  report->indicatorX = static_cast<int16_t>(LOWORD(static_cast<DWORD>(offset)));
  report->indicatorY = static_cast<int16_t>(HIWORD(static_cast<DWORD>(offset)));
  switch (kind) {
    case GF_INDICATOR_NONE:
    case GF_INDICATOR_FOCUS_FRAME: report->indicatorBitmap = 0; break;
    case GF_INDICATOR_LIBRARY_BITMAP: report->indicatorBitmap = libraryPicture(report); break;
    default: report->indicatorBitmap = static_cast<HBITMAP>(kind); break;
  }
  BITMAP size{};
  // No bitmap, or a handle GetObject cannot describe, leaves width and height at 0.
  if (report->indicatorBitmap == 0 || GetObject(report->indicatorBitmap, sizeof size, &size) == 0) size = BITMAP{};
  report->indicatorWidth = static_cast<int16_t>(size.bmWidth);
  report->indicatorHeight = static_cast<int16_t>(size.bmHeight);
  if (report->window != 0) InvalidateRect(report->window, nullptr, TRUE);
  return 1;
}
