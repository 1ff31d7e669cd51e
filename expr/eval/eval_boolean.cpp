// The boolean evaluator: comparisons of every operand kind, the logical
// operators with their null rules and short cuts, LIKE and MATCH, BETWEEN and
// IN, ISNULL, the tests of texts and of row states. Every operator answers 0
// or 1; a null operand makes a test false.
#include <cstring>
#include <string>

#include "data/row_buffers.h"
#include "data/row_records.h"
#include "expr/eval/eval_support.h"
#include "expr/eval/like_pattern.h"
#include "expr/eval/match_pattern.h"
#include "format/date_time.h"
#include "format/locale.h"
#include "model/records/table_record.h"
#include "platform/kernel/ansi_text.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/memory/stack_room.h"
#include "runtime/text/lexer.h"
#include "runtime/text/regex.h"
#include "runtime/values/date_compare.h"

namespace {

// Reduces a difference to the -1, 0 or 1 that `holds` expects as its order.
int sign(double value) { return value < 0 ? -1 : (value > 0 ? 1 : 0); }

int sign(int32_t value) { return value < 0 ? -1 : (value > 0 ? 1 : 0); }

// The comparison operators in node-type order within each group of six.
bool holds(int operatorIndex, int order) {
  // `order` is negative when the left operand comes first, 0 when both are equal. Index 1, for
  // example, is "less or equal" and holds for -1 and 0. The order of these cases is tied to the
  // numbering of the node types.
  switch (operatorIndex) {
    case 0: return order < 0;
    case 1: return order <= 0;
    case 2: return order != 0;
    case 3: return order == 0;
    case 4: return order > 0;
    default: return order >= 0;
  }
}

// Dictionary order of two texts without their trailing blanks.
int compareTrimmed(const char* left, const char* right) {
  std::size_t leftLength = std::strlen(left);
  std::size_t rightLength = std::strlen(right);
  bool leftTrails = leftLength > 0 && left[leftLength - 1] == ' ';
  bool rightTrails = rightLength > 0 && right[rightLength - 1] == ' ';
  // Texts without trailing blanks are compared in place; copies are made only when there is
  // something to cut off.
  if (!leftTrails && !rightTrails) return lstrcmp(left, right);
  std::string leftCopy(left, leftLength);
  std::string rightCopy(right, rightLength);
  // For a text of blanks only, find_last_not_of answers npos, and npos + 1 wraps to 0, so the
  // whole text is erased. That makes "   " equal to "".
  leftCopy.erase(leftCopy.find_last_not_of(' ') + 1);
  rightCopy.erase(rightCopy.find_last_not_of(' ') + 1);
  return lstrcmp(leftCopy.c_str(), rightCopy.c_str());
}

int timeOrder(const DateTimeValue& left, const DateTimeValue& right) {
  // The microseconds matter only when the whole seconds are equal.
  if (int32_t seconds = fmtSecondsBetween(&left, &right)) return sign(seconds);
  return sign(fmtMicrosecondsBetween(&left, &right));
}

// A date without a time compares as that date at midnight.
DateTimeValue atMidnightWhenDateOnly(DateTimeValue value) {
  // The parameter is a copy, so the caller's value stays without a time.
  if (exprHasTime(value)) return value;
  value.hour = 0;
  value.minute = 0;
  value.second = 0;
  value.microseconds = 0;
  return value;
}

int16_t compare(const ExprNode* node, const EvalContext* ctx) {
  const auto& operands = exprRecord<BinaryNode>(node).operands;
  // The type number carries both the operand kind and the operator. Type 8, for example, is group
  // 1 and index 2: two strings tested for "not equal". Inserting or moving a comparison type would
  // shift every later one.
  int group = node->type / 6;
  int operatorIndex = node->type % 6;
  switch (group) {
    case 0: {
      double left = gfEvalNumberNode(operands[0], ctx);
      double right = gfEvalNumberNode(operands[1], ctx);
      // A null makes "not equal" false as well. So with a null operand `a <> b` gives 0, while
      // `not (a = b)` gives 1.
      if (exprIsNullNumber(left) || exprIsNullNumber(right)) return 0;
      return holds(operatorIndex, sign(left - right));
    }
    case 1: {
      HeldString left(ctx, gfEvalStringNode(operands[0], ctx));
      HeldString right(ctx, gfEvalStringNode(operands[1], ctx));
      if (left.isNull() || right.isNull()) return 0;
      return holds(operatorIndex, compareTrimmed(left.text(), right.text()));
    }
    case 2: {
      DateTimeValue left = gfEvalDateTimeNode(operands[0], ctx);
      DateTimeValue right = gfEvalDateTimeNode(operands[1], ctx);
      if (!exprHasTime(left) || !exprHasTime(right)) return 0;
      return holds(operatorIndex, timeOrder(left, right));
    }
    default: {
      DateTimeValue left = gfEvalDateTimeNode(operands[0], ctx);
      DateTimeValue right = gfEvalDateTimeNode(operands[1], ctx);
      if (!exprHasDate(left) || !exprHasDate(right)) return 0;
      // Different days settle the order. On the same day the times decide, and a bare date then
      // equals the same date at 00:00:00 and comes before any later time of that day.
      if (int32_t days = fmtDaysBetween(&left, &right)) return holds(operatorIndex, sign(days));
      return holds(operatorIndex, timeOrder(atMidnightWhenDateOnly(left), atMidnightWhenDateOnly(right)));
    }
  }
}

// A string column compared for equality with a literal in place: trailing
// blanks of either side do not count.
int16_t columnEqualsLiteral(const ExprNode* node, const EvalContext* ctx) {
  // The operands are read as a column reference and a string literal without a test, so this node
  // type must be built only for that pair. The characters are compared byte by byte in the row's
  // own value, with no string copied or held.
  const auto& operands = exprRecord<BinaryNode>(node).operands;
  const auto* value = static_cast<const char*>(exprColumnValue(ctx, exprRecord<ColumnRefNode>(operands[0])));
  if (value == nullptr) return 0;
  const char* literal = exprRecord<StringLiteralNode>(operands[1]).token->text();
  while (*value != '\0' && *value == *literal) {
    ++value;
    ++literal;
  }
  // Both texts go on but differ, so at least one has a character other than a blank here and they
  // cannot be equal. If just one has ended, the other may still hold only blanks: "ab  " against
  // "ab" passes and gives 1, "ab" against "abc" fails below.
  if (*value != '\0' && *literal != '\0') return 0;
  while (*value == ' ') ++value;
  while (*literal == ' ') ++literal;
  return *value == '\0' && *literal == '\0';
}

int16_t like(const ExprNode* node, const EvalContext* ctx) {
  const auto& operands = exprRecord<TernaryNode>(node).operands;
  HeldString text(ctx, gfEvalStringNode(operands[0], ctx));
  if (text.isNull()) return 0;
  HeldString pattern(ctx, gfEvalStringNode(operands[1], ctx));
  if (pattern.isNull()) return 0;
  // The third operand is there only when the expression names an escape character.
  char escape = LIKE_DEFAULT_ESCAPE;
  if (operands[2] != nullptr) {
    HeldString escapeText(ctx, gfEvalStringNode(operands[2], ctx));
    if (escapeText.isNull()) return 0;
    // Only the first character counts; an empty text gives the zero character.
    escape = escapeText.text()[0];
  }
  // The pattern is compiled for this one match and freed right after it, so a row-by-row
  // evaluation compiles it again for each row. A pattern that yields no code matches nothing.
  char* code = gfLikeCompilePattern(ctx, pattern.text(), escape);
  if (code == nullptr) return 0;
  int16_t matches = static_cast<int16_t>(gfLikeMatch(text.text(), code));
  shPoolFree(exprHeap(ctx), code);
  return matches;
}

int16_t match(const ExprNode* node, const EvalContext* ctx) {
  const auto& operands = exprRecord<BinaryNode>(node).operands;
  HeldString text(ctx, gfEvalStringNode(operands[0], ctx));
  HeldString pattern(ctx, gfEvalStringNode(operands[1], ctx));
  if (text.isNull() || pattern.isNull()) return 0;
  BYTE* code = fmtCompileMatchPattern(exprHeap(ctx), exprTag(ctx), pattern.text());
  if (code == nullptr) return 0;
  // Only a positive answer counts as found.
  int16_t found = shRegexSearch(text.text(), code) > 0;
  shPoolFree(exprHeap(ctx), code);
  return found;
}

// Plain byte order, as BETWEEN, IN and CASE compare texts.
int byteOrder(const RefString* left, const RefString* right) {
  // Two references to the same string are equal without a look at the text. Otherwise case and
  // trailing blanks count, unlike in the comparison operators: "ab " = "ab" holds, but "ab " in a
  // list with only "ab" is not found.
  return left == right ? 0 : std::strcmp(left->text, right->text);
}

int16_t between(const ExprNode* node, const EvalContext* ctx) {
  const auto& operands = exprRecord<TernaryNode>(node).operands;
  switch (node->type) {
    case NODE_BETWEEN_NUMBER: {
      double value = gfEvalNumberNode(operands[0], ctx);
      // The operands are evaluated one at a time, so a null value or lower bound ends the test
      // before the rest is evaluated.
      if (exprIsNullNumber(value)) return 0;
      double low = gfEvalNumberNode(operands[1], ctx);
      if (exprIsNullNumber(low)) return 0;
      double high = gfEvalNumberNode(operands[2], ctx);
      // Both bounds belong to the range: 1 lies between 1 and 3, and so does 3. With the bounds
      // the wrong way round, no value passes.
      return !exprIsNullNumber(high) && low <= value && value <= high;
    }
    case NODE_BETWEEN_STRING: {
      HeldString value(ctx, gfEvalStringNode(operands[0], ctx));
      if (value.isNull()) return 0;
      HeldString low(ctx, gfEvalStringNode(operands[1], ctx));
      if (low.isNull()) return 0;
      HeldString high(ctx, gfEvalStringNode(operands[2], ctx));
      return !high.isNull() && byteOrder(low.get(), value.get()) <= 0 && byteOrder(value.get(), high.get()) <= 0;
    }
    default: {
      bool dates = node->type == NODE_BETWEEN_DATE;
      // One branch serves dates and times. `present` and `order` have to agree on the kind, so
      // that a value is compared only by a part it is known to have.
      auto present = [dates](const DateTimeValue& v) { return dates ? exprHasDate(v) : exprHasTime(v); };
      auto order = [dates](const DateTimeValue& a, const DateTimeValue& b) {
        return dates ? shCompareDateTime(&a, &b) : shCompareTime(&a, &b);
      };
      DateTimeValue value = gfEvalDateTimeNode(operands[0], ctx);
      if (!present(value)) return 0;
      DateTimeValue low = gfEvalDateTimeNode(operands[1], ctx);
      if (!present(low)) return 0;
      DateTimeValue high = gfEvalDateTimeNode(operands[2], ctx);
      return present(high) && order(low, value) <= 0 && order(value, high) <= 0;
    }
  }
}

int16_t in(const ExprNode* node, const EvalContext* ctx) {
  const auto& operands = exprRecord<BinaryNode>(node).operands;
  // The second operand is read as a value list without a test; the IN nodes must be built that
  // way.
  const auto& candidates = exprRecord<ValueListNode>(operands[1]);
  switch (node->type) {
    case NODE_IN_NUMBER: {
      double value = gfEvalNumberNode(operands[0], ctx);
      if (exprIsNullNumber(value)) return 0;
      for (uint16_t i = 0; i < candidates.count; ++i) {
        double candidate = gfEvalNumberNode(candidates.items[i], ctx);
        // A null candidate matches nothing but does not end the search. The first match does, so
        // the candidates after it are not evaluated.
        if (!exprIsNullNumber(candidate) && candidate == value) return 1;
      }
      return 0;
    }
    case NODE_IN_STRING: {
      HeldString value(ctx, gfEvalStringNode(operands[0], ctx));
      if (value.isNull()) return 0;
      for (uint16_t i = 0; i < candidates.count; ++i) {
        // Held inside the loop body, so each candidate is released before the next one is
        // evaluated.
        HeldString candidate(ctx, gfEvalStringNode(candidates.items[i], ctx));
        if (!candidate.isNull() && byteOrder(candidate.get(), value.get()) == 0) return 1;
      }
      return 0;
    }
    default: {
      bool dates = node->type == NODE_IN_DATE;
      DateTimeValue value = gfEvalDateTimeNode(operands[0], ctx);
      if (dates ? !exprHasDate(value) : !exprHasTime(value)) return 0;
      for (uint16_t i = 0; i < candidates.count; ++i) {
        DateTimeValue candidate = gfEvalDateTimeNode(candidates.items[i], ctx);
        // The value is known to have the part in question; a candidate without it is passed over
        // like a null.
        if (dates ? !exprHasDate(candidate) : !exprHasTime(candidate)) continue;
        if ((dates ? shCompareDateTime(&candidate, &value) : shCompareTime(&candidate, &value)) == 0) return 1;
      }
      return 0;
    }
  }
}

// ISNUMBER, ISDATE, ISTIME and the date-and-time test: 1 when the text reads
// as that kind of value.
int16_t textTest(const ExprNode* node, const EvalContext* ctx) {
  HeldString text(ctx, gfEvalStringNode(exprRecord<UnaryNode>(node).operands[0], ctx));
  if (text.isNull()) return 0;
  if (node->type == NODE_ISNUMBER) return fmtIsNumberText(text.text()) != 0;
  int mode = node->type == NODE_ISDATE ? DT_PARSE_DATE : (node->type == NODE_ISTIME ? DT_PARSE_TIME : DT_PARSE_DATETIME);
  // The parsed value is thrown away. Only the return code counts, where 0 means that the text was
  // read.
  DateTimeValue scratch = exprNullDateTime();
  return gfParseDateTime(&scratch, text.text(), mode) == 0;
}

// ISROWMODIFIED, ISROWNEW and ISSELECTED of the 1-based row argument, or of
// the context's row without one.
int16_t rowStateTest(const ExprNode* node, const EvalContext* ctx) {
  const ExprNode* argument = exprRecord<UnaryNode>(node).operands[0];
  int64_t row = ctx->row;
  if (argument != nullptr) {
    double number = gfEvalNumberNode(argument, ctx);
    // The argument counts from 1 and the context's row from 0, so isRowNew(3) looks at row 2. The
    // number is widened before 1 is taken off, which keeps the smallest 32-bit value from
    // overflowing. A null argument leaves the context's row in place.
    if (!exprIsNullNumber(number)) row = static_cast<int64_t>(exprTruncate(number)) - 1;
  }
  // This must come before the row is fetched: an argument of 0 gives row -1, and one past the last
  // row gives the row count. Both answer 0.
  if (row < 0 || row >= exprRowCount(ctx)) return 0;
  const RowStatus* status = exprPrimaryRow(ctx, static_cast<int32_t>(row))->status;
  switch (node->type) {
    case NODE_ISROWMODIFIED: return (status->flags & ROWFLAG_MODIFIED) != 0;
    case NODE_ISROWNEW: return (status->flags & ROWFLAG_NEW) != 0;
    default: {
      // Selection is kept per view, so the answer depends on the table's current view. An index
      // out of range or a row with no entry for that view counts as not selected.
      int16_t view = ctx->table->viewIndex;
      if (view < 0 || view >= tblViewCount(ctx->table) || status->views[view] == nullptr) return 0;
      return (status->views[view]->viewFlags & VIEWFLAG_SELECTED) != 0;
    }
  }
}

}  // namespace

