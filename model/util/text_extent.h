// Text measuring for layout and painting: the line height of the current
// font and the extent of a text that may hold several lines or mnemonic
// ampersands.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

// The height of the font selected into `dc` plus its external leading.
int16_t gfModelLineHeight(HDC dc);

// The extent of `text` in the font selected into `dc`, into `size`. A null
// text measures 0 by 0. A text of more than one character that holds a CR is
// measured line by line (lines end at CR): the widest line's width and the
// tallest line's height times the number of lines. Otherwise, when
// `stripMnemonics` is nonzero and the text holds an "&" and is shorter than
// 256 characters, it is measured with each single "&" removed and each "&&"
// as one "&". Any other text is measured as one line.
void gfModelTextExtent(HDC dc, const char* text, SIZE* size, int stripMnemonics);
