// Control characters of texts that come into a report (edits, imports): the
// canonical form in which each family of control codes is kept.
#pragma once

// Rewrites control characters of `text` in place: 1, 3 and 4 become 2; 5, 7
// and 8 become 6; 9 becomes 10; 11, 13 and 14 become 12; 15 becomes 16; 17
// becomes 18; 19 to 22 become a blank; from a 23 up to the next 24 nothing
// changes; the character after a 26 becomes 6 (that change is not counted).
// Returns 1 when a character was changed, else 0.
int gfModelNormalizeControlCodes(char* text);
