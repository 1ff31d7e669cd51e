// The value parsers Modify's setters share: an attribute value after the
// "=" of a statement (a number, a quoted text, a boolean word), compiled
// into a value record of the wanted root type; plain integers and boolean
// words for flags; the slide settings; and the escape for callers that put
// user text into a Modify statement.
#pragma once

#include <cstdint>

#include "runtime/memory/pool_heap.h"

struct CompiledExpr;
struct ModifyContext;
struct ObjectRecord;

// The next value of the statement as a value record of root type `type`
// (35 number, 36 integer, 37 text, 38 display format, 41 date-time, 43
// pointer, 175 any, 182 expression list), compiled with the report's column
// symbols. Numbers may be written bare for types 35 and 36 (36 only whole
// numbers), with a "-" before them, and as TRUE, YES, FALSE or NO; any type
// takes a quoted text. Except for types 175 and 182 (a comma-separated list
// of expressions) the text "default<TAB>expression" (written ~t in the
// statement) holds a constant default and an expression.
// Returns the value (the caller owns it), or null with *error set to 1 when
// the value is missing, malformed or does not compile. A value with an
// expression part marks the report as having dynamic attributes.
CompiledExpr* gfModParseValue(ModifyContext* context, int* error, uint16_t type);

// The next value as an integer value record carrying the axis mark `axis`
// (AXIS_NONE, AXIS_HORIZONTAL or AXIS_VERTICAL); null on error.
CompiledExpr* gfModParseAxisInteger(ModifyContext* context, int16_t axis);

// A plain integer: an optional punctuation token ("-" negates, any other is
// dropped) and an integer literal, or a quoted text holding an optional sign
// and decimal digits only. 1 with the value in *result, or 0.
int gfModParseInteger(ModifyContext* context, int32_t* result);

// A boolean word (TRUE, YES 1; FALSE, NO 0). On failure *error is set to 1
// and the result is 0.
int gfModParseBoolean(ModifyContext* context, int* error);

// SLIDELEFT=<boolean word>: sets or clears the object's slide-left flag.
// Returns 0 when applied, 1 on error.
int gfModSetSlideLeft(ModifyContext* context, ObjectRecord* object);

// SLIDEUP=<word or quoted text>: "allabove", "directlyabove", or "no",
// "false", "off", "0" (any case). On success the window is invalidated and,
// when the detail band's height is automatic, relayout is asked for.
// Returns 0 when applied, 1 on error.
int gfModSetSlideUp(ModifyContext* context, ObjectRecord* object);

// A copy of `text` in `heap` under `tag` that can stand between single or
// double quotes in a Modify statement: a tilde before every tilde, double
// quote and single quote, and TAB, CR and LF written as ~t, ~r and ~n. A
// null text gives the empty copy. The caller frees it with shPoolFree.
char* gfModEscapeString(PoolHeap* heap, uint32_t tag, const char* text);
