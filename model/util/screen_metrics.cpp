// Screen measures through an information context of the display.
#include "model/util/screen_metrics.h"

#include "model/records/report_object.h"
#include "platform/gdi/gdi.h"

// Fills the report's character size and resolution from an information context, which can be
// queried but not drawn on. Without a context the report keeps its earlier values.
void gfModelMeasureScreen(ReportObject* report) {
  const HDC screen = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
  if (screen == 0) return;
  const HGDIOBJ previous = SelectObject(screen, GetStockObject(SYSTEM_FONT));
  TEXTMETRIC metrics{};
  GetTextMetrics(screen, &metrics);
  report->charWidth = static_cast<int16_t>(metrics.tmAveCharWidth);
  report->charHeight = static_cast<int16_t>(metrics.tmHeight);
  report->printerDpiX = report->screenDpiX = static_cast<int16_t>(GetDeviceCaps(screen, LOGPIXELSX));
  report->printerDpiY = report->screenDpiY = static_cast<int16_t>(GetDeviceCaps(screen, LOGPIXELSY));
  // The former font is selected back before the context is deleted.
  SelectObject(screen, previous);
  DeleteDC(screen);
}
