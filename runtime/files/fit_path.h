// Shortening a path with "..." so that it fits a control: «c:\...\file.dll»
// keeps the drive and the file, other texts keep both ends.
#pragma once

#include "platform/win_types.h"

// Shortens `text` in place to at most `count` characters (at most 258) when
// it is longer. A text with two backslashes or more keeps a head up to a
// backslash and a tail of whole backslash-led components, as many as fit
// beside "..." (the head may stay empty; when not even the last component
// fits, the text is shortened as other texts are). Other texts keep their
// first and last (count - 3) / 2 characters around "...". Nothing changes
// for a null text or a count below 4.
void shAbbreviatePath(char* text, int count);

// Shortens `text` in place so that it fits `width` pixels of `hdc`'s current
// font, counting in average characters of the text (its extent divided by its
// length); a text that fits stays.
void shFitPathToWidth(HDC hdc, char* text, int width);

// shFitPathToWidth for the client width of `window` with the window's font.
void shFitPathToWindow(HWND window, char* text);
