// The shared reads of the evaluators: rows and column values of a context,
// aggregate lists and values by range, compute objects by name, and the
// forms of date-time values.
#include "expr/eval/eval_support.h"

#include <limits>

#include "data/recalculation.h"
#include "data/row_buffers.h"
#include "data/row_records.h"
#include "expr/aggregates/aggregate_values.h"
#include "model/records/group_record.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "runtime/containers/hash_table.h"

// Date and time are marked missing separately, by year and hour, which lets a value hold one
// without the other; here both are missing.
DateTimeValue exprNullDateTime() {
  DateTimeValue value{};
  value.year = kNoDatePart;
  value.hour = kNoTimePart;
  return value;
}

DateTimeValue exprDatePart(DateTimeValue value) {
  value.hour = kNoTimePart;
  value.minute = 0;
  value.second = 0;
  value.microseconds = 0;
  return value;
}

DateTimeValue exprTimePart(DateTimeValue value) {
  value.year = kNoDatePart;
  value.month = 0;
  value.day = 0;
  return value;
}

// The range tests come before the cast because converting an out-of-range double to int32_t is
// undefined. NaN needs its own test, since it fails both comparisons. 3e9 gives 2147483647.
int32_t exprTruncate(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (value <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

int32_t exprRowCount(const EvalContext* ctx) { return ctx->table != nullptr ? ctx->table->primary.count : 0; }

// Rows count from 0. Without a table the count is 0, so the range test also keeps the table from
// being dereferenced.
RowRecord* exprPrimaryRow(const EvalContext* ctx, int32_t row) {
  if (row < 0 || row >= exprRowCount(ctx)) return nullptr;
  return ctx->table->primary.rows[row];
}

const void* exprColumnValue(const EvalContext* ctx, const ColumnRefNode& reference) {
  const int32_t rowNumber = ctx->row + reference.rowOffset;
  const RowRecord* row = exprPrimaryRow(ctx, rowNumber);
  if (row == nullptr || reference.column < 1 || reference.column >= ctx->table->slotCount) return nullptr;
  const ReportObject* instance = ctx->instance;
  // While an item is being validated, its pending value stands in for the stored one. Row, column
  // and table must all match, and a reference to the original value bypasses it.
  if (instance != nullptr && instance->validationColumn == reference.column && instance->validationRow == rowNumber &&
      instance->table == ctx->table && reference.original == 0) {
    return instance->validationValue;
  }
  if (reference.original != 0 && row->status->originals != nullptr) {
    void* original = row->status->originals[reference.column];
    // The marker for "not saved" differs from a null pointer: a saved null is returned as null,
    // while an unsaved original falls through to the current value.
    if (original != ROW_ORIGINAL_NOT_SAVED) return original;
  }
  return rowSlot(row, reference.column);
}

// Nothing is checked here, so the caller must supply a table and a valid column number.
uint8_t exprColumnType(const EvalContext* ctx, int16_t column) { return ctx->table->columns[column].type; }

const AggregateList* exprAggregateList(const ReportObject* report, int16_t range) {
  switch (range) {
    case AGG_RANGE_ALL: return report->table != nullptr ? report->table->aggregates : nullptr;
    case AGG_RANGE_PAGE: return report->pageAggregates;
    case AGG_RANGE_OBJECT: return report->objectAggregates;
    default: break;
  }
  const GroupRecord* group = report->groups;
  // Other ranges are group levels counted from 0 at the outermost link of the list: range 2
  // follows next twice. A negative range skips the loop and is refused below.
  for (int16_t level = 0; group != nullptr && level < range; ++level) group = group->next;
  return range >= 0 && group != nullptr ? group->aggregates : nullptr;
}

namespace {

// The values array of the range of `reference` for the context's row.
const AggregateValues* rangeValues(const EvalContext* ctx, int16_t range) {
  switch (range) {
    case AGG_RANGE_ALL: return ctx->table != nullptr ? ctx->table->aggregateValues : nullptr;
    case AGG_RANGE_PAGE: return ctx->instance->pageAggregateValues;
    case AGG_RANGE_OBJECT: return ctx->instance->objectAggregateValues;
    default: break;
  }
  // Group values are kept in the view state of the context's row, so they need a valid row and
  // view; the ranges above do not depend on the row.
  if (range < 0 || range >= ctx->instance->groupCount) return nullptr;
  const RowRecord* row = exprPrimaryRow(ctx, ctx->row);
  if (row == nullptr || ctx->table->viewIndex < 0 || ctx->table->viewIndex >= tblViewCount(ctx->table)) return nullptr;
  const RowViewState* view = row->status->views[ctx->table->viewIndex];
  return view != nullptr ? view->groupValues[range] : nullptr;
}

}  // namespace

const void* exprAggregateValue(const EvalContext* ctx, const SlotRefNode& reference) {
  // Stale aggregates are recomputed before rangeValues fetches the array, or the old values would
  // be read. Other node types sharing this record skip the recomputation.
  if (reference.head.type == NODE_SLOT_REFERENCE && (ctx->instance->stateFlags & STATE_AGGREGATES_STALE) != 0)
    tblComputeAggregatesNow(ctx->instance);
  const AggregateValues* values = rangeValues(ctx, reference.range);
  if (values == nullptr || reference.slot < 0 || reference.slot >= values->count) return nullptr;
  return values->values[reference.slot];
}

const CompiledExpr* exprComputeExpression(const EvalContext* ctx, const NameRefNode& reference) {
  HashTable* names = ctx->instance->objectNames;
  if (names == nullptr || reference.name == nullptr) return nullptr;
  // A name that belongs to an object other than a compute yields null, just like a compute without
  // an expression.
  const auto* compute = objectAs<ComputeObject>(static_cast<ObjectRecord*>(shHashFind(names, reference.name)));
  return compute != nullptr ? compute->expression : nullptr;
}
