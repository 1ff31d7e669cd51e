// The value primitives every statement parser of the report syntax shares:
// integers, booleans, names, quoted texts, "=" and ",", slide-up values, and
// the attribute-keyword step that starts each attribute of a statement. Each
// releases the tokens it takes.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

struct CompileContext;
struct KeywordTable;
struct Token;

// An optional "(", an optional operator ("-" negates, any other operator is
// dropped), an integer, and a ")" when the "(" was taken and one follows.
// Returns 0 with *out set, or 1 when no integer follows or its value lies
// outside low..high (the integer's tokens are taken either way, so the
// error stands at the value).
int gfSynIntegerIn(CompileContext* ctx, int32_t* out, int32_t low, int32_t high);

// gfSynIntegerIn over the whole 32-bit range.
int gfSynInteger(CompileContext* ctx, int32_t* out);

// An integer for a field of type Field: gfSynIntegerIn with low..high
// narrowed to what the field holds. True with *out set.
template <typename Field>
bool gfSynIntegerField(CompileContext* ctx, Field* out, int64_t low = std::numeric_limits<Field>::min(),
                       int64_t high = std::numeric_limits<Field>::max()) {
  int32_t value = 0;
  const int64_t fieldLow = std::max<int64_t>({low, std::numeric_limits<Field>::min(), INT32_MIN});
  const int64_t fieldHigh = std::min<int64_t>({high, std::numeric_limits<Field>::max(), INT32_MAX});
  if (gfSynIntegerIn(ctx, &value, static_cast<int32_t>(fieldLow), static_cast<int32_t>(fieldHigh)) != 0) return false;
  *out = static_cast<Field>(value);
  return true;
}

// Converts a decimal integer text, with an optional leading "-", when its
// value lies within low..high. False for any other text.
bool gfSynIntegerText(const char* text, int64_t low, int64_t high, int64_t* out);

// The next word as a boolean: yes and true 1, no and false 0. Any other
// word, or none, sets *error to 1 and yields 0.
int16_t gfSynBoolean(CompileContext* ctx, int* error);

// The next word, lower-cased, as a copy in the report's heap; null with
// *error set to 1 when no word follows.
char* gfSynName(CompileContext* ctx, int* error);

// The next quoted text as a copy in the report's heap, or null when none
// follows.
char* gfSynText(CompileContext* ctx);

// The next quoted-text token itself (the caller now holds its reference), or
// null when none follows.
Token* gfSynRawString(CompileContext* ctx);

// 1 when the next token is "=" (taken), else 0 (an operator token is pushed
// back).
int gfSynExpectEquals(CompileContext* ctx);

// 1 when a "," was taken, else 0 (an operator token is pushed back).
int gfSynOptionalComma(CompileContext* ctx);

// A slide-up value: "allabove" sets *allAbove, "directlyabove" sets
// *directlyAbove, and "no", "false", "off" and "0" clear both, in any case.
// Returns 0, or 1 for any other word or none.
int gfSynSlideUp(CompileContext* ctx, int* allAbove, int* directlyAbove);

// Starts an attribute of a statement: takes a word, looks it up in `table`
// and takes the "=" after it. Returns 1 with *id set, 0 when no word follows
// (the statement's attributes are over), -1 for an unknown word or a missing
// "=".
int gfSynAttributeKeyword(CompileContext* ctx, const KeywordTable& table, int16_t* id);

// 1 when the next token is an operator whose text is `text` (taken); else 0
// and an operator token is pushed back.
int gfSynExpectOperator(CompileContext* ctx, const char* text);
