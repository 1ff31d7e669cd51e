// The date and time evaluator: column values, literals and roots; DATE,
// DATETIME and TIME built from parts, from other values and from texts;
// TODAY and NOW; RELATIVEDATE and RELATIVETIME; the conditionals, aggregate
// results and references by name. Null is a value with neither part.
#include "data/row_records.h"
#include "expr/eval/eval_support.h"
#include "format/date_time.h"
#include "render/pagination.h"
#include "runtime/memory/stack_room.h"

namespace {

DateTimeValue dateTime(const ExprNode* node, const EvalContext* ctx) { return gfEvalDateTimeNode(node, ctx); }

// The years a computed date may fall in; a result outside them is null.
constexpr int32_t FIRST_YEAR = 1;
constexpr int32_t LAST_YEAR = 32000;

// DATE(year, month, day): each part is evaluated only when the one before it
// was in range; the day is not checked against the month.
DateTimeValue dateOfParts(const ExprNode* node, const EvalContext* ctx) {
  const auto& operands = exprRecord<TernaryNode>(node).operands;
  const int32_t lowest[] = {FIRST_YEAR, 1, 1};
  const int32_t highest[] = {LAST_YEAR, 12, 31};
  int32_t parts[3] = {};
  for (int i = 0; i < 3; ++i) {
    double value = gfEvalNumberNode(operands[i], ctx);
    if (exprIsNullNumber(value)) return exprNullDateTime();
    parts[i] = exprTruncate(value);
    if (parts[i] < lowest[i] || parts[i] > highest[i]) return exprNullDateTime();
  }
  DateTimeValue value;
  fmtMakeDateTime(&value, parts[0], parts[1], parts[2], 0, 0, 0, 0);
  return exprDatePart(value);
}

// DATE, DATETIME and TIME of a text, parsed in `mode`.
DateTimeValue parsed(const ExprNode* node, const EvalContext* ctx, int mode) {
  HeldString text(ctx, gfEvalStringNode(exprRecord<UnaryNode>(node).operands[0], ctx));
  DateTimeValue value = exprNullDateTime();
  if (text.isNull() || gfParseDateTime(&value, text.text(), mode) != 0) return exprNullDateTime();
  return mode == DT_PARSE_TIME ? exprTimePart(value) : value;
}

// DATETIME(date [, time]): the date with the time's fields, or midnight.
DateTimeValue dateWithTime(const ExprNode* node, const EvalContext* ctx) {
  const auto& operands = exprRecord<BinaryNode>(node).operands;
  DateTimeValue date = dateTime(operands[0], ctx);
  if (!exprHasDate(date)) return exprNullDateTime();
  DateTimeValue time{};
  if (operands[1] != nullptr) {
    time = dateTime(operands[1], ctx);
    if (!exprHasTime(time)) return exprNullDateTime();
  }
  date.hour = time.hour;
  date.minute = time.minute;
  date.second = time.second;
  date.microseconds = time.microseconds;
  return date;
}

// The local date and time, or the start of the print job while printing.
DateTimeValue now(const EvalContext* ctx) {
  DateTimeValue value;
  if (!gfPrintStartTime(ctx->instance, &value)) fmtNow(&value);
  return value;
}

// RELATIVEDATE(date, n): n days later on the Gregorian calendar, or null
// when that falls outside the years a date may have.
DateTimeValue relativeDate(const ExprNode* node, const EvalContext* ctx) {
  const auto& operands = exprRecord<BinaryNode>(node).operands;
  DateTimeValue date = dateTime(operands[0], ctx);
  double days = gfEvalNumberNode(operands[1], ctx);
  if (!exprHasDate(date) || exprIsNullNumber(days)) return exprNullDateTime();
  const int32_t shift = exprTruncate(days);
  DateTimeValue first;
  DateTimeValue last;
  fmtMakeDateTime(&first, FIRST_YEAR, 1, 1, kNoTimePart, 0, 0, 0);
  fmtMakeDateTime(&last, LAST_YEAR, 12, 31, kNoTimePart, 0, 0, 0);
  if (shift < fmtDaysBetween(&first, &date) || shift > fmtDaysBetween(&last, &date)) return exprNullDateTime();
  DateTimeValue moved;
  fmtAddDays(&moved, &date, shift);
  return moved;
}

// RELATIVETIME(time, n): n seconds later on the same day, or null past
// either end of the day. The fraction of a second stays the operand's.
DateTimeValue relativeTime(const ExprNode* node, const EvalContext* ctx) {
  const auto& operands = exprRecord<BinaryNode>(node).operands;
  DateTimeValue time = dateTime(operands[0], ctx);
  double seconds = gfEvalNumberNode(operands[1], ctx);
  if (!exprHasTime(time) || exprIsNullNumber(seconds)) return exprNullDateTime();
  int64_t total = time.hour * 3600 + time.minute * 60 + time.second + int64_t{exprTruncate(seconds)};
  if (total < 0 || total >= 86400) return exprNullDateTime();
  DateTimeValue moved = exprTimePart(time);
  moved.hour = static_cast<uint8_t>(total / 3600);
  moved.minute = static_cast<uint8_t>(total % 3600 / 60);
  moved.second = static_cast<uint8_t>(total % 60);
  return moved;
}

DateTimeValue caseValue(const ExprNode* node, const EvalContext* ctx) {
  const auto& selection = exprRecord<CaseNode>(node);
  int clause = gfEvalCaseSelect(&selection, ctx);
  const ExprNode* result = clause >= 0 ? selection.clauses[clause].result : selection.elseResult;
  if (result == nullptr) return exprNullDateTime();
  DateTimeValue value = dateTime(result, ctx);
  return node->type == NODE_CASE_TIME ? exprTimePart(value) : value;
}

DateTimeValue computeReference(const ExprNode* node, const EvalContext* ctx) {
  const CompiledExpr* expression = exprComputeExpression(ctx, exprRecord<NameRefNode>(node));
  return expression != nullptr ? dateTime(&expression->head, ctx) : exprNullDateTime();
}

}  // namespace

