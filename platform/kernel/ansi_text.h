// Text in the Windows ANSI code page (Windows-1252): case mapping, character
// classes, stepping, the lstr* copies and the dictionary-order comparisons.
// Case and order come from one collation table covering all 256 code points,
// so AnsiUpper, IsCharUpper and lstrcmp can never disagree about a character.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

// Upper-cases (lower-cases) a NUL-terminated text in place and returns it;
// nullptr gives nullptr. Letters without a partner of the other case in the
// code page (ß, µ, ƒ, ª, º) stay as they are.
LPSTR AnsiUpper(LPSTR text);
LPSTR AnsiLower(LPSTR text);

// One character: the forms Windows reached by passing the character in place
// of a text pointer.
char AnsiUpperChar(char character);
char AnsiLowerChar(char character);

// Converts `length` bytes in place, NULs included, and returns `length`.
UINT AnsiUpperBuff(LPSTR buffer, UINT length);
UINT AnsiLowerBuff(LPSTR buffer, UINT length);

// The next character after `current`, or `current` itself at the terminating
// NUL. Every character of the code page is one byte.
char* AnsiNext(char* current);
const char* AnsiNext(const char* current);

// The character before `current` in the text starting at `start`, or `start`
// when `current` is at or before it.
char* AnsiPrev(char* start, char* current);
const char* AnsiPrev(const char* start, const char* current);

// Character classes. Alphanumeric counts the superscript digits as digits.
BOOL IsCharAlpha(char character);
BOOL IsCharAlphaNumeric(char character);
BOOL IsCharUpper(char character);
BOOL IsCharLower(char character);

// Length in bytes; nullptr counts as empty.
int lstrlen(LPCSTR text);

// Copies `source` with its NUL and returns `destination`.
LPSTR lstrcpy(LPSTR destination, LPCSTR source);

// Copies at most `size` - 1 bytes of `source` and a NUL into `destination`
// (which holds `size` bytes) and returns it; nothing is written when `size`
// is below 1.
LPSTR lstrcpyn(LPSTR destination, LPCSTR source, int size);

// Appends `source` to `destination` and returns `destination`.
LPSTR lstrcat(LPSTR destination, LPCSTR source);

// Dictionary order: negative, 0 or positive. Texts are compared by their base
// letters first (accents folded, ligatures spelled out: Æ as AE), with control
// characters before punctuation, punctuation before digits and digits before
// letters; then, on a tie, by accents; then, for lstrcmp only, by case, lower
// case first. A shorter text sorts before any longer text it begins. A null
// pointer sorts before every text, "" included.
int lstrcmp(LPCSTR left, LPCSTR right);
int lstrcmpi(LPCSTR left, LPCSTR right);

// The collation elements a sort prefix holds.
constexpr int kSortPrefixElements = 8;

// The base letters of the first kSortPrefixElements collation elements of
// `text`, packed so that prefixes compare as integers in lstrcmp's order:
// when the prefixes of two texts differ, lstrcmp orders the texts as their
// prefixes are ordered; equal prefixes say nothing (the texts may still
// differ later, or in accents or case). A null text gives the prefix of "".
uint64_t AnsiSortPrefix(LPCSTR text);
