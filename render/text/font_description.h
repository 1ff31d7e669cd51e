// An object's font attributes turned into a Windows LOGFONT at the report's
// zoom and the device's resolution.
#pragma once

#include <cstdint>

#include "platform/gdi/gdi.h"

struct FontSpec;
struct ReportObject;

// Fills `logFont` from `font`'s attributes for the report's evalRow. A
// negative height is a size in points, scaled by the device's LOGPIXELSY
// (the screen's during metafile output), the zoom and the preview zoom; a
// height of 0 or more is in report units. Returns 1 when any attribute is an
// expression (the font then depends on the row), else 0.
int16_t gfCtlCreateFont(ReportObject* report, FontSpec* font, LOGFONT* logFont, HDC hdc);

// lfHeight of a size of `points` (positive) on a device of `dpi` dots per
// inch under the report's zoom and, in print preview, its preview zoom.
int16_t gfFontPointHeight(const ReportObject* report, int32_t points, int dpi);
