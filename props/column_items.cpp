// Column and object items of Describe: the column-number form #n.attribute,
// and the hand-over to the reader of column attributes. The vocabulary of
// column attributes has a reader of its own still to come; until it is
// there, an item that asks a column for an attribute fails.
#include <cstring>

#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "props/describe_context.h"
#include "props/describe_readers.h"
#include "runtime/text/lexer.h"
#include "runtime/text/text_helpers.h"

namespace {

constexpr uint32_t kAttributeMax = 127;

// The decimal number `digits` when it lies in 1..limit, else 0. The digits
// are checked against the limit as they are read, so that no number is cut
// to a narrower width before its range is known.
int16_t columnNumberIn(const char* digits, int16_t limit) {
  int32_t number = 0;
  for (const char* at = digits; *at != '\0'; ++at) {
    if (*at < '0' || *at > '9') return 0;
    number = number * 10 + (*at - '0');
    if (number > limit) return 0;
  }
  return static_cast<int16_t>(number);
}

}  // namespace

int gfDescColumnByNumber(DescribeContext* context, int* result) {
  TokenStream* lexer = context->lexer;
  Token* digits = shLexNextToken(lexer, LEX_COLUMN_NUMBER);
  if (digits == nullptr) return 0;
  *result = 1;
  const TableRecord* table = context->report->table;
  const int16_t columns = table != nullptr ? static_cast<int16_t>(table->slotCount - 1) : 0;
  const int16_t number = columnNumberIn(digits->text(), columns);
  shLexRelease(lexer, digits);
  if (number < 1 || shLexAccept(lexer, LEX_DOT) == 0) return 1;
  Token* word = shLexNextToken(lexer, LEX_WORD);
  if (word == nullptr) return 1;
  char attribute[kAttributeMax + 1];
  uint32_t length = 0;
  for (const char* text = word->text(); text[length] != '\0' && length < kAttributeMax; ++length) {
    attribute[length] = shCharLower(text[length]);
  }
  attribute[length] = '\0';
  shLexRelease(lexer, word);
  context->object = table->columns[number].object;
  context->columnNumber = number;
  *result = gfDescColumn(context, context->object, attribute, number);
  return 1;
}

int gfDescColumn(DescribeContext*, ObjectRecord*, char*, int16_t) { return 1; }
