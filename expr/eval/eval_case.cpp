// The CASE selection every CASE form shares: the subject evaluated once in
// its kind, then each clause's tests in order against it.
#include <cstring>
#include <optional>

#include "expr/eval/eval_support.h"
#include "runtime/values/date_compare.h"

namespace {

// The subject of a CASE, held in its kind for the tests.
class CaseSubject {
 public:
  // Members are initialised in declaration order, so kind_ and ctx_ must stay declared before
  // text_, whose initialiser reads both. Only the value of the subject's own kind is evaluated;
  // the other two keep their null start values.
  CaseSubject(const CaseNode& node, const EvalContext* ctx)
      : kind_(node.subjectKind),
        ctx_(ctx),
        text_(ctx, kind_ == EXPR_KIND_STRING ? gfEvalStringNode(node.subject, ctx) : nullptr) {
    if (kind_ == EXPR_KIND_NUMBER) number_ = gfEvalNumberNode(node.subject, ctx);
    if (kind_ == EXPR_KIND_TIME || kind_ == EXPR_KIND_DATE) dateTime_ = gfEvalDateTimeNode(node.subject, ctx);
  }

  // A kind outside the four counts as null, so such a CASE selects no clause and orderAgainst's
  // default branch sees only date subjects.
  bool isNull() const {
    switch (kind_) {
      case EXPR_KIND_STRING: return text_.isNull();
      case EXPR_KIND_NUMBER: return exprIsNullNumber(number_);
      case EXPR_KIND_TIME: return !exprHasTime(dateTime_);
      case EXPR_KIND_DATE: return !exprHasDate(dateTime_);
      default: return true;
    }
  }

  // The order of the subject against the value of `node` (negative when
  // the subject is smaller), or nothing when that value is null.
  std::optional<int> orderAgainst(const ExprNode* node) const {
    switch (kind_) {
      case EXPR_KIND_STRING: {
        HeldString value(ctx_, gfEvalStringNode(node, ctx_));
        if (value.isNull()) return std::nullopt;
        // Two identical pointers are equal without a comparison. Otherwise strcmp decides by
        // bytes, so upper and lower case differ. The subject's text must not be null here, which
        // gfEvalCaseSelect has checked beforehand.
        return value.get() == text_.get() ? 0 : std::strcmp(text_.text(), value.text());
      }
      case EXPR_KIND_NUMBER: {
        double value = gfEvalNumberNode(node, ctx_);
        if (exprIsNullNumber(value)) return std::nullopt;
        return number_ < value ? -1 : (number_ > value ? 1 : 0);
      }
      case EXPR_KIND_TIME: {
        DateTimeValue value = gfEvalDateTimeNode(node, ctx_);
        if (!exprHasTime(value)) return std::nullopt;
        return shCompareTime(&dateTime_, &value);
      }
      // The value needs a date part to count, but both values are handed over whole, with their
      // time fields.
      default: {
        DateTimeValue value = gfEvalDateTimeNode(node, ctx_);
        if (!exprHasDate(value)) return std::nullopt;
        return shCompareDateTime(&dateTime_, &value);
      }
    }
  }

 private:
  int16_t kind_;
  const EvalContext* ctx_;
  HeldString text_;
  double number_ = EXPR_NULL_NUMBER;
  DateTimeValue dateTime_ = exprNullDateTime();
};

bool testHolds(const CaseSubject& subject, const ExprNode* test) {
  // A null operand fails every test, the not-equal one included, because accept is never asked
  // without an order.
  auto holds = [&](const ExprNode* node, bool (*accept)(int)) {
    std::optional<int> order = subject.orderAgainst(node);
    return order.has_value() && accept(*order);
  };
  if (test == nullptr) return false;
  switch (test->type) {
    case NODE_CASE_RANGE: {
      const auto& bounds = exprRecord<BinaryNode>(test).operands;
      // Both bounds are inclusive: subject 5 against 1 to 10 gives the orders 1 and -1, and both
      // pass. The upper bound is not evaluated once the lower one fails.
      return holds(bounds[0], [](int order) { return order >= 0; }) &&
             holds(bounds[1], [](int order) { return order <= 0; });
    }
    // The six comparisons rely on consecutive node types from NODE_CASE_IS_EQUAL on, in the order
    // =, >=, >, <=, <, <>.
    case NODE_CASE_IS_EQUAL: return holds(exprRecord<UnaryNode>(test).operands[0], [](int order) { return order == 0; });
    case NODE_CASE_IS_EQUAL + 1: return holds(exprRecord<UnaryNode>(test).operands[0], [](int order) { return order >= 0; });
    case NODE_CASE_IS_EQUAL + 2: return holds(exprRecord<UnaryNode>(test).operands[0], [](int order) { return order > 0; });
    case NODE_CASE_IS_EQUAL + 3: return holds(exprRecord<UnaryNode>(test).operands[0], [](int order) { return order <= 0; });
    case NODE_CASE_IS_EQUAL + 4: return holds(exprRecord<UnaryNode>(test).operands[0], [](int order) { return order < 0; });
    case NODE_CASE_IS_EQUAL + 5: return holds(exprRecord<UnaryNode>(test).operands[0], [](int order) { return order != 0; });
    // Here the test node is itself the value expression, so it is evaluated whole and must equal
    // the subject.
    default: return holds(test, [](int order) { return order == 0; });
  }
}

}  // namespace

// Returns the index of the first clause with a test that holds, leaving later tests unevaluated,
// or -1 for a null subject or no match. Callers take -1 as the ELSE branch.
int gfEvalCaseSelect(const CaseNode* node, const EvalContext* ctx) {
  CaseSubject subject(*node, ctx);
  if (subject.isNull()) return -1;
  for (uint16_t clause = 0; clause < node->count; ++clause) {
    const auto* tests = exprAs<ValueListNode>(node->clauses[clause].values);
    if (tests == nullptr) continue;
    for (uint16_t i = 0; i < tests->count; ++i) {
      if (testHolds(subject, tests->items[i])) return clause;
    }
  }
  return -1;
}
