// wsprintf and wvsprintf: USER's own formatter, with the Windows 3.1 rules.
// The arguments are read as a 16-bit program pushed them: an int for %d, %i,
// %u, %x, %X and %c, of which only the low 16 bits count, a LONG or DWORD
// for the l forms (%ld, %li, %lu, %lx, %lX), and a string pointer for %s.
#pragma once

#include <cstdarg>

#include "platform/win_types.h"

// The most a call writes, its NUL included.
constexpr int WSPRINTF_LIMIT = 1024;

// Formats into `buffer` (at least WSPRINTF_LIMIT bytes, or as many as the
// output needs) and returns the number of characters written, the NUL not
// counted. A conversion is %[-][#][0][width][.precision][l]type: '-' pads on
// the right, '0' pads numbers with zeros, '#' puts 0x (0X) before hex
// numbers, width is the least field width, precision the least number of
// digits of a number or the most characters of a string. %% writes %; a %
// before any other character writes that character. A null %s writes
// "(null)". Output stops at WSPRINTF_LIMIT - 1 characters.
int wsprintf(LPSTR buffer, LPCSTR format, ...);
int wvsprintf(LPSTR buffer, LPCSTR format, va_list arguments);
