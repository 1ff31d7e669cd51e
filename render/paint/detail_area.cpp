// The detail area row by row: each visible row's group headers, its detail
// instance with the selection fill, the row indicator and its group
// trailers, then the summary after the buffer's last row; every instance
// clipped from the pixel line above it to its bottom inside the pane.
#include <algorithm>

#include "data/groups/group_band_record.h"
#include "data/row_records.h"
#include "model/records/band_record.h"
#include "model/records/group_record.h"
#include "model/records/processing_kinds.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/gdi/gdi.h"
#include "render/geometry/object_geometry.h"
#include "render/grid/grid_lines.h"
#include "render/labels/label_layout.h"
#include "render/layout/object_layout.h"
#include "render/page_layout/page_layout.h"
#include "render/paint/paint_report.h"
#include "render/paint/paint_state.h"
#include "render/paint_context.h"
#include "render/suppress/suppress_repeats.h"
#include "render/units.h"
#include "render/view_calls.h"

namespace {

// The scratch region every band instance of the pass is clipped to.
class InstanceClip {
 public:
  InstanceClip(ReportObject* report, PaintContext* paintContext, HRGN paneRegion)
      : report_(report), paintContext_(paintContext), paneRegion_(paneRegion), region_(CreateRectRgn(0, 0, 0, 0)) {}
  // The context lets go of the handle before the region is deleted, so clipRgn never names a dead
  // region.
  ~InstanceClip() {
    paintContext_->clipRgn = 0;
    DeleteObject(region_);
  }
  // A copy would delete the same region twice.
  InstanceClip(const InstanceClip&) = delete;
  InstanceClip& operator=(const InstanceClip&) = delete;

  // Clips to (left, the line above top, right, bottom) within the pane's
  // detail region.
  void clipTo(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    // A top of 40 clips from 39, while a top of 0 stays 0. The extra line leaves room for what is
    // drawn just above an instance, such as the focus frame.
    SetRectRgn(region_, left, top == 0 ? 0 : top - 1, right, bottom);
    // Without a pane region the rectangle alone is the clip.
    if (paneRegion_ != 0) CombineRgn(region_, region_, paneRegion_, RGN_AND);
    paintContext_->clipRgn = region_;
    // SelectClipRgn copies the region, so region_ can be reshaped for the next instance. For a
    // metafile the DC is left alone and only clipRgn carries the clip.
    if (!gfPaintToMetafile(report_)) SelectClipRgn(paintContext_->hdc, region_);
  }

