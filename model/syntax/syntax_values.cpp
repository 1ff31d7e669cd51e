// Value primitives over the lexer's typed requests: a request of the wrong
// kind leaves the pending token in place, so a primitive that finds no value
// consumes nothing but the tokens it names.
#include "model/syntax/syntax_values.h"

#include <cstring>
#include <string>

#include "model/records/report_object.h"
#include "model/syntax/compile_context.h"
#include "model/syntax/keyword_tables.h"
#include "platform/kernel/ansi_text.h"
#include "runtime/text/lexer.h"
#include "runtime/text/number_text.h"
#include "runtime/text/text_helpers.h"

namespace {

bool textIs(const Token* token, const char* text) { return std::strcmp(token->text(), text) == 0; }

// The copy is made under the report's allocTag, not the compile's mark, so it survives the
// shPoolFreeTag that ends a successful gfCompile.
char* reportCopy(CompileContext* ctx, const char* text) {
  return shStrDup(ctx->report->heap, text, ctx->report->allocTag);
}

}  // namespace

// Only digits may follow the optional "-": "-12" builds magnitude 12 and yields -12, while "", "-"
// and "+5" are refused. *out is written only on success.
bool gfSynIntegerText(const char* text, int64_t low, int64_t high, int64_t* out) {
  const bool negative = *text == '-';
  if (negative) ++text;
  if (*text == '\0') return false;
  // Past this magnitude no int64 range can hold the value; stop before it
  // overflows the accumulator.
  constexpr int64_t LIMIT = int64_t{1} << 40;
  int64_t magnitude = 0;
  for (; *text != '\0'; ++text) {
    if (*text < '0' || *text > '9') return false;
    magnitude = magnitude * 10 + (*text - '0');
    // Tested after each digit, so the step before it starts from at most 2^40 and cannot overflow.
    // The cap holds whatever high allows; the 32-bit ranges passed by gfSynIntegerIn lie well
    // inside it.
    if (magnitude > LIMIT) return false;
  }
  const int64_t value = negative ? -magnitude : magnitude;
  if (value < low || value > high) return false;
  *out = value;
  return true;
}

int gfSynIntegerIn(CompileContext* ctx, int32_t* out, int32_t low, int32_t high) {
  TokenStream* ts = ctx->lexer;
  const bool parenthesised = shLexAccept(ts, LEX_LPAREN) != 0;
  bool negative = false;
  if (Token* sign = shLexNextToken(ts, LEX_OPERATOR)) {
    negative = textIs(sign, "-");
    shLexRelease(ts, sign);
  }
  Token* number = shLexNextToken(ts, LEX_INTEGER);
  if (number == nullptr) return 1;
  // The sign is joined to the digits before the range check, because -2147483648 fits an int32_t
  // while 2147483648 alone does not. The string is a copy, so the token can be released before the
  // conversion.
  const std::string text = std::string(negative ? "-" : "") + number->text();
  shLexRelease(ts, number);
  int64_t value = 0;
  const bool fits = gfSynIntegerText(text.c_str(), low, high, &value);
  // Taken before the range verdict is returned, so an error reported for the value stands behind
  // the whole parenthesised form. A missing ")" is not reported here.
  if (parenthesised) shLexAccept(ts, LEX_RPAREN);
  if (!fits) return 1;
  *out = static_cast<int32_t>(value);
  return 0;
}

int gfSynInteger(CompileContext* ctx, int32_t* out) { return gfSynIntegerIn(ctx, out, INT32_MIN, INT32_MAX); }

// *error is only ever set, never cleared, so the caller must start it at 0. The returned 0 means
// false only while *error is still 0.
int16_t gfSynBoolean(CompileContext* ctx, int* error) {
  Token* word = shLexNextToken(ctx->lexer, LEX_WORD);
  if (word == nullptr) {
    *error = 1;
    return 0;
  }
  const int16_t id = findKeyword(word->text(), BooleanKeywords.entries, BooleanKeywords.count);
  shLexRelease(ctx->lexer, word);
  if (id < 0) {
    *error = 1;
    return 0;
  }
  return id == KW_BOOLEAN_TRUE ? 1 : 0;
}

char* gfSynName(CompileContext* ctx, int* error) {
  Token* word = shLexNextToken(ctx->lexer, LEX_WORD);
  if (word == nullptr) {
    *error = 1;
    return nullptr;
  }
  // Copied before the release, since the text belongs to the token; the lower-casing then changes
  // the report's copy alone.
  char* name = reportCopy(ctx, word->text());
  shLexRelease(ctx->lexer, word);
  if (name != nullptr) AnsiLower(name);
  return name;
}

char* gfSynText(CompileContext* ctx) {
  Token* text = shLexNextToken(ctx->lexer, LEX_STRING);
  if (text == nullptr) return nullptr;
  char* copy = reportCopy(ctx, text->text());
  shLexRelease(ctx->lexer, text);
  return copy;
}

Token* gfSynRawString(CompileContext* ctx) { return shLexNextToken(ctx->lexer, LEX_STRING); }

int gfSynExpectOperator(CompileContext* ctx, const char* text) {
  Token* op = shLexNextToken(ctx->lexer, LEX_OPERATOR);
  if (op == nullptr) return 0;
  if (!textIs(op, text)) {
    // Pushed back so that the next request still finds the operator. This is what lets
    // gfSynOptionalComma probe for a "," without losing another operator.
    shLexPushBack(ctx->lexer, op, LEX_OPERATOR);
    return 0;
  }
  shLexRelease(ctx->lexer, op);
  return 1;
}

int gfSynExpectEquals(CompileContext* ctx) { return gfSynExpectOperator(ctx, "="); }

int gfSynOptionalComma(CompileContext* ctx) { return gfSynExpectOperator(ctx, ","); }

int gfSynSlideUp(CompileContext* ctx, int* allAbove, int* directlyAbove) {
  TokenStream* ts = ctx->lexer;
  Token* word = shLexNextToken(ts, LEX_WORD);
  // "0" arrives as an integer token, not a word, so a second request is needed to see it. Any
  // other integer, such as 1, falls through to the error result.
  if (word == nullptr) word = shLexNextToken(ts, LEX_INTEGER);
  if (word == nullptr) return 1;
  const char* text = word->text();
  int result = 0;
  if (keywordCompare(text, "allabove") == 0) {
    *allAbove = 1;
  } else if (keywordCompare(text, "directlyabove") == 0) {
    *directlyAbove = 1;
  } else if (keywordCompare(text, "no") == 0 || keywordCompare(text, "false") == 0 ||
             keywordCompare(text, "off") == 0 || std::strcmp(text, "0") == 0) {
    *allAbove = 0;
    *directlyAbove = 0;
  } else {
    result = 1;
  }
  shLexRelease(ts, word);
  return result;
}

// The word is consumed even when the result is -1, so it cannot be read again. An unknown word
// leaves *id negative and skips the "=" test; with no word at all, *id keeps its old value.
int gfSynAttributeKeyword(CompileContext* ctx, const KeywordTable& table, int16_t* id) {
  Token* word = shLexNextToken(ctx->lexer, LEX_WORD);
  if (word == nullptr) return 0;
  *id = findKeyword(word->text(), table.entries, table.count);
  shLexRelease(ctx->lexer, word);
  if (*id < 0 || gfSynExpectEquals(ctx) == 0) return -1;
  return 1;
}
