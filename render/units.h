// Report units and coordinates: conversions between the unit system a report
// stores its positions and sizes in and the pixels of the output device, per
// axis, under the report's zoom, the print-preview zoom and the printer's
// resolution; and the mapping of document pixels to window coordinates.
#pragma once

#include <cstdint>

struct BandRecord;
struct ReportObject;

// Values of ReportObject::units. Any other value converts like
// UNITS_REPORT. A report unit is 7/3072 inch horizontally and 1/384 inch
// vertically.
enum ReportUnits : int16_t {
  UNITS_REPORT = 0,
  UNITS_PIXELS = 1,  // pixels of the screen
  UNITS_THOUSANDTHS_INCH = 2,
  UNITS_THOUSANDTHS_CM = 3,
};

// Report units to device pixels. While the report prints, the printer's
// resolution is used; the zoom, and in print preview the preview zoom, scale
// the result. Divisions truncate toward zero.
int32_t gfUnitsToPixelsX(const ReportObject* report, int32_t value);
int32_t gfUnitsToPixelsY(const ReportObject* report, int32_t value);

// Device pixels to report units: the inverse conversions.
int32_t gfUnitsFromPixelsX(const ReportObject* report, int32_t value);
int32_t gfUnitsFromPixelsY(const ReportObject* report, int32_t value);

// The factor from printer pixels to the screen pixels print preview shows:
// screenDpiY / printerDpiY, times previewZoom / 100 when a preview zoom
// other than 100 is set; 1 while the printer's resolution is unknown (0).
double gfUnitsPreviewScaleY(const ReportObject* report);

// A vertical printer-pixel value as preview screen pixels: `value` times
// gfUnitsPreviewScaleY, truncated toward zero.
int32_t gfUnitsPrinterToPreviewY(const ReportObject* report, int32_t value);

// A vertical value in report units as tenths of a millimetre.
int32_t gfUnitsToTenthsMm(const ReportObject* report, int32_t value);

// Document x in pixels to window x, for pane 0 (the left or only pane) or
// pane 1 (the right pane of a horizontally split view). With `clamp` nonzero
// the result is limited to -32767 ... 32767.
int32_t gfUnitsDocToWindowX(const ReportObject* report, int pane, int32_t x, int clamp);

// A y in pixels relative to the top of `band` (not null) to window y; `clamp`
// as for x. In print preview a band that scrolls also moves by the preview's
// in-page offset, so that a page's later sheets show one by one.
int32_t gfUnitsDocToWindowY(const ReportObject* report, const BandRecord* band, int32_t y, int clamp);
