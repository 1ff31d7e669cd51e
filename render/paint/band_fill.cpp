// What the screen shows behind and beside the objects: band colours, the
// selection fill, the summary colour and the row indicator, none of which
// reach paper or the preview; and the invalidation below the last row.
#include <algorithm>

#include "data/row_records.h"
#include "expr/eval/attribute_eval.h"
#include "model/records/band_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "model/util/color_values.h"
#include "model/util/report_window.h"
#include "platform/gdi/gdi.h"
#include "platform/user/paint/system_metrics.h"
#include "render/geometry/object_geometry.h"
#include "render/paint/paint_report.h"
#include "render/paint/paint_state.h"
#include "render/paint_context.h"
#include "render/paint_helpers/line_helpers.h"
#include "render/units.h"
#include "render/view_calls.h"
#include "runtime/images/image_object.h"

namespace {

// A colour value with this bit set means no fill: 0x20FFFFFF is skipped, 0x00FFFFFF is painted.
constexpr uint32_t kTransparent = 0x20000000;

// Every fill and the row indicator test this first, so their colour expressions are not even
// evaluated for the printer or the preview.
bool onPaper(const ReportObject* report) { return gfPaintForPrinter(report) || gfPaintPreviewing(report); }

// The old brush goes back into the DC before the delete, because GDI does not delete a brush that
// is still selected. The region stays the caller's.
void fillRegion(HDC hdc, HRGN region, COLORREF color) {
  HBRUSH brush = CreateSolidBrush(color);
  HGDIOBJ old = SelectObject(hdc, brush);
  PaintRgn(hdc, region);
  SelectObject(hdc, old);
  DeleteObject(brush);
}

bool summaryHasObjects(const ReportObject* report) {
  return report->summary != nullptr && report->summary->firstObject != nullptr;
}

}  // namespace

void gfPaintBandBackground(ReportObject* report, PaintContext* paintContext, BandRecord* band, int selected) {
  if (onPaper(report) || paintContext->clipRgn == 0) return;
  // The selection colour replaces the band colour, so a selected row never evaluates its band's
  // expression.
  if (selected == 1) {
    fillRegion(paintContext->hdc, paintContext->clipRgn, GetSysColor(COLOR_HIGHLIGHT));
    return;
  }
  if (band == nullptr || band->color == nullptr) return;
  // The colour is an expression and can differ from row to row; the callers set evalRow before
  // they come here.
  const auto color = static_cast<uint32_t>(gfEvalInteger(report, band->color));
  if ((color & kTransparent) != 0) return;
  fillRegion(paintContext->hdc, paintContext->clipRgn, gfModelColorToRGB(color));
}

void gfPaintSummaryBackground(ReportObject* report, PaintContext* paintContext) {
  const BandRecord* summary = report->summary;
  if (onPaper(report) || summary == nullptr || summary->color == nullptr) return;
  const auto color = static_cast<uint32_t>(gfEvalInteger(report, summary->color));
  if ((color & kTransparent) != 0) return;
  int32_t left = 0;
  int32_t right = 0;
  gfPaintPaneRange(report, paintContext, &left, &right);
  // The caller must have set bandY to the summary's top, as paintSummary does.
  const int32_t top = gfUnitsDocToWindowY(report, paintContext->band, paintContext->bandY, 1);
  const int32_t height = gfUnitsToPixelsY(report, summary->height);
  // The fill reaches one pixel line past the band on both sides: top 100 and height 50 give the
  // region 99 to 151. The bottom is capped at 32767.
  HRGN region = CreateRectRgn(left, top - 1, right, std::min(top + height + 1, 32767));
  fillRegion(paintContext->hdc, region, gfModelColorToRGB(color));
  DeleteObject(region);
}

void gfPaintRowFocus(ReportObject* report, PaintContext* paintContext) {
  if (onPaper(report) || report->table == nullptr) return;
  RECT row{};
  // A null object asks for the rectangle of the whole row; a result of 0 means there is nothing to
  // mark.
  if (renderViewCalls().rowObjectRect(report, &row, report->table->currentRow, nullptr, paintContext->rightPane) == 0) return;
  // Any kind but the focus frame draws a picture; a host's bitmap handle
  // above 0x7FFF reads as a negative kind.
  if (report->indicatorType != 1) {
    if (report->indicatorBitmap == 0) return;
    // The horizontal scroll offset is taken off here, so with row.left 0, indicatorX 4 and scrollX
    // 10 the picture starts at -6.
    const int left = row.left + report->indicatorX - report->scrollX;
    const int top = row.top + report->indicatorY;
    const RECT place{left, top, left + report->indicatorWidth, top + report->indicatorHeight};
    if (gfPaintMeetsUpdate(report, paintContext, place)) {
      shStretchBitmap(paintContext->hdc, report->indicatorBitmap, left, top, report->indicatorWidth,
                      report->indicatorHeight);
    }
    return;
  }
  if (report->hasInputFocus == 0 || !gfPaintMeetsUpdate(report, paintContext, row)) return;
  RECT frame = row;
  // The frame takes in the pixel line above the row, which clipTo also leaves open for each
  // instance.
  frame.top -= 1;
  gfDrawFocusRect(report, paintContext->hdc, &frame);
}

void gfPaintInvalidateBelowRows(ReportObject* report) {
  const TableRecord* table = report->table;
  // Only a summary with objects needs this repaint, as it moves with the end of the rows. The
  // count test also keeps count - 1 from becoming -1.
  if (!summaryHasObjects(report) || table == nullptr || table->primary.count == 0 || report->detail == nullptr) {
    return;
  }
  const RowViewState* last = gfLayoutRowView(report, table->primary.count - 1);
  if (last == nullptr) return;
  const int32_t y = gfUnitsDocToWindowY(report, report->detail, last->top + last->height, 1);
  // A last row that ends at or below the client area leaves nothing visible to invalidate.
  if (y >= report->clientHeight) return;
  const RECT below{0, y, report->clientWidth, report->clientHeight + 1};
  gfModelInvalidate(report, &below);
}
