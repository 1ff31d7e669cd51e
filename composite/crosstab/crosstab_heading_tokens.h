// Heading texts of a column group put in place of the "@" tokens of copied
// expressions. Headings come from row data, so they only ever become the
// value of a string literal, never expression syntax.
#pragma once

#include <cstdint>

struct PoolHeap;

// A copy of expression text `text` (in `heap` under `tag`) with every "@"
// token replaced by `heading`: inside a string literal the token runs to
// the literal's closing quote and the heading is escaped for the literal;
// outside one the token is "@" and the name after it, and becomes a
// double-quoted, escaped literal of the heading.
char* gfCrossPutHeadingInExpression(PoolHeap* heap, uint32_t tag, const char* text, const char* heading);
