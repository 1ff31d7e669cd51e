// Conversions between a device's pixels and HIMETRIC units (hundredths of a
// millimetre, 2540 to the inch), which OLE objects give their extents in,
// and of rectangles from logical to device points.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

constexpr int kHimetricPerInch = 2540;

// Each converts with the resolution of `hdc` (0: the screen's), rounding to
// the nearest unit.
int ZTOLE_XFORMWIDTHINPIXELSTOHIMETRIC(HDC hdc, int16_t pixels);
int ZTOLE_XFORMWIDTHINHIMETRICTOPIXELS(HDC hdc, int16_t himetric);
int ZTOLE_XFORMHEIGHTINPIXELSTOHIMETRIC(HDC hdc, int16_t pixels);
int ZTOLE_XFORMHEIGHTINHIMETRICTOPIXELS(HDC hdc, int16_t himetric);

// Converts both corners of `rect` from logical to device points of `hdc`,
// or without one of a screen context in MM_LOMETRIC (0.1 mm units). 0.
int32_t ztoleRectToDevice(RECT* rect, HDC hdc);
