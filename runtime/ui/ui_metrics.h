// The UI metrics block: the system's look (new when it has small icons),
// its border sizes, the check-box cell size, and six cached 13 × 13 4-bit
// pictures from which check boxes and radio buttons are recoloured to the
// current system colours.
#pragma once

#include <cstdint>

#include "platform/gdi/gdi.h"
#include "platform/win_types.h"

// Kinds of picture shLoadSysColorBitmap makes.
constexpr int SH_PICTURE_CHECK_BOX = 2;
constexpr int SH_PICTURE_RADIO_BUTTON = 4;

constexpr int SH_UI_CACHES = 6;

// One cached picture: a 40-byte header, 16 colour-table entries and 104
// bytes of bits, with the colour-table entry nearest each standard colour.
struct UiPicture {
  BITMAPINFOHEADER header;
  RGBQUAD colors[16];
  BYTE bits[104];
  uint16_t stdColorMap[16];
};

struct UiMetrics {
  uint16_t useCount;
  uint16_t newLook;
  uint16_t borderWidth;
  uint16_t borderHeight;
  uint16_t cellWidth;
  uint16_t cellHeight;
  UiPicture pictures[SH_UI_CACHES];
};

// The block; filled by the first shInitUiMetrics.
const UiMetrics& shUiMetrics();

// Fills the block on its first call; every call counts one use more.
void shInitUiMetrics();

// A check box (SH_PICTURE_CHECK_BOX) or radio button
// (SH_PICTURE_RADIO_BUTTON) picture in the system's colours, with the
// variant (set) or without, drawn for `style` (1 and 2 change the mark and
// the inside). The two words are not read. 0 for another kind. The caller
// deletes the bitmap.
HBITMAP shLoadSysColorBitmap(HDC hdc, int kind, int style, WORD unused1, WORD unused2, BOOL variant);
