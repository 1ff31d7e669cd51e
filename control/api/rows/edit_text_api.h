// The text of the current cell's in-place edit by window handle: read in
// the column's data form, and set as if typed. While the control is
// accepting an edited text and telling the host of it, that text is the
// one read.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

// Copies the edit's text into `buffer` (`length` bytes, cut to length - 1
// and terminated). 0; -3 for a member of a nested report, a control without
// rows, current cell or tab stops; -5 for a window that is no control, a
// null buffer or a length below 1; -6 when the edit holds the null value.
int16_t gfApiGetText(HWND window, char* buffer, int16_t length);

// The length of the text gfApiGetText gives, or its codes.
int16_t gfApiGetTextLength(HWND window);

// Puts `text` into the edit and marks it changed, so that it is accepted
// like typed text when the cell is left. 0; -3 for a member of a nested
// report, a crosstab, a control without rows, current cell or tab stops;
// -5 for a window that is no control or a null text.
int16_t gfApiSetText(HWND window, const char* text);
