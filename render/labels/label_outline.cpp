// The outlines of the labels of one detail instance, drawn in print preview
// over the labels in the label stock's shape.
#include <cstdint>

#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "platform/gdi/gdi.h"
#include "render/labels/label_layout.h"
#include "render/paint/paint_state.h"
#include "render/paint_context.h"
#include "render/units.h"

// Strokes one black, unfilled shape for each label copy of a detail instance. A copy index goes
// through gfLayoutLabelCell to its cell, and from there through the unit conversions to a window
// rectangle. Copies that miss the update region are skipped; the others reach one GDI shape call
// chosen by the label shape. The stock pen and brush stay selected for the whole loop, and the
// previous ones are put back after it.
void gfPaintLabelOutline(ReportObject* report, int32_t, PaintContext* paintContext) {
  HDC dc = paintContext->hdc;
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  const int32_t perDetail = report->rowsPerDetail > 0 ? report->rowsPerDetail : 1;
  for (int32_t k = 0; k < perDetail; ++k) {
    const LabelCell cell = gfLayoutLabelCell(report, k);
    const int32_t left = gfUnitsDocToWindowX(report, paintContext->rightPane, gfUnitsToPixelsX(report, cell.left), 1);
    // GDI leaves out the right edge it is given, so a 250-pixel label at 0 passes 251 and its side
    // lands on pixel 250.
    const int32_t right = left + gfUnitsToPixelsX(report, report->labelWidth) + 1;
    const int32_t top = gfUnitsDocToWindowY(report, paintContext->band,
                                            paintContext->bandY + gfUnitsToPixelsY(report, cell.top), 1);
    const bool lastLabelRow = cell.row == report->labelRows - 1;
    // The last label row gets no extra pixel: with height 100, a top of 120 gives bottom 220 and
    // an edge on 219, while a row above it at 0 ends on 100.
    const int32_t bottom = top + gfUnitsToPixelsY(report, report->labelHeight) + (lastLabelRow ? 0 : 1);
    const RECT rect{left, top, right, bottom};
    if (!gfPaintMeetsUpdate(report, paintContext, rect)) continue;
    switch (report->labelShape) {
      case KIND_ELLIPSE: Ellipse(dc, left, top, right, bottom); break;
      case KIND_RECTANGLE: Rectangle(dc, left, top, right, bottom); break;
      default:
        RoundRect(dc, left, top, right, bottom, gfUnitsToPixelsX(report, report->labelEllipseWidth),
                  gfUnitsToPixelsY(report, report->labelEllipseHeight));
        break;
    }
  }
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
}
