// Character and text helpers every module uses: case and collation of single
// characters in the ANSI code page, the NUL-terminated text routines, word
// capitalisation, and duplication of texts into pool pieces, the C run
// time's heap and wide-character form.
#pragma once

#include <cstdint>

#include "runtime/memory/pool_heap.h"

// One character's case, by the code page's case tables.
char shCharLower(char character);
char shCharUpper(char character);

// Dictionary order of two characters taken as one-character texts (lstrcmp,
// and lstrcmpi without regard to case): negative, 0 or positive.
int shCharCollate(char left, char right);
int shCharCollateNoCase(char left, char right);

// The first occurrence of `character` in `text`, or null; searching for the
// NUL itself gives null.
char* shStrChr(const char* text, char character);

// How many times `character` occurs in `text` (0 for null).
int shCountChar(const char* text, char character);

// The first occurrence of `needle` in `text`, or null; an empty needle gives
// `text`.
char* shStrStr(const char* text, const char* needle);

// Copies `source` with its NUL into `destination` and returns `destination`.
char* shStrCpy(char* destination, const char* source);

// The length of a NUL-terminated text.
uint32_t shStrLen(const char* text);

// Copies at most `count` characters of `source` into `destination`, then a
// NUL after them, and NULs up to `count` bytes. A source of `count` or more
// characters puts the NUL at index `count`, so `destination` needs
// `count` + 1 bytes. Returns `destination`.
char* shStrNCpy(char* destination, const char* source, uint32_t count);

// Overwrites the trailing occurrences of `character` with NULs; returns `text`.
char* shStrTrimRight(char* text, char character);

// Removes every occurrence of `character` in place; returns `text`.
char* shStrRemoveChar(char* text, char character);

// Capitalises the words of `text` in place and returns it: "-" and "_" become
// blanks; a blank, tab, CR, LF, "-" or "_" starts a new word; the first
// character of each word is upper-cased and every other one lower-cased.
char* shWordCap(char* text);

// A copy of `text` (not null) in a new piece of `heap` under `tag`, owned by
// the caller. shStrDupAlias is a second entry of it.
char* shStrDup(PoolHeap* heap, const char* text, uint32_t tag);
char* shStrDupAlias(PoolHeap* heap, const char* text, uint32_t tag);

// A copy of `text` from the C run time's heap (release it with free()), or
// null for null.
char* shStrDupLocal(const char* text);

// A wide (2 bytes a character) copy of an ANSI text, and an ANSI copy of a
// wide text, in a new piece under `tag`. Characters convert as the C run
// time's conversions do in its standard locale: each byte is the code unit of
// the same value; a code unit above 255 has no byte and becomes '?'.
char16_t* shStrDupWide(PoolHeap* heap, const char* text, uint32_t tag);
char* shStrDupNarrow(PoolHeap* heap, const char16_t* text, uint32_t tag);

// Copies `source` with its NUL into `destination` and returns `destination`.
char* shStrCopyStep(char* destination, const char* source);

// A copy of `text` made through shStrCopyStep in a piece of 6 x length + 1
// bytes, then shrunk to the copy's length + 1; null for null. The piece
// belongs to the caller under `tag`.
char* shStrDupCopyStep(PoolHeap* heap, const char* text, uint32_t tag);
