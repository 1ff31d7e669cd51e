// Evaluating nest arguments for a parent row.
#include "composite/nested/nested_arguments.h"

#include <cstring>

#include "composite/nested/nested_messages.h"
#include "expr/eval/evaluators.h"
#include "expr/eval/ref_string.h"
#include "expr/tree/expr_tree.h"
#include "expr/tree/node_types.h"
#include "model/records/attribute_records.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/text/text_helpers.h"
#include "runtime/values/date_time_value.h"

namespace {

// What one expression gave for the row: its kind by root type (0 for one no
// argument accepts) and, unless null, its value.
struct Evaluated {
  uint16_t root = 0;
  bool isNull = true;
  char* text = nullptr;  // string values, a piece of the pool
  double number = 0;
  DateTimeValue dateTime{};
};

// A value with a date alone or a time alone is not null; both parts must be missing.
bool dateTimeIsNull(const DateTimeValue& value) { return value.year == kNoDatePart && value.hour == kNoTimePart; }

// A root with a tree is evaluated for the report's evalRow, which the caller must have set; a root
// without one holds its constant in cached. A null root leaves kind 0, so the argument counts as a
// mismatch rather than as null.
Evaluated evaluate(ReportObject* report, CompiledExpr* root) {
  Evaluated out;
  if (root == nullptr) return out;
  out.root = root->head.type;
  const EvalContext ctx{report, report->evalRow, report->table};
  switch (out.root) {
    case ROOT_STRING: {
      RefString* value = root->tree != nullptr ? gfEvalStringNode(root->tree, &ctx) : nullptr;
      const char* text = root->tree != nullptr ? (value != nullptr ? value->text : nullptr)
                                               : reinterpret_cast<StringRoot*>(root)->cached;
      out.isNull = text == nullptr;
      // The text can belong to the RefString, so the pool copy has to be made before the release.
      // The copy is then the caller's to free or hand on.
      if (text != nullptr) out.text = shStrDup(report->heap, text, report->allocTag);
      gfRefStringRelease(report->heap, value);
      break;
    }
    case ROOT_NUMBER:
      out.number = root->tree != nullptr ? gfEvalNumberNode(root->tree, &ctx) : reinterpret_cast<NumberRoot*>(root)->cached;
      out.isNull = out.number == EXPR_NULL_NUMBER;
      break;
    case ROOT_INTEGER:
      // Integers are reported as numbers, so a number argument accepts both and its stored value
      // is a double in either case.
      out.root = ROOT_NUMBER;
      out.number = root->tree != nullptr ? gfEvalNumberNode(root->tree, &ctx) : reinterpret_cast<IntegerRoot*>(root)->cached;
      out.isNull = out.number == EXPR_NULL_NUMBER;
      break;
    case ROOT_DATE:
    case ROOT_TIME:
    case ROOT_DATETIME:
      out.dateTime = root->tree != nullptr ? gfEvalDateTimeNode(root->tree, &ctx)
                                           : reinterpret_cast<DateTimeRoot*>(root)->cached;
      out.isNull = dateTimeIsNull(out.dateTime);
      break;
    default: break;
  }
  return out;
}

// The root kind each argument type accepts.
bool accepts(int16_t kind, uint16_t root) {
  switch (kind) {
    case ARGKIND_STRING: return root == ROOT_STRING;
    case ARGKIND_NUMBER: return root == ROOT_NUMBER;
    case ARGKIND_DATETIME: return root == ROOT_DATETIME;
    case ARGKIND_DATE: return root == ROOT_DATE || root == ROOT_DATETIME;
    case ARGKIND_TIME: return root == ROOT_TIME;
    default: return false;
  }
}

void* poolCopy(ReportObject* report, const void* bytes, uint32_t size) {
  void* piece = shPoolAlloc(report->heap, size, report->allocTag);
  std::memcpy(piece, bytes, size);
  return piece;
}

// Needs a non-null value whose kind passed accepts(), since the kind alone decides which field is
// read. The returned piece belongs to the argument block.
void* valueOf(ReportObject* report, int16_t kind, Evaluated& value) {
  switch (kind) {
    case ARGKIND_STRING: {
      char* text = value.text;
      // Ownership moves to the block; without this the caller's loop would free the text the
      // argument now points to.
      value.text = nullptr;
      return text;
    }
    case ARGKIND_NUMBER: return poolCopy(report, &value.number, sizeof value.number);
    case ARGKIND_DATE: {
      DateTimeValue date = value.dateTime;
      // A datetime of 14:30:05 keeps its date and gets kNoTimePart as hour and zeros below it, so
      // no time of day reaches a date argument.
      date.hour = kNoTimePart;
      date.minute = date.second = 0;
      date.microseconds = 0;
      return poolCopy(report, &date, sizeof date);
    }
    default: return poolCopy(report, &value.dateTime, sizeof value.dateTime);
  }
}

}  // namespace

NestArgBlock* gfNestEvalArguments(ReportObject* report, const ArgumentDeclarationList* definitions,
                                  const ExpressionList* expressions) {
  // A missing list counts as zero entries: with neither list the result is an empty block, not
  // null, and null stays reserved for a mismatch.
  const int16_t count = definitions != nullptr ? static_cast<int16_t>(definitions->count) : 0;
  const int16_t given = expressions != nullptr ? expressions->count : 0;
  auto* block = static_cast<NestArgBlock*>(
      shPoolAlloc(report->heap, static_cast<uint32_t>(sizeof(NestArgBlock) + sizeof(NestArgument) * count),
                  report->allocTag));
  // Zeroed values let gfNestFreeArguments take a block the loop left half filled.
  std::memset(block, 0, sizeof(NestArgBlock) + sizeof(NestArgument) * count);
  block->count = count;
  bool matched = count == given;
  for (int16_t i = 0; matched && i < count; ++i) {
    const int16_t kind = definitions->items[i].kind;
    Evaluated value = evaluate(report, expressions->items[i]);
    NestArgument& argument = block->items[i];
    argument.type = static_cast<uint8_t>(kind);
    argument.nullIndicator = -1;
    // The kind is checked for null values too: a null string given for a number argument is still
    // a mismatch, and the loop ends there.
    matched = accepts(kind, value.root);
    if (matched && !value.isNull) {
      argument.nullIndicator = 0;
      argument.value = valueOf(report, kind, value);
    }
    // Text is still here when the argument did not take it, as with a string given for a number.
    if (value.text != nullptr) shPoolFree(report->heap, value.text);
  }
  if (matched) return block;
  gfNestFreeArguments(report, block);
  gfNestWarn(report, GF_MSG_NEST_ARGUMENTS, nullptr);
  return nullptr;
}

void gfNestFreeArguments(ReportObject* report, NestArgBlock* block) {
  if (block == nullptr) return;
  for (int16_t i = 0; i < block->count; ++i) {
    if (block->items[i].value != nullptr) shPoolFree(report->heap, block->items[i].value);
  }
  shPoolFree(report->heap, block);
}
