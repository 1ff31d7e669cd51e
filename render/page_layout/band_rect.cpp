// Where the page bands stand on a previewed page: each band's rectangle in
// preview pixels and its clip regions for the left and right panes.
#include <algorithm>

#include "model/records/band_record.h"
#include "model/records/report_object.h"
#include "platform/gdi/gdi.h"
#include "platform/user/paint/system_metrics.h"
#include "render/band_lookup.h"
#include "render/page_layout/page_layout.h"
#include "render/units.h"

namespace {

// Rect16 edges are 16 bits wide, so far values stick at the limit instead of wrapping: 40000
// becomes 32767, not -25536.
int16_t clamp16(int64_t value) { return static_cast<int16_t>(std::clamp<int64_t>(value, -32767, 32767)); }

// The slot owns its region, so the old handle is deleted before it is overwritten; passing 0 just
// empties the slot.
void replaceRegion(HRGN* slot, HRGN region) {
  if (*slot != 0) DeleteObject(*slot);
  *slot = region;
}

}  // namespace

void gfLayoutBandRect(ReportObject* report, int kind, BandRecord* band) {
  if (band == nullptr) return;
  // Tops and bottoms count from below the top margin. With page height 1000, margins of 50, a
  // footer of 40 and headers totalling 100, pageBottom is 900, footerTop 860, and the detail band
  // runs from 100 to 860.
  const int32_t pageBottom = report->pageHeightPx - report->marginBottomPx - report->marginTopPx;
  const int32_t footerTop =
      pageBottom - (report->footer != nullptr ? gfUnitsToPixelsY(report, report->footer->height) : 0);
  int32_t top = 0;
  int32_t bottom = 0;
  switch (kind) {
    case BANDKIND_HEADER:
      top = gfLayoutBandsHeightBefore(report, report->header, band);
      bottom = top + gfUnitsToPixelsY(report, band->height);
      break;
    case BANDKIND_FOOTER:
      top = footerTop;
      bottom = pageBottom;
      break;
    case BANDKIND_DETAIL:
      top = gfLayoutBandListHeight(report, report->header);
      bottom = footerTop;
      break;
    default:
      bottom = report->pageHeightPx - report->marginBottomPx;
      break;
  }
  const int32_t left = report->marginLeftPx - report->scrollX + (kind == BANDKIND_HEADER ? 1 : 0);
  band->rect = Rect16{clamp16(left), clamp16(top), report->clientWidth, clamp16(bottom)};
  band->topY = clamp16(top);

  // The regions are in window position, so scroll and top margin enter here but not in band->rect.
  // Sums are 64-bit, so they cannot overflow before clamp16 narrows them.
  const int64_t shownTop = int64_t{top} - report->previewScrollY + report->marginTopPx;
  const int64_t shownBottom = int64_t{bottom} - report->previewScrollY + report->marginTopPx;
  const int64_t pageRight =
      std::min<int64_t>(report->clientWidth, int64_t{report->pageWidthPx} - report->scrollX - report->marginRightPx);
  const int64_t leftRight = report->splitX != 0 ? report->splitX : pageRight;
  replaceRegion(&band->clipRegion, CreateRectRgn(clamp16(left), clamp16(shownTop - 1), clamp16(leftRight),
                                                 clamp16(shownBottom)));
  // Without a split this stays 0, which makes the replacement below drop a right region left from
  // an earlier split.
  HRGN right = 0;
  if (report->splitX != 0) {
    // The right pane starts 1.25 frame widths past the split, less one pixel: a frame of 4 and a
    // split at 200 give 204.
    const int64_t rightLeft = int64_t{GetSystemMetrics(SM_CXFRAME)} * 5 / 4 + report->splitX - 1;
    right = CreateRectRgn(clamp16(rightLeft), clamp16(shownTop - 1), clamp16(pageRight), clamp16(shownBottom));
  }
  replaceRegion(&band->clipRegionRight, right);
}

// Footer, detail, background and foreground may be null, as gfLayoutBandRect ignores a missing
// band. gfLayoutRecalc calls this under its swapped flags, so heights convert as for printing.
void gfLayoutPreviewBandRects(ReportObject* report) {
  for (BandRecord* header = report->header; header != nullptr; header = header->next) {
    gfLayoutBandRect(report, BANDKIND_HEADER, header);
  }
  gfLayoutBandRect(report, BANDKIND_FOOTER, report->footer);
  gfLayoutBandRect(report, BANDKIND_DETAIL, report->detail);
  gfLayoutBandRect(report, BANDKIND_BACKGROUND, report->background);
  gfLayoutBandRect(report, BANDKIND_FOREGROUND, report->foreground);
}
