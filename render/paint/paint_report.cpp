// The order of a paint pass: the page bands around the detail area, each
// evaluated for the first or last row shown, with the band regions and the
// display buffer that live for the pass.
#include "render/paint/paint_report.h"

#include <exception>
#include <memory>

#include "data/row_records.h"
#include "model/records/band_record.h"
#include "model/records/object_record.h"
#include "model/records/processing_kinds.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/gdi/gdi.h"
#include "platform/user/paint/paint.h"
#include "render/band_lookup.h"
#include "render/geometry/object_geometry.h"
#include "render/grid/grid_lines.h"
#include "render/page_layout/page_layout.h"
#include "render/paint/paint_state.h"
#include "render/paint_context.h"
#include "render/painters/draw_marks.h"
#include "render/print/print_preview.h"
#include "render/view_calls.h"

namespace {

// Room for the longest display text a formatter makes, and its NUL.
constexpr std::size_t kDisplayBufferSize = 32 * 1024;

// The band regions and the display buffer of one pass. The buffer is the
// pass's own memory, so that an unwind never touches the report's pool; the
// regions are deleted at the end, and on an unwind only while the control is
// still there (a destroyed control took its bands with it).
class PassResources {
 public:
  PassResources(ReportObject* report, PaintContext* paintContext, bool makesRegions)
      : report_(report),
        paintContext_(paintContext),
        window_(report->window),
        makesRegions_(makesRegions),
        unwinding_(std::uncaught_exceptions()),
        buffer_(new char[kDisplayBufferSize]()) {
    if (makesRegions_) renderViewCalls().makeBandRegions(report_);
    paintContext_->displayBuffer = buffer_.get();
  }
  ~PassResources() {
    const bool unwinding = std::uncaught_exceptions() > unwinding_;
    if (unwinding && !gfPaintControlAlive(report_, window_)) return;
    paintContext_->displayBuffer = nullptr;
    if (makesRegions_) renderViewCalls().freeBandRegions(report_);
  }
  PassResources(const PassResources&) = delete;
  PassResources& operator=(const PassResources&) = delete;

 private:
  ReportObject* report_;
  PaintContext* paintContext_;
  HWND window_;
  bool makesRegions_;
  int unwinding_;
  std::unique_ptr<char[]> buffer_;
};

bool crosstabWithoutData(ReportObject* report) {
  if (report->processing != PROCESSING_CROSSTAB) return false;
  const int32_t rows = report->table != nullptr ? report->table->primary.count : 0;
  return rows < 1 && gfLayoutFindCrosstabObject(report) == nullptr;
}

// True when a size-to-display graph or OLE object of the foreground layer
// is drawing: a repaint its drawing causes must not paint over it. A nested
// child's pass is never stopped here.
bool embeddedObjectDrawing(const ReportObject* report) {
  if (gfPaintNestedChild(report) || report->foreground == nullptr) return false;
  for (const ObjectRecord* object = report->foreground->firstObject; object != nullptr; object = object->next) {
    const bool embedded = object->kind == KIND_GRAPH || object->kind == KIND_OLE;
    if (embedded && (object->flags & OBJFLAG_SIZETODISPLAY) != 0 && gfPaintObjectDrawing(object)) return true;
  }
  return false;
}

// The row a page band is evaluated for: the first or the last row shown,
// or one past the last row when only the area below the last row's top is
// in view.
int32_t pageBandRow(const ReportObject* report, bool firstRow) {
  const TableRecord* table = report->table;
  if (table == nullptr) return -1;
  const int32_t row = firstRow ? table->firstRowOnPage : table->lastRowOnPage;
  const int32_t count = table->primary.count;
  if (gfPaintNestedChild(report) || count == 0) return row;
  if (table->firstRowOnPage != table->lastRowOnPage || row != count - 1) return row;
  const RowViewState* view = gfLayoutRowView(report, row);
  return view != nullptr && view->top < report->scrollY ? count : row;
}

void paintPageBand(ReportObject* report, PaintContext* paintContext, BandRecord* band, int kind, bool firstRow) {
  if (band == nullptr) return;
  paintContext->band = band;
  if (gfPaintPreviewing(report) && !gfPaintNestedChild(report)) gfLayoutBandRect(report, kind, band);
  paintContext->clipRgn = paintContext->rightPane == 1 ? band->clipRegionRight : band->clipRegion;
  if (!gfPaintToMetafile(report)) SelectClipRgn(paintContext->hdc, paintContext->clipRgn);
  report->evalRow = pageBandRow(report, firstRow);
  paintContext->bandY = 0;
  gfPaintBandObjects(report, paintContext, band);
}

}  // namespace

void gfPaintReport(ReportObject* report, PaintContext* paintContext) {
  if (gfPaintAborted(report) || crosstabWithoutData(report) || embeddedObjectDrawing(report)) return;
  const bool ownRegions = !gfPaintPreviewing(report) && !gfPaintNestedChild(report);
  PassResources pass(report, paintContext, ownRegions);
  if (paintContext->paintInfo != nullptr) {
    paintContext->paintRect = static_cast<const PAINTSTRUCT*>(paintContext->paintInfo)->rcPaint;
  }
  if ((report->layout.flags & PAGEFLAG_NESTED_WIDTHS_STALE) != 0) {
    gfLayoutReportWidth(report, paintContext);
    report->layout.flags &= static_cast<uint16_t>(~PAGEFLAG_NESTED_WIDTHS_STALE);
  }

  if (gfPaintPreviewing(report) && !gfPaintNestedChild(report)) gfPrintPreviewRulers(report, paintContext);
  paintPageBand(report, paintContext, report->background, BANDKIND_BACKGROUND, false);
  if (gfPaintAborted(report)) return;
  for (BandRecord* header = report->header; header != nullptr; header = header->next) {
    paintPageBand(report, paintContext, header, BANDKIND_HEADER, true);
  }
  if (gfPaintAborted(report)) return;
  gfPaintDetailArea(report, paintContext);
  if (gfPaintAborted(report)) return;
  paintPageBand(report, paintContext, report->footer, BANDKIND_FOOTER, false);
  if (gfPaintAborted(report)) return;
  if (report->processing == PROCESSING_GRID || report->processing == PROCESSING_CROSSTAB) {
    gfGridPaintLines(report, paintContext);
  }
  paintPageBand(report, paintContext, report->foreground, BANDKIND_FOREGROUND, false);
}
