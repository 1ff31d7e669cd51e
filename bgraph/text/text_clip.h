// Cutting one line of a graph text to what fits in a box along the text's
// direction.
#pragma once

#include <cstdint>
#include <string>

#include "platform/win_types.h"

class BgrTextPart;

// Cuts `*text` (with its tilde escapes) to the characters whose running
// width in the part's font stays within the usable length of the box
// (boxX, boxY, boxWidth, boxHeight) for a line anchored at (x, y): the box
// width for flat and upside-down texts, its height for upright ones, and
// otherwise the shorter of the chords through the anchor and through the
// next line's anchor in the text's direction. A line feed or carriage
// return ends the kept text; an empty box or no usable length empties it.
// The kept text has its escapes resolved. Returns 0; -1 for no text (null
// or empty, left as it is); -2 when the font cannot be selected; -3 when the
// character widths are unavailable.
int bgrClipTextToBox(HDC reference, int32_t x, int32_t y, int32_t boxX, int32_t boxY, int32_t boxWidth,
                     int32_t boxHeight, std::string* text, BgrTextPart* part);

// The same for a text whose escapes are resolved already, so that a tilde
// it holds is kept as a character.
int bgrClipResolvedText(HDC reference, int32_t x, int32_t y, int32_t boxX, int32_t boxY, int32_t boxWidth,
                        int32_t boxHeight, std::string* text, BgrTextPart* part);
