// The frame an OLE object shows when selected or active: resize handles at
// its corners and edge middles, a one-pixel border, and the hatched border
// of an object that is open in its server or active in place.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

// DrawHandles flags.
constexpr uint32_t OLE_HANDLES_INVERT = 0x1;
constexpr uint32_t OLE_HANDLES_NOBORDER = 0x2;
constexpr uint32_t OLE_HANDLES_OUTSIDE = 0x8;

// DrawHatchedBorder kinds: 1 hatches the whole rectangle; any other draws
// bands of `width` inside it, 3 first growing it by width - 1.
constexpr int OLE_HATCH_FILL = 1;
constexpr int OLE_HATCH_OUTSIDE = 3;

// A `size`-square handle at (x, y): inverted with `invert`, else filled
// with the black or white stock pen and brush.
void DrawHandle(HDC hdc, int x, int y, int size, bool invert, bool black);

// The eight handles of `rect` (inverted with OLE_HANDLES_INVERT, outside it
// with OLE_HANDLES_OUTSIDE) and, without OLE_HANDLES_NOBORDER, a one-pixel
// frame, black or white.
void DrawHandles(const RECT* rect, HDC hdc, uint32_t flags, int size, bool black);

// Darkens `rect` (or its bands) with the diagonal hatch rows 0x11, 0x22,
// 0x44, 0x88: pattern pixels turn black, the others stay.
void DrawHatchedBorder(const RECT* rect, HDC hdc, int kind, int width);
