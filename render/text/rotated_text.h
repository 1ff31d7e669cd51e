// Text laid out in lines and drawn rotated about a pivot of its rectangle,
// for fonts with an escapement; optionally shrunk until the lines fit.
#pragma once

#include <cstdint>

#include "platform/gdi/gdi.h"

// Splits `text` into the lines that `rect` holds (at line breaks, and at
// blanks where a line grows wider than the rectangle), measuring on
// `measureDC`, and draws line k at rect.top + k × the font's height, turned
// by logFont's escapement about the pivot that `flags` picks (GFRT_*), with
// the line anchor and alignment the flags give. With GFRT_SHRINK the font is
// made one unit smaller at a time, down to a height of 6, while the lines do
// not fit. The font selected into `hdc` on entry is the caller's and is
// selected again before returning. Returns 1 for an empty text, else the
// number of lines the rectangle takes.
int16_t gfDrawRotatedText(HDC hdc, const char* text, const RECT* rect, const LOGFONT* logFont, uint16_t flags,
                          HDC measureDC);

// The point a text drawn at (x, y) before rotation reaches when turned by
// `angle` radians about the pivot (px, py), truncated toward zero.
POINT gfRotatePoint(double angle, int x, int y, int px, int py);
