// Print margins less the printer's unprintable border.
#include "render/print/page_metrics.h"

#include <algorithm>

#include "control/window/control_style.h"
#include "model/records/report_object.h"
#include "platform/gdi/gdi.h"
#include "render/units.h"

// Turns the report's print margins into pixels counted from the edge of the printable area. Zoom
// is set to 0 for the conversion and must be restored before returning. A negative right or bottom
// margin gives the size of the print area instead: with 2000 printable, left 100 and -1500, the
// right margin is 400.
void gfPrintPageMetrics(ReportObject* report, HDC hdc, int32_t printableHeight, int32_t printableWidth) {
  report->marginLeftPx = report->marginTopPx = report->marginRightPx = report->marginBottomPx = 0;
  if ((report->windowStyle & GFCS_NO_PRINT_MARGINS) != 0) return;
  const int16_t savedZoom = report->zoom;
  report->zoom = 0;

  const int32_t left = report->printMarginLeft != 0 ? gfUnitsToPixelsX(report, report->printMarginLeft) : 0;
  const int32_t top = report->printMarginTop != 0 ? gfUnitsToPixelsY(report, report->printMarginTop) : 0;
  int32_t right = 0;
  if (report->printMarginRight > 0) right = gfUnitsToPixelsX(report, report->printMarginRight);
  if (report->printMarginRight < 0)
    right = std::max(0, printableWidth - left - gfUnitsToPixelsX(report, -report->printMarginRight));
  int32_t bottom = 0;
  if (report->printMarginBottom > 0) bottom = gfUnitsToPixelsY(report, report->printMarginBottom);
  if (report->printMarginBottom < 0)
    bottom = std::max(0, printableHeight - top - gfUnitsToPixelsY(report, -report->printMarginBottom));

  POINT offset{0, 0};
  // A driver that cannot answer counts as having no unprintable border.
  if (Escape(hdc, GETPRINTINGOFFSET, 0, nullptr, &offset) <= 0) offset = {0, 0};
  POINT border{0, 0};
  POINT paper{0, 0};
  if (Escape(hdc, GETPHYSPAGESIZE, 0, nullptr, &paper) > 0) {
    // The far border is what remains of the paper: 2100 - 2000 - 40 = 60.
    border.x = std::max<int32_t>(0, paper.x - printableWidth - offset.x);
    border.y = std::max<int32_t>(0, paper.y - printableHeight - offset.y);
  }
  int32_t leftPx = std::max<int32_t>(0, left - offset.x);
  int32_t topPx = std::max<int32_t>(0, top - offset.y);
  int32_t rightPx = std::max<int32_t>(0, right - border.x);
  int32_t bottomPx = std::max<int32_t>(0, bottom - border.y);
  // Margins that would leave no pixel to print on are dropped as a pair.
  if (leftPx + rightPx >= printableWidth) leftPx = rightPx = 0;
  if (topPx + bottomPx >= printableHeight) topPx = bottomPx = 0;
  report->marginLeftPx = static_cast<int16_t>(leftPx);
  report->marginTopPx = static_cast<int16_t>(topPx);
  report->marginRightPx = static_cast<int16_t>(rightPx);
  report->marginBottomPx = static_cast<int16_t>(bottomPx);
  report->zoom = savedZoom;
}
