// Value primitives over the lexer's typed requests: a request of the wrong
// kind leaves the pending token in place, so a primitive that finds no value
// consumes nothing but the tokens it names.
#include "model/syntax_values.h"

#include <cstring>

#include "model/compile_context.h"
#include "model/keyword_tables.h"
#include "model/report_object.h"
#include "platform/kernel/ansi_text.h"
#include "runtime/lexer.h"
#include "runtime/number_text.h"
#include "runtime/text_helpers.h"

namespace {

// Compares exactly, which suits operators; words go through keywordCompare or findKeyword, which
// ignore letter case.
bool textIs(const Token* token, const char* text) { return std::strcmp(token->text(), text) == 0; }

// Copies into the report's heap so that the text outlives its token, which the callers release
// right afterwards.
char* reportCopy(CompileContext* ctx, const char* text) {
  return shStrDup(ctx->report->heap, text, ctx->report->allocTag);
}

}  // namespace

// Returns 0 on success and 1 when no integer follows. On failure *out is untouched, but a
// parenthesis or sign already read stays consumed.
int gfSynInteger(CompileContext* ctx, int32_t* out) {
  TokenStream* ts = ctx->lexer;
  const bool parenthesised = shLexAccept(ts, LEX_LPAREN) != 0;
  bool negative = false;
  if (Token* sign = shLexNextToken(ts, LEX_OPERATOR)) {
    negative = textIs(sign, "-");
    shLexRelease(ts, sign);
  }
  Token* number = shLexNextToken(ts, LEX_INTEGER);
  if (number == nullptr) return 1;
  // The sign is applied below in unsigned arithmetic, because negating the smallest int32_t as a
  // signed number would overflow. For 5 it computes 0 - 5 = 0xFFFFFFFB, which is -5.
  const int32_t value = shAtol(number->text());
  shLexRelease(ts, number);
  *out = negative ? static_cast<int32_t>(0u - static_cast<uint32_t>(value)) : value;
  // Taken only if this call read the opening one; otherwise the ")" belongs to the enclosing list
  // and must stay for the caller.
  if (parenthesised) shLexAccept(ts, LEX_RPAREN);
  return 0;
}

// *error is only ever set, not cleared, so the caller must start it at 0; the returned 0 alone
// cannot tell false from failure. An unknown word is consumed.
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

// The copy is lowered so that names can be compared without regard to case. Null with *error
// unchanged means that the copy failed, not that the name was missing.
char* gfSynName(CompileContext* ctx, int* error) {
  Token* word = shLexNextToken(ctx->lexer, LEX_WORD);
  if (word == nullptr) {
    *error = 1;
    return nullptr;
  }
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

// Hands over the token itself instead of a copy, so the caller has to release it.
Token* gfSynRawString(CompileContext* ctx) { return shLexNextToken(ctx->lexer, LEX_STRING); }

// A different operator is pushed back, so a caller can test for "," and then for something else
// without losing a token.
int gfSynExpectOperator(CompileContext* ctx, const char* text) {
  Token* op = shLexNextToken(ctx->lexer, LEX_OPERATOR);
  if (op == nullptr) return 0;
  if (!textIs(op, text)) {
    shLexPushBack(ctx->lexer, op, LEX_OPERATOR);
    return 0;
  }
  shLexRelease(ctx->lexer, op);
  return 1;
}

int gfSynExpectEquals(CompileContext* ctx) { return gfSynExpectOperator(ctx, "="); }

int gfSynOptionalComma(CompileContext* ctx) { return gfSynExpectOperator(ctx, ","); }

// Returns 1 for a missing or unknown value. The two "above" words set their own flag and leave the
// other alone, while the negative words clear both. The integer request is there for "0", which is
// not a word token.
int gfSynSlideUp(CompileContext* ctx, int* allAbove, int* directlyAbove) {
  TokenStream* ts = ctx->lexer;
  Token* word = shLexNextToken(ts, LEX_WORD);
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
  // Released only now because text points into the token.
  shLexRelease(ts, word);
  return result;
}

// Returns 1 with *id set, 0 when no word follows and nothing was consumed, or -1 for an unknown
// word or a missing "=".
int gfSynAttributeKeyword(CompileContext* ctx, const KeywordTable& table, int16_t* id) {
  Token* word = shLexNextToken(ctx->lexer, LEX_WORD);
  if (word == nullptr) return 0;
  *id = findKeyword(word->text(), table.entries, table.count);
  shLexRelease(ctx->lexer, word);
  // The id is tested first, so after an unknown word the "=" is still unread.
  if (*id < 0 || gfSynExpectEquals(ctx) == 0) return -1;
  return 1;
}
