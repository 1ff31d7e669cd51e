// The searches of the drop-down list over its item texts: exact, by prefix
// ignoring case, and by first character with wrap-around.
#pragma once

#include <cstdint>

// The first item from `start` equal to `text` (lstrcmp); -1 for none or an
// empty or null text.
int gfListFindExact(char* const* items, int count, int start, const char* text);

// The first item from `start` that begins with `text` ignoring case; -1 for
// none or an empty or null text.
int gfListFindPrefix(char* const* items, int count, int start, const char* text);

// The next item after `selection` whose first character equals `character`
// ignoring case, wrapping to the items from the first up to and including
// the selection; -1 for none.
int gfListFindChar(char* const* items, int count, int selection, char character);

// The next item after `selection` that begins with `text` ignoring case;
// when there is none and the text is one character long, the first such
// item before the selection. -1 for none.
int gfListFindPrefixAfter(char* const* items, int count, int selection, const char* text);
