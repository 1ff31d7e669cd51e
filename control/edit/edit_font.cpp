// Choosing and measuring a cell's font on a screen DC of the control.
#include "control/edit/edit_font.h"

#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "platform/gdi/gdi.h"
#include "platform/user/paint/paint.h"
#include "render/gdi_cache/paint_select.h"
#include "render/paint_context.h"

// Selects the column's font into a screen DC and gets its handle from the SelectObject call that
// puts the old font back, then selects it again to measure a line. Without a column font the
// height is that of the DC's own font; without a DC both fields are 0.
EditFont gfEditCellFont(ReportObject* report, ColumnObject* column) {
  EditFont result{0, 0};
  HDC dc = GetDC(report->window);
  if (dc == 0) return result;
  HGDIOBJ before = SelectObject(dc, GetStockObject(SYSTEM_FONT));
  PaintContext context = gfPaintNewContext(dc);
  if (column->font != nullptr && gfPaintSelectFont(report, column->font, &context, 0) != 0) {
    result.font = static_cast<HFONT>(SelectObject(dc, before));
  } else {
    SelectObject(dc, before);
  }
  HGDIOBJ measured = result.font != 0 ? SelectObject(dc, result.font) : 0;
  TEXTMETRIC metrics{};
  GetTextMetrics(dc, &metrics);
  result.height = metrics.tmHeight;
  if (measured != 0) SelectObject(dc, measured);
  ReleaseDC(report->window, dc);
  return result;
}