static DateTimeValue dateTimeHere(const ExprNode* node, const EvalContext* ctx);

// Every operand is evaluated through here, so each level of a tree is
// counted and takes what stack it needs.
DateTimeValue gfEvalDateTimeNode(const ExprNode* node, const EvalContext* ctx) {
  if (node == nullptr) return exprNullDateTime();
  const EvalDepth depth;
  if (!depth.allowed()) return exprNullDateTime();
  return shWithStackRoom([node, ctx] { return dateTimeHere(node, ctx); });
}

static DateTimeValue dateTimeHere(const ExprNode* node, const EvalContext* ctx) {
  switch (node->type) {
    case NODE_COLUMN_DATE:
    case NODE_COLUMN_TIME:
    case NODE_COLUMN_DATETIME: {
      const auto* value = static_cast<const DateTimeValue*>(exprColumnValue(ctx, exprRecord<ColumnRefNode>(node)));
      return value != nullptr ? *value : exprNullDateTime();
    }
    case NODE_DATE_LITERAL: return exprDatePart(exprRecord<DateTimeLiteralNode>(node).value);
    case NODE_TIME_LITERAL: return exprTimePart(exprRecord<DateTimeLiteralNode>(node).value);
    case NODE_DATETIME_LITERAL: return exprRecord<DateTimeLiteralNode>(node).value;
    case ROOT_DATE:
    case ROOT_TIME:
    case ROOT_DATETIME: return dateTime(exprRecord<CompiledExpr>(node).tree, ctx);
    case NODE_DATE_OF_PARTS: return dateOfParts(node, ctx);
    case NODE_DATE_OF_DATE: {
      DateTimeValue value = dateTime(exprRecord<UnaryNode>(node).operands[0], ctx);
      return exprHasDate(value) ? exprDatePart(value) : exprNullDateTime();
    }
    case NODE_DATE_OF_STRING: return parsed(node, ctx, DT_PARSE_DATE);
    case NODE_DATETIME_OF_DATE: return dateWithTime(node, ctx);
    case NODE_DATETIME_OF_STRING: return parsed(node, ctx, DT_PARSE_DATETIME);
    case NODE_TIME_OF_DATE: return exprTimePart(dateTime(exprRecord<UnaryNode>(node).operands[0], ctx));
    case NODE_TIME_OF_STRING: return parsed(node, ctx, DT_PARSE_TIME);
    case NODE_TODAY: return now(ctx);
    case NODE_NOW: return exprTimePart(now(ctx));
    case NODE_RELATIVEDATE: return relativeDate(node, ctx);
    case NODE_RELATIVETIME: return relativeTime(node, ctx);
    case NODE_IF_DATE:
    case NODE_IF_TIME: {
      const auto& operands = exprRecord<TernaryNode>(node).operands;
      return dateTime(gfEvalBooleanNode(operands[0], ctx) != 0 ? operands[1] : operands[2], ctx);
    }
    case NODE_CASE_DATE:
    case NODE_CASE_TIME: return caseValue(node, ctx);
    case NODE_SLOT_REFERENCE: {
      const auto* value = static_cast<const DateTimeValue*>(exprAggregateValue(ctx, exprRecord<SlotRefNode>(node)));
      return value != nullptr ? *value : exprNullDateTime();
    }
    case NODE_COMPUTE_DATE:
    case NODE_COMPUTE_TIME: return computeReference(node, ctx);
    // Retrieval-argument references among the rest: the table holds no
    // argument values, since the engine never retrieves.
    default: return exprNullDateTime();
  }
}
