// The device and pane questions the paint steps share.
#include "render/paint/paint_state.h"

#include <algorithm>

#include "control/window/control_style.h"
#include "model/records/band_record.h"
#include "model/records/nested_link.h"
#include "model/records/report_object.h"
#include "platform/gdi/gdi.h"
#include "platform/user/paint/system_metrics.h"
#include "render/paint_context.h"

// Answers questions about the output device, the report's place and the area to repaint from state
// that the report and the context already hold, changing neither. A band's rectangle is first
// moved into window coordinates, and a rectangle in those coordinates can then be tested against
// the update region. The pane range gives the horizontal limits separately.
bool gfPaintForPrinter(const ReportObject* report) { return (report->stateFlags & STATE_PRINTING) != 0; }

bool gfPaintPreviewing(const ReportObject* report) { return (report->stateFlags & STATE_PRINT_PREVIEW) != 0; }

bool gfPaintToMetafile(const ReportObject* report) { return (report->layout.flags & PAGEFLAG_METAFILE) != 0; }

bool gfPaintNestedChild(const ReportObject* report) {
  return gfNestIsChild(report);
}

bool gfPaintChildInstance(const ReportObject* report) {
  return gfPaintNestedChild(report) || (report->windowStyle & GFCS_DROPDOWN_CHILD) != 0;
}

bool gfPaintAborted(const ReportObject* report) { return report->printAbort != 0; }

bool gfPaintMeetsUpdate(const ReportObject* report, const PaintContext* paintContext, const RECT& rect) {
  if (gfPaintToMetafile(report) || paintContext->updateRgn == 0) return true;
  return RectInRegion(paintContext->updateRgn, &rect) != FALSE;
}

RECT gfPaintBandWindowRect(const ReportObject* report, const BandRecord* band) {
  // The sum is done in 64 bits and clamped only at the end. With a margin of 50 and a scroll of
  // 200 the shift is -150, so a top of 1000 becomes 850 and a top of 40000 stops at 32767.
  const int64_t shift = int64_t{report->marginTopPx} - report->previewScrollY;
  auto clamp = [](int64_t value) { return static_cast<int>(std::clamp<int64_t>(value, -32767, 32767)); };
  return RECT{band->rect.left, clamp(band->rect.top + shift), band->rect.right, clamp(band->rect.bottom + shift)};
}

void gfPaintPaneRange(const ReportObject* report, const PaintContext* paintContext, int32_t* left,
                      int32_t* right) {
  // With a frame width of 4 and splitX 100 the right pane starts at 4 * 5 / 4 + 100 - 1 = 104,
  // while the left pane ends at 100.
  if (paintContext->rightPane == 1) {
    *left = GetSystemMetrics(SM_CXFRAME) * 5 / 4 + report->splitX - 1;
    *right = report->clientWidth;
    return;
  }
  *left = 0;
  *right = report->splitX != 0 ? report->splitX : report->clientWidth;
}
