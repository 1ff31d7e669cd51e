// Modify's value parsers. A value is read as its text first (a number
// literal, a quoted text or a boolean word) and then compiled for the
// wanted root type with the report's column symbols, exactly as the report
// source compiles its attribute values.
#include "props/values/value_parsers.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "expr/compile/compiler.h"
#include "expr/compile/symbol_table.h"
#include "expr/tree/expr_tree.h"
#include "expr/tree/node_types.h"
#include "model/records/band_record.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/syntax/keyword_tables.h"
#include "model/syntax/syntax_values.h"
#include "model/util/report_window.h"
#include "props/modify_context.h"
#include "runtime/text/lexer.h"
#include "runtime/text/text_helpers.h"

namespace {

// The context's compile state reading the context's lexer, for the value
// primitives of the report syntax.
CompileContext* compileState(ModifyContext* context) {
  context->compile.lexer = context->lexer;
  context->compile.report = context->report;
  context->compile.heap = context->heap;
  context->compile.mark = context->mark;
  return &context->compile;
}

// A number literal, with a "-" before it when one is there, into `text`.
// Returns 1 when a number was taken, 0 when none is there (nothing read),
// -1 for a "-" that no number follows.
int readNumber(TokenStream* lexer, bool realToo, std::string* text) {
  bool negative = false;
  if (Token* sign = shLexNextToken(lexer, LEX_OPERATOR)) {
    if (std::strcmp(sign->text(), "-") != 0) {
      shLexPushBack(lexer, sign, LEX_OPERATOR);
      return 0;
    }
    shLexRelease(lexer, sign);
    negative = true;
  }
  Token* digits = shLexNextToken(lexer, LEX_INTEGER);
  if (digits == nullptr && realToo) digits = shLexNextToken(lexer, LEX_REAL);
  if (digits == nullptr) return negative ? -1 : 0;
  *text = negative ? "-" : "";
  *text += digits->text();
  shLexRelease(lexer, digits);
  return 1;
}

// TRUE, YES, FALSE or NO as "1" or "0"; false for any other word or none.
bool readBooleanText(TokenStream* lexer, std::string* text) {
  Token* word = shLexNextToken(lexer, LEX_WORD);
  if (word == nullptr) return false;
  const int16_t id = findKeyword(word->text(), BooleanKeywords.entries, BooleanKeywords.count);
  shLexRelease(lexer, word);
  if (id < 0) return false;
  *text = id == KW_BOOLEAN_TRUE ? "1" : "0";
  return true;
}

// The value's text as the statement writes it; false on a syntax error,
// which a whole number that does not fit a 32-bit value is, as in the
// report source.
bool readValueText(TokenStream* lexer, uint16_t type, std::string* text) {
  const bool numeric = type == ROOT_INTEGER || type == ROOT_NUMBER;
  if (numeric) {
    const int number = readNumber(lexer, type == ROOT_NUMBER, text);
    if (number < 0) return false;
    if (number > 0) {
      int64_t value = 0;
      return type != ROOT_INTEGER || gfSynIntegerText(text->c_str(), INT32_MIN, INT32_MAX, &value);
    }
  }
  if (Token* quoted = shLexNextToken(lexer, LEX_STRING)) {
    *text = quoted->text();
    shLexRelease(lexer, quoted);
    return true;
  }
  return numeric && readBooleanText(lexer, text);
}

// A decimal text with an optional sign, in 32 bits, into *out.
bool wholeNumber(const char* text, int32_t* out) {
  bool negative = false;
  if (*text == '+' || *text == '-') negative = *text++ == '-';
  if (*text == '\0') return false;
  int64_t number = 0;
  for (; *text != '\0'; ++text) {
    if (*text < '0' || *text > '9') return false;
    number = number * 10 + (*text - '0');
    if (number > int64_t{INT32_MAX} + 1) return false;
  }
  if (negative) number = -number;
  if (number > INT32_MAX) return false;
  *out = static_cast<int32_t>(number);
  return true;
}

}  // namespace

