// What the four node evaluators share: the record of a node of a known type,
// the control's pool, references to strings held for the length of a scope,
// the tests and forms of null values, the rows a context reaches, column
// values, aggregate slots and the compute objects named in trees. Used only
// by the evaluators and the attribute wrappers of this folder.
#pragma once

#include <cmath>
#include <cstdint>

#include "expr/eval/evaluators.h"
#include "expr/eval/ref_string.h"
#include "expr/tree/tree_utilities.h"
#include "model/records/report_object.h"

struct AggregateList;
struct RowRecord;

// The record of `node`, whose type the caller has already switched on, so
// that its family is known.
template <typename Record>
const Record& exprRecord(const ExprNode* node) {
  return *reinterpret_cast<const Record*>(node);
}

// The pool and owner tag every evaluation allocates under.
inline PoolHeap* exprHeap(const EvalContext* ctx) { return ctx->instance->heap; }
inline uint32_t exprTag(const EvalContext* ctx) { return ctx->instance->allocTag; }

// One reference to a string, released when the holder goes out of scope.
class HeldString {
 public:
  HeldString(const EvalContext* ctx, RefString* string) : heap_(exprHeap(ctx)), string_(string) {}
  HeldString(const HeldString&) = delete;
  HeldString& operator=(const HeldString&) = delete;
  ~HeldString() { gfRefStringRelease(heap_, string_); }

  bool isNull() const { return string_ == nullptr; }
  RefString* get() const { return string_; }
  const char* text() const { return string_->text; }

  // Hands the reference to the caller; the holder then holds nothing.
  RefString* release() {
    RefString* string = string_;
    string_ = nullptr;
    return string;
  }

 private:
  PoolHeap* heap_;
  RefString* string_;
};

// Null values of each kind.
inline bool exprIsNullNumber(double value) { return value == EXPR_NULL_NUMBER; }
inline bool exprHasDate(const DateTimeValue& value) { return value.year != kNoDatePart; }
inline bool exprHasTime(const DateTimeValue& value) { return value.hour != kNoTimePart; }
DateTimeValue exprNullDateTime();

// `value` without its time part (a date) and without its date part (a time).
DateTimeValue exprDatePart(DateTimeValue value);
DateTimeValue exprTimePart(DateTimeValue value);

// A finite result, or null for an infinity or NaN, which no number value of
// the system may hold.
inline double exprFiniteOrNull(double value) { return std::isfinite(value) ? value : EXPR_NULL_NUMBER; }

// A number truncated toward zero to 32 bits; values beyond the range give the
// nearest limit, NaN gives 0.
int32_t exprTruncate(double value);

// The rows of the context's primary buffer; 0 for a report without a table.
int32_t exprRowCount(const EvalContext* ctx);

// Row `row` of the primary buffer, or null outside 0 <= row < row count.
RowRecord* exprPrimaryRow(const EvalContext* ctx, int32_t row);

// The stored value a column reference names for the context's row (its
// original value when it asks for that and one was saved), or null for a
// null value, a row outside the buffer or a column outside the table. While
// a validation rule tests a new value of the column for that row, the
// value under test.
const void* exprColumnValue(const EvalContext* ctx, const ColumnRefNode& reference);

// The type code of column `column` of the context's table.
uint8_t exprColumnType(const EvalContext* ctx, int16_t column);

// The list of aggregates of `range` in `report` (-1 all rows, -2 page, -3
// object, n the group of level n), or null.
const AggregateList* exprAggregateList(const ReportObject* report, int16_t range);

// The value that slot reference `reference` points to for the context's
// row, or null when the values or the slot are missing. A reference of type
// 91 first brings stale report-wide aggregates up to date.
const void* exprAggregateValue(const EvalContext* ctx, const SlotRefNode& reference);

// The expression of the compute object a reference names, or null when the
// control has no object of that name or it is no compute object.
const CompiledExpr* exprComputeExpression(const EvalContext* ctx, const NameRefNode& reference);

// How deep one evaluation goes, counted in nodes being evaluated (the engine
// evaluates on one thread at a time), across the compute objects that
// references by name lead to. One tree is at most EXPR_HEIGHT_MAX high; a
// chain of references (a cycle among them) goes on until the node that
// would pass this bound is null, so that memory, not the chain, ends it.
constexpr int EXPR_EVAL_DEPTH_MAX = 2 * EXPR_HEIGHT_MAX;

// Counts one node being evaluated, for as long as it lives.
class EvalDepth {
 public:
  EvalDepth() : level_(depth_) {}

  // False once the evaluation is deeper than EXPR_EVAL_DEPTH_MAX.
  bool allowed() const { return level_.depth() <= EXPR_EVAL_DEPTH_MAX; }

 private:
  static inline int depth_ = 0;
  DepthLevel level_;
};
