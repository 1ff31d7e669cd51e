// Band places for a client size and the clip regions of the page bands.
#include "control/events/band_regions.h"

#include <algorithm>

#include "model/records/band_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/gdi/gdi.h"
#include "platform/user/paint/system_metrics.h"
#include "render/page_layout/page_layout.h"
#include "render/units.h"

namespace {

// Computes where each page band sits in the client area and builds the clip regions from those
// places. gfLayoutForClientSize stores the client size and the band rectangles, and
// gfWinMakeBandRegions reads both, so the layout has to run first and the regions have to be made
// again after it. Rectangles leave out the top print margin, which is added only when the regions
// are made.
constexpr int32_t kHorizontalLineStep = 10;

// Band rectangles hold 16-bit coordinates, so a place too far out is pinned to the limit instead
// of wrapping round to the other side.
int16_t clamp16(int64_t value) { return static_cast<int16_t>(std::clamp<int64_t>(value, -32767, 32767)); }

void place(BandRecord* band, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  if (band == nullptr) return;
  band->rect = Rect16{clamp16(left), clamp16(top), clamp16(right), clamp16(bottom)};
  band->topY = clamp16(top);
}

bool pageLayoutMode(const ReportObject* report) { return (report->stateFlags & STATE_PRINTING) != 0; }

// Every page band: the header levels, footer, detail band and layers.
template <typename Visit>
void forEachPageBand(ReportObject* report, Visit visit) {
  for (BandRecord* header = report->header; header != nullptr; header = header->next) visit(header);
  for (BandRecord* band : {report->footer, report->detail, report->background, report->foreground}) {
    if (band != nullptr) visit(band);
  }
}

// Clearing the handles after deletion lets this run again on the same band without deleting a
// region twice.
void freeRegions(BandRecord* band) {
  if (band->clipRegion != 0) DeleteObject(band->clipRegion);
  if (band->clipRegionRight != 0) DeleteObject(band->clipRegionRight);
  band->clipRegion = 0;
  band->clipRegionRight = 0;
}

// The detail heights a summary with objects takes, rounded up; 0 without
// such a summary or with a detail band of no height.
int32_t summaryDetailHeights(const ReportObject* report) {
  const BandRecord* summary = report->summary;
  const BandRecord* detail = report->detail;
  if (summary == nullptr || summary->firstObject == nullptr || detail == nullptr || detail->height == 0) return 0;
  // Adding height - 1 before dividing rounds up: a summary of 50 over a detail height of 20 gives
  // 69 / 20 = 3.
  return static_cast<int32_t>((int64_t{summary->height} + detail->height - 1) / detail->height);
}

}  // namespace

void gfLayoutForClientSize(ReportObject* report, int32_t clientSize) {
  const int32_t width = std::max<int16_t>(static_cast<int16_t>(clientSize & 0xFFFF), 0);
  // The cast keeps the sign of the high word. A clientSize of 0x00C80140 means a height of 200 and
  // a width of 320.
  const int32_t height = static_cast<int16_t>((clientSize >> 16) & 0xFFFF);
  report->clientWidth = static_cast<int16_t>(width);
  report->clientHeight = static_cast<int16_t>(height);
  report->hLineStep = kHorizontalLineStep;
  const int32_t left = pageLayoutMode(report) ? report->marginLeftPx : 0;

  int32_t running = 0;
  for (BandRecord* header = report->header; header != nullptr; header = header->next) {
    const int32_t bandHeight = gfUnitsToPixelsY(report, header->height);
    place(header, left, running, width, running + bandHeight);
    running += bandHeight + 1;
  }
  const int32_t footerHeight = report->footer != nullptr ? gfUnitsToPixelsY(report, report->footer->height) : 0;
  // The footer sits at the bottom but never above the end of the headers. With height 200, headers
  // ending at 52 and a footer of 25 its top is 175; with height 40 it is 52.
  const int32_t footerTop = std::max(height - footerHeight, running);
  place(report->footer, left, footerTop, width, footerTop + footerHeight);

  int32_t detailArea = height;
  // Headers and footer are each subtracted only if something is left over, so a positive height
  // never yields an empty detail area. In the example above, 200 - 52 - 25 leaves 123.
  if (height > running) detailArea -= running;
  if (detailArea > footerHeight) detailArea -= footerHeight;
  const int32_t rowHeight = report->detail != nullptr ? gfUnitsToPixelsY(report, report->detail->height) : 0;
  const bool fixedRows = report->groups == nullptr && (report->layout.flags & PAGEFLAG_OWN_HEIGHTS) == 0 &&
                         report->detail != nullptr && report->detail->heightAutosize == 0;
  // Whole rows fit only when all rows share one height, so groups, own row heights or an autosized
  // detail band skip this step. With rows of 20 pixels, 123 loses 3 and becomes 120.
  if (fixedRows && rowHeight > 0 && rowHeight < detailArea) detailArea -= detailArea % rowHeight;
  place(report->detail, left, running, width, running + detailArea);
  report->layout.detailHeightPerPage = detailArea;
  if (report->table != nullptr) report->table->summaryDetailHeights = summaryDetailHeights(report);
  place(report->background, left, 0, width, height);
  place(report->foreground, left, 0, width, height);
  // This comes last because it works from the detail space per page stored above.
  gfLayoutRecalc(report, 0);
}

void gfWinMakeBandRegions(ReportObject* report) {
  const int32_t yOffset = pageLayoutMode(report) ? report->marginTopPx : 0;
  forEachPageBand(report, [&](BandRecord* band) {
    freeRegions(band);
    const Rect16& rect = band->rect;
    const int32_t top = rect.top + yOffset - 1;
    const int32_t bottom = rect.bottom + yOffset;
    // A splitX of 0 means there is no split, and the left region then spans to the client width.
    const int32_t leftEnd = report->splitX != 0 ? report->splitX : report->clientWidth;
    band->clipRegion = CreateRectRgn(rect.left, top, leftEnd, bottom);
    if (report->splitX != 0) {
      // The right pane starts beyond the split bar, whose width is taken as five quarters of the
      // frame width. With a frame of 4 and a split at 100 it starts at 5 + 100 - 1 = 104.
      const int32_t rightStart = GetSystemMetrics(SM_CXFRAME) * 5 / 4 + report->splitX - 1;
      band->clipRegionRight = CreateRectRgn(rightStart, top, report->clientWidth, bottom);
    }
  });
}

void gfWinFreeBandRegions(ReportObject* report) { forEachPageBand(report, freeRegions); }
