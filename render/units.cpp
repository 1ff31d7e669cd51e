// Unit conversions and the document-to-window mapping. Every step forms its
// product in 64 bits and keeps its result inside 32 bits, so large positions
// saturate instead of wrapping; every division truncates toward zero.
#include "render/units.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/records/band_record.h"
#include "model/records/nested_link.h"
#include "model/records/report_object.h"
#include "platform/user/paint/system_metrics.h"

namespace {

// A device that reports no resolution is taken to have the screen's usual one,
// rather than dividing by zero.
constexpr int64_t FALLBACK_DPI = 96;

constexpr int64_t WINDOW_LIMIT = 32767;

// The resolutions of one axis and the size of a report unit on it:
// `unitPixelsNum` / `unitPixelsDen` pixels per report unit at 1 dot per inch.
struct Axis {
  int64_t screenDpi;
  int64_t printerDpi;
  int64_t unitPixelsNum;
  int64_t unitPixelsDen;
};

int64_t resolution(int16_t dpi) { return dpi > 0 ? dpi : FALLBACK_DPI; }

Axis horizontal(const ReportObject* report) {
  return {resolution(report->screenDpiX), resolution(report->printerDpiX), 7, 3072};
}

Axis vertical(const ReportObject* report) {
  return {resolution(report->screenDpiY), resolution(report->printerDpiY), 1, 384};
}

bool printing(const ReportObject* report) { return (report->stateFlags & STATE_PRINTING) != 0; }

bool previewing(const ReportObject* report) { return (report->stateFlags & STATE_PRINT_PREVIEW) != 0; }

int32_t toInt32(int64_t value) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

int32_t toWindow(int64_t value, int clamp) {
  return clamp ? static_cast<int32_t>(std::clamp(value, -WINDOW_LIMIT, WINDOW_LIMIT)) : toInt32(value);
}

// value x multiplier / divisor, truncated toward zero, kept inside 32 bits.
int32_t scaled(int32_t value, int64_t multiplier, int64_t divisor) {
  return toInt32(int64_t{value} * multiplier / divisor);
}

// Applies the zoom, then the preview zoom while previewing, to a pixel value.
int32_t zoomed(const ReportObject* report, int32_t pixels) {
  if (report->zoom != 0) pixels = scaled(pixels, report->zoom, 100);
  if (previewing(report) && report->previewZoom != 0) pixels = scaled(pixels, report->previewZoom, 100);
  return pixels;
}

// Undoes the zoom and the preview zoom.
int32_t unzoomed(const ReportObject* report, int32_t units) {
  if (report->zoom != 0) units = scaled(units, 100, report->zoom);
  if (previewing(report) && report->previewZoom != 0) units = scaled(units, 100, report->previewZoom);
  return units;
}

int32_t toPixels(const ReportObject* report, const Axis& axis, int32_t value) {
  const bool onPrinter = printing(report);
  const int64_t device = onPrinter ? axis.printerDpi : axis.screenDpi;
  int32_t pixels;
  switch (report->units) {
    case UNITS_PIXELS:
      pixels = onPrinter ? scaled(value, axis.printerDpi, axis.screenDpi) : value;
      break;
    case UNITS_THOUSANDTHS_INCH:
      pixels = toInt32((int64_t{value} * device + 499) / 1000);
      break;
    case UNITS_THOUSANDTHS_CM:
      pixels = toInt32((int64_t{value} * device + 1269) / 2540);
      break;
    default: {
      // Rounded to screen pixels half away from zero first, scaled to the
      // printer second.
      const int64_t half = value >= 0 ? axis.unitPixelsDen / 2 : -axis.unitPixelsDen / 2;
      pixels = toInt32((int64_t{value} * axis.screenDpi * axis.unitPixelsNum + half) / axis.unitPixelsDen);
      if (onPrinter) pixels = scaled(pixels, axis.printerDpi, axis.screenDpi);
      break;
    }
  }
  return zoomed(report, pixels);
}

int32_t fromPixels(const ReportObject* report, const Axis& axis, int32_t value) {
  const bool onPrinter = printing(report);
  const int64_t device = onPrinter ? axis.printerDpi : axis.screenDpi;
  int32_t units;
  switch (report->units) {
    case UNITS_PIXELS:
      units = onPrinter ? scaled(value, axis.screenDpi, axis.printerDpi) : value;
      break;
    case UNITS_THOUSANDTHS_INCH:
      units = scaled(value, 1000, device);
      break;
    case UNITS_THOUSANDTHS_CM:
      units = scaled(value, 2540, device);
      break;
    default: {
      // value / (pixels per unit), rounded half away from zero.
      const int64_t divisor = 2 * axis.unitPixelsNum * axis.screenDpi;
      const int64_t half = value >= 0 ? divisor / 2 : -divisor / 2;
      units = toInt32((int64_t{value} * 2 * axis.unitPixelsDen + half) / divisor);
      if (onPrinter) units = scaled(units, axis.screenDpi, axis.printerDpi);
      break;
    }
  }
  return unzoomed(report, units);
}

// The link of a nested child report to its parent, or null for a report that
// is no nested child.
const NestedLink* parentLink(const ReportObject* report) {
  const NestedLink* link = report->nestedLink;
  return link != nullptr && link->parent != nullptr ? link : nullptr;
}

}  // namespace

