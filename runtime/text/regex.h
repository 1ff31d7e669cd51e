// The small pattern matcher behind the expression function match() and name
// patterns. A pattern is compiled into a byte code in the caller's buffer;
// the code is then searched for in NUL-terminated texts. Answers are those
// of greedy backtracking (the longest repetition first), found in time
// linear in the text for every pattern.
//
// Syntax: a character matches itself, "\" makes the next one ordinary; "."
// any character; "^" the start and "$" the end of the searched text (wherever
// they stand); "[...]" one character of a set, "[^...]" one outside it, with
// ranges "a-z" ("-" first or last is ordinary, "\" escapes); "*", "+", "?"
// after a character, "." or a set repeat it.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

// The byte code.
constexpr BYTE REGEX_STOP = 0;          // end of code, after the final REGEX_CLOSE
constexpr BYTE REGEX_LITERAL = 1;       // followed by the character
constexpr BYTE REGEX_START = 2;
constexpr BYTE REGEX_END = 3;
constexpr BYTE REGEX_ANY = 4;
constexpr BYTE REGEX_SET = 5;           // length byte (1 + element bytes), elements
constexpr BYTE REGEX_NEGATED_SET = 6;   // as REGEX_SET
constexpr BYTE REGEX_STAR = 7;          // followed by the atom, then REGEX_CLOSE
constexpr BYTE REGEX_PLUS = 8;          // as REGEX_STAR
constexpr BYTE REGEX_OPTIONAL = 9;      // as REGEX_STAR
constexpr BYTE REGEX_RANGE = 10;        // set element: low, high
constexpr BYTE REGEX_CLOSE = 11;        // end of the pattern or of a repeated atom

// Compile errors.
constexpr int16_t REGEX_ERR_BUFFER = 1;     // the buffer is too small
constexpr int16_t REGEX_ERR_SET = 2;        // a set without "]" (or over 254 element bytes), or a trailing "\"
constexpr int16_t REGEX_ERR_EMPTY_SET = 4;  // "[]" or "[^]"
constexpr int16_t REGEX_ERR_REPEAT = 5;     // "*", "+", "?" first, or after "^", "$" or a repetition

// Compiles pattern into buffer (bufferSize bytes). Returns 0, or an error
// code: REGEX_ERR_BUFFER as soon as a byte does not fit, so that the caller
// can grow the buffer and compile again.
int16_t shRegexCompile(int16_t bufferSize, const char* pattern, BYTE* buffer);

// Number of non-overlapping matches of code found scanning text from left to
// right, each search resuming where the last match ended; an empty match
// counts and ends the scan. 0 for an empty text.
int shRegexSearch(const char* text, const BYTE* code);

// The position just past a match of code that begins exactly at position
// (inside the text starting at textStart), or null when there is none.
const char* shRegexMatch(const char* textStart, const char* position, const BYTE* code);

// Entries that do nothing and return 0.
int16_t shRegexStubA(int16_t, int16_t, int16_t);
int16_t shRegexStubB(int16_t, int16_t, int16_t, int16_t);