 private:
  ReportObject* report_;
  PaintContext* paintContext_;
  HRGN paneRegion_;
  HRGN region_;
};

// What stays the same for all instances of one pass. The clip is borrowed from gfPaintDetailArea's
// stack, and bandY, which changes per instance, lives in the paint context.
struct DetailPass {
  ReportObject* report;
  PaintContext* paintContext;
  BandRecord* detail;
  InstanceClip* clip;
  int32_t paneLeft;
  int32_t paneRight;
};

// Callers add a height to bandY in 64 bits, and the sum is clamped here rather than wrapping:
// 2147483600 + 100 becomes 2147483647.
int32_t windowY(const DetailPass& pass, int64_t y) {
  const auto clamped = static_cast<int32_t>(std::clamp<int64_t>(y, INT32_MIN, INT32_MAX));
  return gfUnitsDocToWindowY(pass.report, pass.detail, clamped, 1);
}

// Paints one group header or trailer instance of `band` at the context's
// bandY for row `row`, when it meets the update region.
void paintGroupInstance(const DetailPass& pass, BandRecord* band, int32_t row) {
  ReportObject* report = pass.report;
  PaintContext* paintContext = pass.paintContext;
  const int32_t top = windowY(pass, paintContext->bandY);
  const int32_t bottom = windowY(pass, int64_t{paintContext->bandY} + gfUnitsToPixelsY(report, band->height));
  const RECT instance{pass.paneLeft, top, pass.paneRight, bottom};
  if (!gfPaintMeetsUpdate(report, paintContext, instance)) return;
  pass.clip->clipTo(pass.paneLeft, top, pass.paneRight, bottom);
  // Group bands pass 0 for selected, so the selection fill covers detail instances only.
  gfPaintBandBackground(report, paintContext, band, 0);
  gfPaintObject(report, paintContext, row, band->firstObject);
}

void paintHeaders(const DetailPass& pass, const RowViewState* view, int32_t row) {
  const GroupBandRecord* breaks = view->groupBands;
  if (breaks == nullptr || breaks->firstHeader == nullptr) return;
  // Headers stack downward from this y. With a start of 300 and heights of 20 and 16 pixels, they
  // are painted at 300 and 320.
  pass.paintContext->bandY = gfLayoutGroupHeaderY(view);
  for (GroupRecord* group = breaks->firstHeader; group != nullptr; group = group->next) {
    if (group->header == nullptr) continue;
    paintGroupInstance(pass, group->header, row);
    if (gfPaintAborted(pass.report)) return;
    // The height is added even when the instance lay outside the update region and was skipped,
    // otherwise the headers below it would move up.
    pass.paintContext->bandY += gfUnitsToPixelsY(pass.report, group->header->height);
  }
}

GroupRecord* lastGroup(ReportObject* report) {
  GroupRecord* group = report->groups;
  while (group != nullptr && group->next != nullptr) group = group->next;
  return group;
}

void paintTrailers(const DetailPass& pass, const RowViewState* view, int32_t row) {
  const GroupBandRecord* breaks = view->groupBands;
  if (breaks == nullptr || breaks->firstTrailer == nullptr || gfPaintAborted(pass.report)) return;
  pass.paintContext->bandY = gfLayoutGroupTrailerY(view);
  // Trailers run backwards, from the last group to firstTrailer inclusive. With groups 1, 2 and 3
  // and firstTrailer at 2, the order is 3, then 2.
  for (GroupRecord* group = lastGroup(pass.report); group != nullptr; group = group->previous) {
    if (group->trailer != nullptr) {
      paintGroupInstance(pass, group->trailer, row);
      if (gfPaintAborted(pass.report)) return;
      pass.paintContext->bandY += gfUnitsToPixelsY(pass.report, group->trailer->height);
    }
    // This test stands outside the trailer check, so the walk also ends at a group that has no
    // trailer band.
    if (group == breaks->firstTrailer) return;
  }
}

// The detail instance of row `row`; false when the pass must stop.
bool paintDetailInstance(const DetailPass& pass, const RowViewState* view, int32_t row) {
  ReportObject* report = pass.report;
  PaintContext* paintContext = pass.paintContext;
  RECT rect{};
  // True here skips only this instance; the row's trailers and the rows after it still get their
  // turn.
  if (renderViewCalls().rowObjectRect(report, &rect, row, nullptr, paintContext->rightPane) == 0) return true;
  if (rect.bottom <= rect.top || !gfPaintMeetsUpdate(report, paintContext, rect) || gfPaintAborted(report)) {
    return true;
  }
  int32_t left = rect.left;
  int32_t right = rect.right;
  if (paintContext->rightPane == 1) {
    // In the right pane the instance starts at the pane's left edge; in the left pane of a split
    // view it ends at splitX, so neither paints into the other.
    left = pass.paneLeft;
  } else if (!gfPaintForPrinter(report) && report->splitX != 0) {
    right = report->splitX;
  }
  pass.clip->clipTo(left, rect.top, right, rect.bottom);
  paintContext->bandY = view->top;
  if (!gfPaintChildInstance(report)) {
    report->evalRow = row;
    // With several rows per detail instance there is no single row to colour, so neither the
    // selection nor the band colour is filled.
    if (!gfPaintForPrinter(report) && report->rowsPerDetail <= 1) {
      const int selected = (view->viewFlags & VIEWFLAG_SELECTED) != 0 ? 1 : 0;
      gfPaintBandBackground(report, paintContext, pass.detail, selected);
    }
  }
  gfPaintObject(report, paintContext, row, pass.detail->firstObject);
  if (report->processing == PROCESSING_LABEL && gfPaintPreviewing(report)) {
    gfPaintLabelOutline(report, row, paintContext);
  }
  // The DC keeps the row's clip for the row indicator, but clipRgn is cleared, so
  // gfPaintBandBackground does nothing until the next clipTo.
  paintContext->clipRgn = 0;
  return !gfPaintAborted(report);
}

// The y in the detail strip where the summary starts: below the last row,
// or below the last row's trailers.
int32_t summaryTop(ReportObject* report, const RowViewState* last) {
  if (report->groups == nullptr || last->groupBands == nullptr) return last->top + last->height;
  // The heights of the last row's trailers, from firstTrailer on, are added to the y where they
  // begin.
  return gfLayoutGroupTrailerY(last) + gfLayoutGroupBandsHeight(report, last->groupBands->firstTrailer, 0);
}

void paintSummary(const DetailPass& pass) {
  ReportObject* report = pass.report;
  PaintContext* paintContext = pass.paintContext;
  BandRecord* summary = report->summary;
  const int32_t rowCount = report->table->primary.count;
  // The caller has checked that the table exists and has at least one row, so the index is never
  // negative.
  const RowViewState* last = gfLayoutRowView(report, rowCount - 1);
  if (summary == nullptr || summary->firstObject == nullptr || last == nullptr || gfPaintAborted(report)) return;
  // bandY must be set before the fill and the objects, since gfPaintSummaryBackground works out
  // its position from it.
  paintContext->bandY = summaryTop(report, last);
  const int32_t top = windowY(pass, paintContext->bandY);
  const int32_t bottom = windowY(pass, int64_t{paintContext->bandY} + gfUnitsToPixelsY(report, summary->height));
  if (!gfPaintMeetsUpdate(report, paintContext, RECT{pass.paneLeft, top, pass.paneRight, bottom})) return;
  pass.clip->clipTo(pass.paneLeft, top, pass.paneRight, bottom);
  if (!gfPaintForPrinter(report)) gfPaintSummaryBackground(report, paintContext);
  // Summary objects are evaluated for the buffer's last row.
  gfPaintObject(report, paintContext, rowCount - 1, summary->firstObject);
}

// Passes 0 for every band so that the pass starts from a known state; gfPaintObject then passes 1
// around each instance and goes back to 0 itself.
void clearSlideMarks(ReportObject* report) {
  for (GroupRecord* group = report->groups; group != nullptr; group = group->next) {
    gfLayoutPrepareBandSlide(report, group->header, 0);
    gfLayoutPrepareBandSlide(report, group->trailer, 0);
  }
  gfLayoutPrepareBandSlide(report, report->detail, 0);
  gfLayoutPrepareBandSlide(report, report->summary, 0);
}

}  // namespace