int32_t gfUnitsToPixelsX(const ReportObject* report, int32_t value) {
  return toPixels(report, horizontal(report), value);
}

int32_t gfUnitsToPixelsY(const ReportObject* report, int32_t value) {
  return toPixels(report, vertical(report), value);
}

int32_t gfUnitsFromPixelsX(const ReportObject* report, int32_t value) {
  return fromPixels(report, horizontal(report), value);
}

int32_t gfUnitsFromPixelsY(const ReportObject* report, int32_t value) {
  return fromPixels(report, vertical(report), value);
}

double gfUnitsPreviewScaleY(const ReportObject* report) {
  if (report->printerDpiY <= 0) return 1.0;
  double scale = static_cast<double>(report->screenDpiY) / report->printerDpiY;
  if (report->previewZoom != 0 && report->previewZoom != 100) scale *= report->previewZoom / 100.0;
  return scale;
}

int32_t gfUnitsPrinterToPreviewY(const ReportObject* report, int32_t value) {
  return static_cast<int32_t>(std::trunc(gfUnitsPreviewScaleY(report) * value));
}

int32_t gfUnitsToTenthsMm(const ReportObject* report, int32_t value) {
  return toInt32(int64_t{gfUnitsToPixelsY(report, value)} * 254 / resolution(report->screenDpiY));
}

int32_t gfUnitsDocToWindowX(const ReportObject* report, int pane, int32_t x, int clamp) {
  int64_t windowX = x;
  if (const NestedLink* link = parentLink(report)) windowX += link->x;
  if (pane == 1) {
    windowX += int64_t{GetSystemMetrics(SM_CXFRAME)} * 5 / 4 + report->splitX - report->scrollX2;
  } else {
    windowX -= report->scrollX;
  }
  windowX += int64_t{report->marginLeftPx} - report->originOffsetX;
  return toWindow(windowX, clamp);
}

int32_t gfUnitsDocToWindowY(const ReportObject* report, const BandRecord* band, int32_t y, int clamp) {
  int64_t windowY = y;
  const NestedLink* link = parentLink(report);
  if (link != nullptr && band == report->detail) {
    windowY += link->y;
  } else {
    windowY += band->topY;
  }
  if (band->scrollsVertically) {
    windowY -= int64_t{report->scrollY} + report->rowInnerOffset + report->columnOffsetY;
    // A previewed page taller than a sheet shows its later sheets one by
    // one, as they print.
    if ((report->stateFlags & STATE_PRINT_PREVIEW) != 0) windowY -= report->previewInPageOffset;
  }
  windowY += int64_t{report->marginTopPx} - report->previewScrollY;
  return toWindow(windowY, clamp);
}
