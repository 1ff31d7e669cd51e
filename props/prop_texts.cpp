// Text builders shared by Describe and the source writer. Escaped copies and
// code-table texts are temporary pieces of the request; the nest arguments
// go straight into the answer.
#include "props/prop_texts.h"

#include "composite/code_table.h"
#include "expr/tree/expr_tree.h"
#include "model/records/attribute_records.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "props/describe_context.h"
#include "runtime/text/text_helpers.h"

namespace {

// The set must match the three counts in gfPropEscapeText. A character added here alone would make
// the copy write past its allocation.
bool needsTilde(char character) { return character == '"' || character == '\\' || character == '~'; }

// Appends one argument as ("escaped source").
void appendArgument(DescribeContext* context, const CompiledExpr* argument) {
  // A missing argument still yields (""), so the arguments after it keep their positions. A source
  // text of a"b comes out as ("a~"b").
  char* escaped = gfPropEscapeText(context, argument != nullptr ? argument->text : nullptr);
  gfPropAppendAnswer(context, "(\"");
  gfPropAppendAnswer(context, escaped);
  gfPropAppendAnswer(context, "\")");
  shPoolFree(context->heap, escaped);
}

// Appends `text` to `out` with every "/" doubled.
char* copyDoublingSlashes(char* out, const char* text) {
  for (const char* at = text; *at != '\0'; ++at) {
    if (*at == '/') *out++ = '/';
    *out++ = *at;
  }
  return out;
}

uint32_t slashedLength(const char* text) { return shStrLen(text) + gfPropCountChar(text, '/'); }

// The text of a built code table's items.
char* codeTableItemsText(DescribeContext* context, const CodeTable* codes) {
  // The first pass measures and the second writes, so both must fall back from data to display in
  // the same way. The items A/B with data 1 and C without data need 6 + 4 = 10 characters and give
  // A//B, TAB, 1, "/", C, TAB, C.
  uint32_t length = 0;
  for (uint16_t index = 0; index < codes->count; ++index) {
    const CodeTableEntry& entry = *codes->entries[index];
    const char* data = entry.data != nullptr ? entry.data : entry.display;
    length += slashedLength(entry.display) + 1 + slashedLength(data) + (index > 0 ? 1 : 0);
  }
  auto* text = static_cast<char*>(shPoolAlloc(context->heap, length + 1, context->mark));
  if (text == nullptr) return nullptr;
  char* out = text;
  for (uint16_t index = 0; index < codes->count; ++index) {
    const CodeTableEntry& entry = *codes->entries[index];
    if (index > 0) *out++ = '/';
    out = copyDoublingSlashes(out, entry.display);
    *out++ = '\t';
    out = copyDoublingSlashes(out, entry.data != nullptr ? entry.data : entry.display);
  }
  *out = '\0';
  return text;
}

}  // namespace

uint32_t gfPropCountChar(const char* text, char character) {
  uint32_t count = 0;
  // The null test sits in the loop condition, so a null text runs no round and returns 0.
  for (const char* at = text; at != nullptr && *at != '\0'; ++at) count += *at == character ? 1 : 0;
  return count;
}

char* gfPropEscapeText(DescribeContext* context, const char* text) {
  if (text == nullptr) text = "";
  // Every character to be escaped is counted twice, once for itself and once for its tilde: a"b~
  // has length 4 + 2 = 6 and becomes a~"b~~.
  const uint32_t length =
      shStrLen(text) + gfPropCountChar(text, '"') + gfPropCountChar(text, '\\') + gfPropCountChar(text, '~');
  auto* copy = static_cast<char*>(shPoolAlloc(context->heap, length + 1, context->mark));
  if (copy == nullptr) return nullptr;
  char* out = copy;
  for (const char* at = text; *at != '\0'; ++at) {
    if (needsTilde(*at)) *out++ = '~';
    *out++ = *at;
  }
  *out = '\0';
  return copy;
}

char* gfPropCodeTableText(DescribeContext* context, int16_t columnNumber) {
  const TableRecord* table = context->report != nullptr ? context->report->table : nullptr;
  // Slot 0 is refused as a column number, so a slotCount of 4 admits the numbers 1 to 3.
  if (table == nullptr || columnNumber < 1 || columnNumber >= table->slotCount) return nullptr;
  const TableColumn& column = table->columns[columnNumber];
  // Once a code table is built it alone decides: with no items the result is null, even if the
  // column still has a values text.
  if (column.codeTable != nullptr) {
    return column.codeTable->count > 0 ? codeTableItemsText(context, column.codeTable) : nullptr;
  }
  if (column.values == nullptr || column.values[0] == '\0') return nullptr;
  return shStrDup(context->heap, column.values, context->mark);
}

void gfPropNestArgumentsText(DescribeContext* context, const NestedReportObject* object) {
  const ExpressionList* arguments = object != nullptr ? object->nestArguments : nullptr;
  // A null object, a null list and an empty list all end in the same "?", without parentheses.
  if (arguments == nullptr || arguments->count <= 0) {
    gfPropAppendAnswer(context, "?");
    return;
  }
  gfPropAppendAnswer(context, "(");
  for (int16_t index = 0; index < arguments->count; ++index) {
    if (index > 0) gfPropAppendAnswer(context, ",");
    appendArgument(context, arguments->items[index]);
  }
  gfPropAppendAnswer(context, ")");
}

void gfPropAppendAnswer(DescribeContext* context, const char* text) {
  if (text == nullptr) return;
  ReportObject* owner = context->owner;
  TextBuffer& answer = context->answer;
  // Text, capacity and length go in by address because an append may grow the buffer. Read
  // answer.text afresh after an append instead of keeping the old pointer.
  shTextAppend(owner->heap, owner->allocTag, &answer.text, &answer.capacity, &answer.length, text);
}
