// Measuring and placing graph texts: the extent of a multi-line text, flat
// and at its escapement, the anchor that puts a text in a box, where the
// following lines of a rotated text start, and the font height that fits a
// text into a box. Texts are given with their tilde escapes, which are
// resolved first; measuring uses the reference device context.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

class BgrTextPart;

// The height of one line of the part's font on `reference`: text height +
// external leading; 0 when the font cannot be selected.
int bgrFontLineHeight(HDC reference, BgrTextPart* part);

// The unrotated extent of `text` in the part's font as its LOGFONT stands:
// the widest line (carriage returns not counted) by lines x line height.
// Returns 0; 1 for an empty text (0, 0); -1 when the font cannot be
// selected; -2 when the character widths are unavailable.
int bgrTextExtentFlat(HDC reference, const char* text, int32_t* width, int32_t* height, BgrTextPart* part);

// Reduces the part's escapement into 0..3599 and asks for a TrueType font
// (output precision 7) when the text is turned, else for the default (0).
// Returns 0.
int bgrNormalizeEscapement(BgrTextPart* part);

// The extent of `text` turned by the part's escapement, which is normalised:
// the flat extent for 0 and 1800, swapped for 900 and 2700, else the sum of
// the projections of the flat box's sides. Results as bgrTextExtentFlat.
int bgrTextExtent(HDC reference, const char* text, int32_t* width, int32_t* height, BgrTextPart* part);

// The anchor for drawing `text` with the part's alignments, centred across
// the box's height, in the box whose top-left is (*x, *y) and whose size is
// boxWidth x boxHeight; the flat offsets are turned with a rotated text.
// Returns 0 with (*x, *y) the anchor; 1 for an empty text, -2 when measuring
// fails, leaving them.
int bgrPlaceText(HDC reference, const char* text, int32_t boxWidth, int32_t boxHeight, int32_t* x, int32_t* y,
                 BgrTextPart* part);

// Moves (*x, *y), the anchor of line 1, to the anchor of line `line` (from
// 1), down across the lines of the turned text. 0; -1 for a line below 1.
int bgrLineOffset(HDC reference, int line, int32_t* x, int32_t* y, BgrTextPart* part);

// For an auto-sized part, scales its font height so that the turned `text`
// fits in boxWidth x boxHeight; a text of several lines that would shrink
// below half is scaled by its line count more. 0; -1 when the part is not
// auto-sized; -2 for an empty box; -3 for an empty text or one that cannot
// be measured.
int bgrFitFontToBox(HDC reference, const char* text, int32_t boxWidth, int32_t boxHeight, BgrTextPart* part);
