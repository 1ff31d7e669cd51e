// Key comparisons shared by the row sorts, the group-break pass, the group
// sort and the order statistics of aggregates.
#include "data/key_compare.h"

#include "expr/eval/eval_support.h"
#include "expr/eval/evaluators.h"
#include "expr/eval/ref_string.h"
#include "expr/tree/expr_tree.h"
#include "platform/kernel/ansi_text.h"
#include "runtime/values/date_compare.h"

namespace {

// Folds the answer of lstrcmp or of a date comparison, of which just the sign counts, to -1, 0 or
// 1.
int sign(int value) { return value < 0 ? -1 : value > 0 ? 1 : 0; }

}  // namespace

KeyOrder gfKeyCompareNumbers(double x, double y) {
  const bool xNull = exprIsNullNumber(x);
  const bool yNull = exprIsNullNumber(y);
  // Settled before the values are compared, so the number that stands for NULL is not ordered as a
  // value: NULL against 5 gives {-1, true}, 5 against NULL gives {1, true}, and two NULLs give {0,
  // true}.
  if (xNull || yNull) return {xNull == yNull ? 0 : xNull ? -1 : 1, true};
  return {x < y ? -1 : x > y ? 1 : 0, false};
}

KeyOrder gfKeyCompareStrings(const RefString* x, const RefString* y) {
  // At least one pointer is null here, so x == y can only mean that both are.
  if (x == nullptr || y == nullptr) return {x == y ? 0 : x == nullptr ? -1 : 1, true};
  return {sign(lstrcmp(x->text, y->text)), false};
}

KeyOrder gfKeyCompareDateTimes(const DateTimeValue& x, const DateTimeValue& y) {
  if (exprHasDate(x)) {
    if (!exprHasDate(y)) return {1, true};
    // One time is enough for the full comparison. A time missing on one side is not reported as a
    // NULL decision here, so a descending key may reverse this result.
    if (exprHasTime(x) || exprHasTime(y)) return {sign(shCompareDateTime(&x, &y)), false};
    return {sign(shCompareDate(&x, &y)), false};
  }
  if (exprHasDate(y)) return {-1, true};
  // Neither side has a date from here on. Without a time y is NULL, so x is greater if it has a
  // time and equal if it is NULL too.
  if (!exprHasTime(y)) return {exprHasTime(x) ? 1 : 0, true};
  if (!exprHasTime(x)) return {-1, true};
  return {sign(shCompareTime(&x, &y)), false};
}

KeyOrder gfKeyCompareValues(const RowKeyValue& x, const RowKeyValue& y) {
  // The kind of x alone picks the rule, so both values must have been made with the same kind.
  switch (x.kind) {
    case EXPR_KIND_NUMBER:
    case EXPR_KIND_BOOLEAN: return gfKeyCompareNumbers(x.number, y.number);
    case EXPR_KIND_STRING: return gfKeyCompareStrings(x.text, y.text);
    default: return gfKeyCompareDateTimes(x.when, y.when);
  }
}

RowKeyValue gfKeyValueAt(const ExprNode* node, int16_t kind, const EvalContext* ctx) {
  RowKeyValue value{kind, EXPR_NULL_NUMBER, nullptr, exprNullDateTime()};
  // A root evaluates its tree: the root itself may answer the value it
  // cached at another row.
  if (const CompiledExpr* root = exprAs<CompiledExpr>(node); root != nullptr && root->tree != nullptr) {
    node = root->tree;
  }
  switch (kind) {
    case EXPR_KIND_NUMBER: value.number = gfEvalNumberNode(node, ctx); break;
    case EXPR_KIND_BOOLEAN: {
      const int16_t truth = gfEvalBooleanNode(node, ctx);
      // A negative truth value is NULL and becomes the NULL number, which gfKeyCompareNumbers then
      // puts before false (0) and true (1).
      value.number = truth < 0 ? EXPR_NULL_NUMBER : truth != 0 ? 1 : 0;
      break;
    }
    case EXPR_KIND_STRING: value.text = gfEvalStringNode(node, ctx); break;
    default: value.when = gfEvalDateTimeNode(node, ctx); break;
  }
  return value;
}

void gfKeyValueRelease(PoolHeap* heap, RowKeyValue* value) {
  gfRefStringRelease(heap, value->text);
  // Cleared so that the value no longer points to a reference it has given up.
  value->text = nullptr;
}

int16_t gfKeyKindOfRoot(uint16_t rootType) {
  switch (rootType) {
    case ROOT_NUMBER: return EXPR_KIND_NUMBER;
    case ROOT_BOOLEAN: return EXPR_KIND_BOOLEAN;
    case ROOT_STRING:
    case ROOT_FORMAT: return EXPR_KIND_STRING;
    case ROOT_DATE:
    case ROOT_TIME:
    case ROOT_DATETIME: return EXPR_KIND_DATE;
    default: return -1;
  }
}
