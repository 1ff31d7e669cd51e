// Graph values as texts on a device: drawing a value's formatted text line
// by line at its text part's font, colours and escapement, measuring and
// placing it, fitting it into a box, and the text drawer through which the
// drawing primitives reach these routines. A value is drawn with its
// display-format holder as its text part; a value without one draws
// nothing and cannot be measured.
#pragma once

#include <cstdint>
#include <string>

#include "platform/win_types.h"

class BgrValue;

// The value's text through its display format, as long as it is, with the
// colour of the format section that made it (0 when none) in `*colour`
// when not null.
std::string bgrValueDisplayText(BgrValue* value, COLORREF* colour);

// Draws the value's text into `target` anchored at (x, y) with the
// alignment codes (88: the part's own), taking the format's colour as the
// part's text colour. Line k is drawn at the anchor moved by the line
// offset of line k; when clipWidth is positive each line is first cut to
// the box (clipX, clipY, clipWidth, clipHeight). Measures on `reference`.
// 0.
int16_t bgrDrawValueText(HDC reference, HDC target, int32_t x, int32_t y, int16_t horizontalAlign,
                         int16_t verticalAlign, int32_t clipX, int32_t clipY, int32_t clipWidth, int32_t clipHeight,
                         BgrValue* value);

// The same with the font's orientation left as it is, each line cut to a
// box of clipWidth x clipHeight whose top-left is the line's own position
// (clipX and clipY are not used).
int16_t bgrDrawValueTextAt(HDC reference, HDC target, int32_t x, int32_t y, int16_t horizontalAlign,
                           int16_t verticalAlign, int32_t clipX, int32_t clipY, int32_t clipWidth,
                           int32_t clipHeight, BgrValue* value);

// The turned extent of the value's text, results as bgrTextExtent (-1 as
// well for a value without text part).
int16_t bgrMeasureValueText(HDC reference, int32_t* width, int32_t* height, BgrValue* value);

// The offset from the anchor at which the value's text is drawn to the
// top-left of the box it takes: (*outX, *outY) = (boxX, boxY) less the
// anchor that bgrPlaceText gives in a box of the measured size at (0, 0),
// with the measured size. 0; -1 when measuring fails.
int16_t bgrPlaceValueText(HDC reference, int32_t boxX, int32_t boxY, int32_t* outX, int32_t* outY, int32_t* outWidth,
                          int32_t* outHeight, BgrValue* value);

// Whether the value's text fits in width x height: 0 reporting that size
// when it does; for an auto-sized part the result of fitting its font into
// that box (reporting that size); else -1 when it does not fit in
// largestWidth x largestHeight either, or 0 reporting its own extent. -2
// when measuring fails.
int16_t bgrFitValueText(HDC reference, int32_t width, int32_t height, int32_t largestWidth, int32_t largestHeight,
                        int32_t* outWidth, int32_t* outHeight, BgrValue* value);

// Makes these routines the drawing primitives' text drawer: the graph's
// step in the library's start-up (npLibInit), run before any graph is
// drawn; repeating it changes nothing.
void bgrInstallTextDrawer();