CompiledExpr* gfModParseValue(ModifyContext* context, int* error, uint16_t type) {
  std::string text;
  if (!readValueText(context->lexer, type, &text)) {
    *error = 1;
    return nullptr;
  }
  ReportObject* report = context->report;
  if (context->symbols == nullptr) {
    if (report->symbols == nullptr) gfExprBuildSymbols(report);
    context->symbols = report->symbols;
  }
  if (context->symbols == nullptr) {
    *error = 1;
    return nullptr;
  }
  context->symbols->text = text.c_str();
  char message[EXPR_MESSAGE_SIZE] = "";
  const int defaultForm = type != ROOT_ANY && type != ROOT_LIST ? 1 : 0;
  CompiledExpr* value = gfExprCompileText(context->symbols, type, defaultForm, message);
  context->symbols->text = nullptr;
  if (value == nullptr) {
    *error = 1;
    return nullptr;
  }
  if (value->tree != nullptr && type != ROOT_ANY) report->stateFlags |= STATE_HAS_EXPRESSIONS;
  return value;
}

CompiledExpr* gfModParseAxisInteger(ModifyContext* context, int16_t axis) {
  int error = 0;
  CompiledExpr* value = gfModParseValue(context, &error, ROOT_INTEGER);
  if (error != 0 || value == nullptr) return nullptr;
  if (auto* integer = exprRootAs<IntegerRoot>(value)) integer->axis = axis;
  return value;
}

int gfModParseInteger(ModifyContext* context, int32_t* result) {
  TokenStream* lexer = context->lexer;
  bool negative = false;
  if (Token* punctuation = shLexNextToken(lexer, LEX_OPERATOR)) {
    negative = std::strcmp(punctuation->text(), "-") == 0;
    shLexRelease(lexer, punctuation);
  }
  Token* token = shLexNextToken(lexer, LEX_INTEGER);
  if (token == nullptr) token = shLexNextToken(lexer, LEX_STRING);
  if (token == nullptr) return 0;
  int32_t number = 0;
  const bool read = wholeNumber(token->text(), &number);
  shLexRelease(lexer, token);
  if (!read || (negative && number == INT32_MIN)) return 0;
  *result = negative ? -number : number;
  return 1;
}

int gfModParseBoolean(ModifyContext* context, int* error) { return gfSynBoolean(compileState(context), error); }

int gfModSetSlideLeft(ModifyContext* context, ObjectRecord* object) {
  int error = 0;
  const int flag = gfModParseBoolean(context, &error);
  if (error != 0) return 1;
  if (flag != 0) {
    object->flags |= OBJFLAG_SLIDELEFT;
  } else {
    object->flags &= static_cast<uint16_t>(~OBJFLAG_SLIDELEFT);
  }
  return 0;
}

int gfModSetSlideUp(ModifyContext* context, ObjectRecord* object) {
  TokenStream* lexer = context->lexer;
  if (Token* quoted = shLexNextToken(lexer, LEX_STRING)) shLexPushBack(lexer, quoted, LEX_WORD);
  int allAbove = 0;
  int directlyAbove = 0;
  if (gfSynSlideUp(compileState(context), &allAbove, &directlyAbove) != 0) return 1;
  object->flags &= static_cast<uint16_t>(~(OBJFLAG_SLIDEUP_ALL_ABOVE | OBJFLAG_SLIDEUP_DIRECTLY_ABOVE));
  if (allAbove != 0) object->flags |= OBJFLAG_SLIDEUP_ALL_ABOVE;
  if (directlyAbove != 0) object->flags |= OBJFLAG_SLIDEUP_DIRECTLY_ABOVE;
  ReportObject* report = context->report;
  gfModelInvalidate(report, nullptr);
  if (report->detail != nullptr && report->detail->heightAutosize != 0) context->relayout = 1;
  return 0;
}

char* gfModEscapeString(PoolHeap* heap, uint32_t tag, const char* text) {
  std::string escaped;
  for (const char* at = text != nullptr ? text : ""; *at != '\0'; ++at) {
    switch (*at) {
      case '~': escaped += "~~"; break;
      case '"': escaped += "~\""; break;
      case '\'': escaped += "~'"; break;
      case '\t': escaped += "~t"; break;
      case '\r': escaped += "~r"; break;
      case '\n': escaped += "~n"; break;
      default: escaped += *at; break;
    }
  }
  return shStrDup(heap, escaped.c_str(), tag);
}