// Declared ahead because the two functions call each other: gfEvalBooleanNode guards each level,
// and booleanHere comes back through it for the operands.
static int16_t booleanHere(const ExprNode* node, const EvalContext* ctx);

// Every operand is evaluated through here, so each level of a tree is
// counted and takes what stack it needs.
int16_t gfEvalBooleanNode(const ExprNode* node, const EvalContext* ctx) {
  if (node == nullptr) return 0;
  const EvalDepth depth;
  // Nesting that is too deep answers -1, which is neither true nor false. Callers therefore have
  // to test for 1 or for a negative value and must not take every nonzero answer as true.
  if (!depth.allowed()) return -1;
  return shWithStackRoom([node, ctx] { return booleanHere(node, ctx); });
}

static int16_t booleanHere(const ExprNode* node, const EvalContext* ctx) {
  // The comparisons fill the type numbers below NODE_COLUMN_NUMBER. They are taken out first
  // because compare works out kind and operator from the number, with no case for each type.
  if (node->type < NODE_COLUMN_NUMBER) return compare(node, ctx);
  switch (node->type) {
    case ROOT_BOOLEAN: {
      const ExprNode* tree = exprRecord<CompiledExpr>(node).tree;
      // A root without a tree gives 0 here. Its default is not looked at; gfEvalBoolean answers
      // with that before it gets this far.
      return tree != nullptr ? gfEvalBooleanNode(tree, ctx) : 0;
    }
    case NODE_STRING_COLUMN_EQUALS_LITERAL: return columnEqualsLiteral(node, ctx);
    case NODE_AND: {
      const auto& operands = exprRecord<BinaryNode>(node).operands;
      int16_t left = gfEvalBooleanNode(operands[0], ctx);
      // A left 0 settles the answer and a left -1 is passed up as it is; in both cases the right
      // operand is not evaluated.
      return left <= 0 ? left : gfEvalBooleanNode(operands[1], ctx);
    }
    case NODE_OR: {
      const auto& operands = exprRecord<BinaryNode>(node).operands;
      // Only a left 1 settles the answer; otherwise it is whatever the right operand gives.
      return gfEvalBooleanNode(operands[0], ctx) == 1 ? 1 : gfEvalBooleanNode(operands[1], ctx);
    }
    case NODE_NOT: {
      int16_t value = gfEvalBooleanNode(exprRecord<UnaryNode>(node).operands[0], ctx);
      // Only 0 and 1 are swapped. A -1 stays -1, so a tree that could not be evaluated does not
      // turn into true.
      return value == 0 ? 1 : (value == 1 ? 0 : value);
    }
    case NODE_LIKE: return like(node, ctx);
    case NODE_MATCH: return match(node, ctx);
    case NODE_BETWEEN_NUMBER:
    case NODE_BETWEEN_STRING:
    case NODE_BETWEEN_DATE:
    case NODE_BETWEEN_TIME: return between(node, ctx);
    case NODE_IN_NUMBER:
    case NODE_IN_STRING:
    case NODE_IN_DATE:
    case NODE_IN_TIME: return in(node, ctx);
    case NODE_ISNULL_NUMBER: return exprIsNullNumber(gfEvalNumberNode(exprRecord<UnaryNode>(node).operands[0], ctx));
    // The temporary holds the string just long enough for the test and releases it at the end of
    // the statement.
    case NODE_ISNULL_STRING: return HeldString(ctx, gfEvalStringNode(exprRecord<UnaryNode>(node).operands[0], ctx)).isNull();
    case NODE_ISNULL_DATE: {
      DateTimeValue value = gfEvalDateTimeNode(exprRecord<UnaryNode>(node).operands[0], ctx);
      // The value is null only if both parts are missing, so a bare date and a bare time each
      // count as present.
      return !exprHasDate(value) && !exprHasTime(value);
    }
    case NODE_ISNUMBER:
    case NODE_ISTIME:
    case NODE_ISDATE:
    case NODE_ISDATETIME: return textTest(node, ctx);
    case NODE_ISSELECTED:
    case NODE_ISROWMODIFIED:
    case NODE_ISROWNEW: return rowStateTest(node, ctx);
    default: return 0;
  }
}
