// The tilde escapes of graph texts, resolved before a text is measured or
// drawn, and the line count they give.
#pragma once

#include <string>

// `text` with every tilde sequence replaced by the one character it stands
// for: ~n line feed, ~r carriage return, ~t tab, ~b code 8, ~f and ~v code
// 11 (either case); ~ and 1 to 3 decimal digits, or ~o and 1 to 3 octal
// digits, the number modulo 256; ~h and 1 or 2 upper-case hexadecimal
// digits, the number; ~ and any other character, that character. A tilde
// ending the text, or a sequence giving code 0, ends the text. Null gives
// the empty text.
std::string bgrResolveTildes(const char* text);

// 1 + the number of line feeds of `text` once its escapes are resolved.
int bgrTextLineCount(const char* text);
