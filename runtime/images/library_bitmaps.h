// The library's own bitmap pictures: its check-box sheet, the marks of
// TrueType and printer faces in font lists, and the check-box and
// radio-button pictures that are recoloured to the system's colours.
#pragma once

#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/win_types.h"

constexpr WORD SH_BITMAP_CHECK_SHEET = 5;      // 4 × 3 cells of 13 × 13
constexpr WORD SH_BITMAP_TRUETYPE = 6;         // 12 × 12
constexpr WORD SH_BITMAP_PRINTER_FONT = 7;     // 12 × 12
constexpr WORD SH_BITMAP_CHECK_SET = 20;       // 20 to 27: 13 × 13 pictures
constexpr WORD SH_BITMAP_CHECK_SET_GREY = 21;
constexpr WORD SH_BITMAP_CHECK_SET_NEW = 22;
constexpr WORD SH_BITMAP_RADIO_SET = 23;
constexpr WORD SH_BITMAP_RADIO_GREY = 24;
constexpr WORD SH_BITMAP_CHECK_SET_NEW_LOOK = 25;
constexpr WORD SH_BITMAP_CHECK_CLEAR = 26;
constexpr WORD SH_BITMAP_RADIO_CLEAR = 27;

// A new bitmap of picture `id`, compatible with the screen, drawn in the
// 16 standard colours; the caller deletes it. 0 for an unknown id.
HBITMAP shLoadLibraryBitmap(WORD id);

// A new bitmap drawn from `rows` of hexadecimal digits, one a pixel, each
// the index of one of the 16 standard colours (0 black, 7 grey, 8 silver,
// d magenta, f white), through a 4-bit DIB so that its colour table can be
// rewritten entry by entry; the caller deletes it.
HBITMAP shBitmapFromRows(const std::vector<std::string>& rows);
