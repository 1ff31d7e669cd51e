// The LIKE operator's patterns: the compile of a pattern text with % and _
// and an escape character into the internal form, and the match of a text
// against that form. A floating segment (the text after a %) matches at its
// first occurrence only; nothing is tried again when the rest then fails.
#pragma once

#include "expr/tree/expr_tree.h"

// Codes of the internal form; every other byte is a literal character.
constexpr char LIKE_ANY_CHARACTER = 1;  // _
constexpr char LIKE_SEGMENT_START = 2;  // a % followed by more pattern
constexpr char LIKE_SEGMENT_END = 3;
constexpr char LIKE_REST = 4;           // a % that ends the pattern

// The escape character when the LIKE has no ESCAPE expression.
constexpr char LIKE_DEFAULT_ESCAPE = 1;

// Compiles `pattern` with escape character `escape` (the next character after
// it is taken literally) into a new NUL-terminated piece of the control's
// pool, which the caller frees. Null, with nothing left allocated, when the
// pattern is refused: an escape character at its end, or two % in a row.
char* gfLikeCompilePattern(const EvalContext* ctx, const char* pattern, char escape);

// 1 when `text` matches the compiled `pattern`, else 0.
int gfLikeMatch(const char* text, const char* pattern);
