// The DATA statement: rows written inline in the source, read value by value
// into the table's columns (computed and blob columns take none) and kept as
// the table's data-statement rows. Each value is a piece of the report's
// heap in the form its column stores.
#include <cmath>
#include <cstring>
#include <limits>
#include <initializer_list>
#include <string>

#include "data/row_values.h"
#include "format/date_time.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "model/statements/statement_parsers.h"
#include "model/syntax/compile_context.h"
#include "model/syntax/keyword_tables.h"
#include "model/syntax/syntax_values.h"
#include "platform/kernel/profile_cache.h"
#include "runtime/decimal/decimal.h"
#include "runtime/decimal/decimal_convert.h"
#include "runtime/text/lexer.h"
#include "runtime/text/number_text.h"
#include "runtime/text/text_helpers.h"

namespace {

constexpr std::size_t DECIMAL_PIECE_SIZE = 16;

enum class ValueRead { Stored, End, Error };

bool takesValue(const TableColumn& column) {
  return column.computeText == nullptr && column.type != DATATYPE_BLOB;
}

void* newPiece(ReportObject* report, std::size_t size) {
  return shPoolAlloc(report->heap, static_cast<uint32_t>(size), report->allocTag);
}

template <typename Value>
void* pieceHolding(ReportObject* report, const Value& value, std::size_t size = sizeof(Value)) {
  void* piece = newPiece(report, size);
  if (piece != nullptr) {
    std::memset(piece, 0, size);
    std::memcpy(piece, &value, sizeof(Value));
  }
  return piece;
}

// A real literal's value when it is finite and its magnitude at most `limit`.
bool realWithin(const char* text, double limit, double* out) {
  shAtof(out, text);
  return std::isfinite(*out) && std::fabs(*out) <= limit;
}

// An integer or real literal as a whole number within low..high (a real is
// cut toward zero).
bool wholeWithin(const char* text, int16_t kind, int64_t low, int64_t high, int64_t* out) {
  if (kind != LEX_REAL) return gfSynIntegerText(text, low, high, out);
  double value = 0;
  shAtof(&value, text);
  if (!std::isfinite(value) || std::trunc(value) < static_cast<double>(low) ||
      std::trunc(value) > static_cast<double>(high)) {
    return false;
  }
  *out = static_cast<int64_t>(value);
  return true;
}

// A number literal (with its sign) as the column stores it; null for a
// column that holds no numbers or a value the column cannot hold.
void* numberValue(ReportObject* report, const TableColumn& column, const char* text, int16_t kind) {
  double real = 0;
  int64_t whole = 0;
  switch (column.type) {
    case DATATYPE_NUMBER:
      return realWithin(text, std::numeric_limits<double>::max(), &real) ? pieceHolding(report, real) : nullptr;
    case DATATYPE_REAL:
      return realWithin(text, std::numeric_limits<float>::max(), &real) ? pieceHolding(report, static_cast<float>(real))
                                                                        : nullptr;
    case DATATYPE_DECIMAL: {
      DEC read{};
      DEC rounded{};
      if (CONVASCIITODECIMAL(&read, text) == nullptr || shDecRound(&rounded, &read, column.scale) == nullptr) {
        return nullptr;
      }
      return pieceHolding(report, rounded, DECIMAL_PIECE_SIZE);
    }
    case DATATYPE_LONG:
      return wholeWithin(text, kind, INT32_MIN, INT32_MAX, &whole) ? pieceHolding(report, static_cast<int32_t>(whole))
                                                                   : nullptr;
    case DATATYPE_ULONG:
      return wholeWithin(text, kind, 0, UINT32_MAX, &whole) ? pieceHolding(report, static_cast<uint32_t>(whole))
                                                            : nullptr;
    default:
      return nullptr;
  }
}

// A date, time or datetime literal as the column stores it, or null when
// the column does not take that form or the text does not parse.
void* dateTimeValue(ReportObject* report, const TableColumn& column, const char* text, int16_t kind) {
  int mode = -1;
  if (column.type == DATATYPE_DATE && kind == LEX_DATE) mode = DT_PARSE_DATE;
  if (column.type == DATATYPE_DATE && kind == LEX_DATETIME) mode = DT_PARSE_DATETIME;
  if (column.type == DATATYPE_DATETIME && kind == LEX_DATE) mode = DT_PARSE_DATE_MIDNIGHT;
  if (column.type == DATATYPE_DATETIME && kind == LEX_DATETIME) mode = DT_PARSE_DATETIME;
  if ((column.type == DATATYPE_TIME || column.type == DATATYPE_DATETIME) && kind == LEX_TIME) mode = DT_PARSE_TIME;
  if (mode < 0) return nullptr;
  DateTimeValue value{};
  value.year = kNoDatePart;
  if (gfParseDateTime(&value, text, mode) != 0) return nullptr;
  if (column.type == DATATYPE_DATE) {
    value.hour = kNoTimePart;
    value.minute = value.second = 0;
    value.microseconds = 0;
  }
  return pieceHolding(report, value);
}

// The next token of the first of `kinds` that is pending, with its kind.
Token* takeFirstOf(TokenStream* ts, std::initializer_list<int16_t> kinds, int16_t* kind) {
  for (const int16_t wanted : kinds) {
    if (Token* token = shLexNextToken(ts, wanted)) {
      *kind = wanted;
      return token;
    }
  }
  return nullptr;
}

// The value a literal stands for in `column`, or null for the word null and
// for a literal the column does not take (*accepted false).
void* literalValue(ReportObject* report, const TableColumn& column, const Token* token, int16_t kind, bool negative,
                   bool* accepted) {
  *accepted = true;
  switch (kind) {
    case LEX_INTEGER:
    case LEX_REAL: {
      const std::string withSign = negative ? std::string("-") + token->text() : std::string();
      void* value = numberValue(report, column, negative ? withSign.c_str() : token->text(), kind);
      *accepted = value != nullptr;
      return value;
    }
    case LEX_STRING: {
      *accepted = column.type == DATATYPE_CHAR;
      return *accepted ? shStrDup(report->heap, token->text(), report->allocTag) : nullptr;
    }
    case LEX_WORD:
      *accepted = keywordCompare(token->text(), "null") == 0;
      return nullptr;
    default: {
      void* value = dateTimeValue(report, column, token->text(), kind);
      *accepted = value != nullptr;
      return value;
    }
  }
}

// Reads one value for column `columnNumber` and stores it at row `row` of
// `rows`.
ValueRead readValue(CompileContext* ctx, RowBuffer* rows, int32_t row, int16_t columnNumber) {
  ReportObject* report = ctx->report;
  TokenStream* ts = ctx->lexer;
  bool negative = false;
  if (Token* op = shLexNextToken(ts, LEX_OPERATOR)) {
    if (std::strcmp(op->text(), "-") != 0) {
      shLexPushBack(ts, op, LEX_OPERATOR);
      return ValueRead::End;
    }
    shLexRelease(ts, op);
    negative = true;
  }
  int16_t kind = 0;
  Token* token = negative ? takeFirstOf(ts, {LEX_INTEGER, LEX_REAL}, &kind)
                          : takeFirstOf(ts, {LEX_INTEGER, LEX_REAL, LEX_STRING, LEX_DATE, LEX_TIME, LEX_DATETIME,
                                             LEX_WORD}, &kind);
  if (token == nullptr) return negative ? ValueRead::Error : ValueRead::End;
  bool accepted = false;
  void* value = literalValue(report, report->table->columns[columnNumber], token, kind, negative, &accepted);
  shLexRelease(ts, token);
  if (!accepted) return ValueRead::Error;
  tblStoreDefinitionValue(report, rows, row, columnNumber, value);
  gfSynOptionalComma(ctx);
  return ValueRead::Stored;
}

}  // namespace

int gfSynParseData(CompileContext* ctx) {
  ReportObject* report = ctx->report;
  TableRecord* table = report->table;
  if (table == nullptr) return 1;
  // Every date literal reads the date order from WIN.INI; one look at the
  // file serves the whole statement.
  const ProfileCacheHold hold;
  RowBuffer rows{};
  int16_t first = 0;
  for (int16_t index = 1; index < table->slotCount && first == 0; ++index) {
    if (takesValue(table->columns[index])) first = index;
  }
  int result = 0;
  for (int32_t row = 0; first != 0 && result == 0; ++row) {
    ValueRead read = ValueRead::Stored;
    for (int16_t index = first; index < table->slotCount; ++index) {
      if (!takesValue(table->columns[index])) continue;
      read = readValue(ctx, &rows, row, index);
      if (read != ValueRead::Stored) break;
    }
    if (read == ValueRead::Error) result = 1;
    if (read == ValueRead::End) break;
  }
  table->dataRowCount = rows.count;
  table->dataRows = rows.rows;
  return result;
}