void gfPaintDetailArea(ReportObject* report, PaintContext* paintContext) {
  TableRecord* table = report->table;
  BandRecord* detail = report->detail;
  if (table == nullptr || detail == nullptr || table->primary.count == 0 || table->lastRowOnPage == -1) return;
  // The detail band stays the context's band for group bands and the summary too, because their y
  // positions are all measured in the detail strip.
  paintContext->band = detail;
  if (gfPaintPreviewing(report) && !gfPaintNestedChild(report)) {
    // This has to come before the band's clip regions are read below.
    gfLayoutBandRect(report, BANDKIND_DETAIL, detail);
  } else if (!gfPaintToMetafile(report) &&
             !gfPaintMeetsUpdate(report, paintContext, gfPaintBandWindowRect(report, detail))) {
    return;
  }
  HRGN paneRegion = paintContext->rightPane == 1 ? detail->clipRegionRight : detail->clipRegion;
  {
    // The inner block ends the clip's life before clipRgn is set to the pane region further down;
    // a later destructor would reset it to 0.
    InstanceClip clip(report, paintContext, paneRegion);
    clearSlideMarks(report);
    DetailPass pass{report, paintContext, detail, &clip, 0, 0};
    gfPaintPaneRange(report, paintContext, &pass.paneLeft, &pass.paneRight);

    // At least 1, or the row loop would never advance.
    const int32_t perDetail = std::max<int32_t>(report->rowsPerDetail, 1);
    const int32_t rowCount = table->primary.count;
    int32_t lastPainted = -1;
    bool stopped = false;
    for (int32_t row = std::max(table->firstRowOnPage, 0); row <= table->lastRowOnPage && row < rowCount;) {
      report->evalRow = row;
      // The suppressed flags belong to the objects, not to the row, so they are set anew for each
      // row before gfPaintObjectChain reads them.
      if (report->sparseObjectCount != 0) tblSuppressRepeats(report, row);
      lastPainted = row;
      const RowViewState* view = gfLayoutRowView(report, row);
      if (view != nullptr) {
        paintHeaders(pass, view, row);
        if (!paintDetailInstance(pass, view, row)) {
          stopped = true;
          break;
        }
        // A focus rectangle goes on top of the grid lines, which draw it after them.
        if (!gfPaintChildInstance(report) && report->indicatorType != 0 && row == table->currentRow &&
            (report->indicatorType != 1 || gfGridLinesShown(report) == 0)) {
          gfPaintRowFocus(report, paintContext);
        }
        paintTrailers(pass, view, row);
      }
      row += perDetail;
      if (gfPaintForPrinter(report) && gfPaintYield(report) == 1) break;
    }
    // The summary follows the instance that holds the buffer's last row.
    if (!stopped && lastPainted >= 0 && lastPainted + perDetail - 1 >= rowCount - 1) paintSummary(pass);
  }
  if (gfPaintForPrinter(report)) return;
  paintContext->clipRgn = paneRegion;
  if (gfPaintToMetafile(report)) return;
  // The DC still has the last instance's clip, which would cut off an edit cell in another row.
  SelectClipRgn(paintContext->hdc, paneRegion);
  renderCellCalls().paintEditCell(report, paintContext->hdc);
}
