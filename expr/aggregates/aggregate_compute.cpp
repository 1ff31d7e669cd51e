// The drivers that compute aggregate lists over row ranges, slot by slot,
// and hang group values on the rows of each group.
#include "expr/aggregates/aggregate_compute.h"

#include <cstring>

#include "data/row_buffers.h"
#include "expr/aggregates/aggregate_functions.h"
#include "expr/aggregates/aggregate_rows.h"
#include "expr/aggregates/aggregate_values.h"
#include "expr/aggregates/cumulative_sum.h"
#include "expr/aggregates/order_statistics.h"
#include "model/records/graph_object.h"
#include "model/records/group_record.h"
#include "model/records/object_record.h"
#include "runtime/memory/pool_heap.h"

namespace {

// Decides how computeSlot stores a result: bytes copied into the slot's own piece, a string
// reference put in the slot itself, or storage left to gfAggCumSum.
enum class SlotKind { Number, String, DateTime, CumulativeSum };

SlotKind slotKind(uint16_t type) {
  // CUMSUM is tested before the result kind because it returns no value to store; gfAggCumSum
  // writes through the array and slot it is given.
  if (type == NODE_CUMSUM) return SlotKind::CumulativeSum;
  const int16_t kind = exprNodeKind(type);
  if (kind == EXPR_KIND_STRING) return SlotKind::String;
  if (kind == EXPR_KIND_DATE || kind == EXPR_KIND_TIME) return SlotKind::DateTime;
  // Any other kind ends up as a number, and numberResult gives NULL for a type it does not list.
  return SlotKind::Number;
}

// A typed aggregate is its base type plus an offset: 0 for numbers, 1 for strings, 2 for dates, 3
// for times. This function takes the plain types.
double numberResult(const EvalContext* ctx, const ExprNode* node, int32_t first, int32_t end) {
  const uint16_t type = node->type;
  switch (type) {
    case NODE_SUM: return gfAggSum(ctx, node, first, end);
    case NODE_AVG: return gfAggAvg(ctx, node, first, end);
    // COUNT gives a number whatever it counts, so all four variants are handled here. The type is
    // passed on because it decides how the argument is read and tested for NULL.
    case NODE_COUNT:
    case NODE_COUNT + 1:
    case NODE_COUNT + 2:
    case NODE_COUNT + 3: return gfAggCount(ctx, node, first, end, type);
    case NODE_FIRST: return gfAggFirstNumber(ctx, node, first, end);
    case NODE_LAST: return gfAggLastNumber(ctx, node, first, end);
    case NODE_MAX: return gfAggMaxNumber(ctx, node, first, end);
    case NODE_MIN: return gfAggMinNumber(ctx, node, first, end);
    case NODE_STDEV: return gfAggStdev(ctx, node, first, end);
    case NODE_STDEVP: return gfAggStdevp(ctx, node, first, end);
    case NODE_VAR: return gfAggVar(ctx, node, first, end);
    case NODE_VARP: return gfAggVarp(ctx, node, first, end);
    case NODE_LARGE: return gfAggLargeSmallNumber(ctx, node, first, end, 1);
    case NODE_SMALL: return gfAggLargeSmallNumber(ctx, node, first, end, 0);
    case NODE_MEDIAN: return gfAggMedian(ctx, node, first, end);
    case NODE_MODE: return gfAggMode(ctx, node, first, end);
    default: return EXPR_NULL_NUMBER;
  }
}

// Takes the types at offset 1. The returned string carries a reference that the caller must store
// or release; null stands for NULL.
RefString* stringResult(const EvalContext* ctx, const ExprNode* node, int32_t first, int32_t end) {
  switch (node->type) {
    case NODE_FIRST + 1: return gfAggFirstString(ctx, node, first, end);
    case NODE_LAST + 1: return gfAggLastString(ctx, node, first, end);
    case NODE_MAX + 1: return gfAggMaxString(ctx, node, first, end);
    case NODE_MIN + 1: return gfAggMinString(ctx, node, first, end);
    case NODE_LARGE + 1: return gfAggLargeSmallString(ctx, node, first, end, 1);
    case NODE_SMALL + 1: return gfAggLargeSmallString(ctx, node, first, end, 0);
    default: return nullptr;
  }
}

// Takes offsets 2 and 3. FIRST, LAST, MAX and MIN need a separate function for times, since a
// value then counts by its time part and not its date; LARGE and SMALL use one function for both.
DateTimeValue dateTimeResult(const EvalContext* ctx, const ExprNode* node, int32_t first, int32_t end) {
  switch (node->type) {
    case NODE_FIRST + 2: return gfAggFirstDateTime(ctx, node, first, end);
    case NODE_FIRST + 3: return gfAggFirstTime(ctx, node, first, end);
    case NODE_LAST + 2: return gfAggLastDateTime(ctx, node, first, end);
    case NODE_LAST + 3: return gfAggLastTime(ctx, node, first, end);
    case NODE_MAX + 2: return gfAggMaxDateTime(ctx, node, first, end);
    case NODE_MAX + 3: return gfAggMaxTime(ctx, node, first, end);
    case NODE_MIN + 2: return gfAggMinDateTime(ctx, node, first, end);
    case NODE_MIN + 3: return gfAggMinTime(ctx, node, first, end);
    case NODE_LARGE + 2:
    case NODE_LARGE + 3: return gfAggLargeSmallDateTime(ctx, node, first, end, 1);
    case NODE_SMALL + 2:
    case NODE_SMALL + 3: return gfAggLargeSmallDateTime(ctx, node, first, end, 0);
    default: return exprNullDateTime();
  }
}

// The slot's own piece of `size` bytes, allocated when missing.
void* ownPiece(ReportObject* control, AggregateValues* values, int16_t slot, uint32_t size) {
  // A piece from an earlier computation is overwritten in place. This relies on a new array having
  // null slots, as gfAggValuesMatch leaves them.
  if (values->values[slot] == nullptr) values->values[slot] = shPoolAlloc(control->heap, size, control->allocTag);
  return values->values[slot];
}

// Evaluates one aggregate over the rows and replaces what the slot held. The pointer in a slot
// means something different for each kind, so the array must have been filled for the same list
// before.
void computeSlot(const EvalContext* ctx, const ExprNode* node, AggregateValues* values, int16_t slot, int32_t first,
                 int32_t end) {
  ReportObject* control = ctx->instance;
  switch (slotKind(node->type)) {
    case SlotKind::Number: {
      const double value = numberResult(ctx, node, first, end);
      std::memcpy(ownPiece(control, values, slot, sizeof(double)), &value, sizeof value);
      break;
    }
    case SlotKind::String: {
      RefString* value = stringResult(ctx, node, first, end);
      // The slot gives up its old string and takes over the reference that stringResult returned,
      // without adding one. On the first computation the old pointer is null.
      gfRefStringRelease(control->heap, static_cast<RefString*>(values->values[slot]));
      values->values[slot] = value;
      break;
    }
    case SlotKind::DateTime: {
      const DateTimeValue value = dateTimeResult(ctx, node, first, end);
      std::memcpy(ownPiece(control, values, slot, sizeof(DateTimeValue)), &value, sizeof value);
      break;
    }
    case SlotKind::CumulativeSum: gfAggCumSum(ctx, node, first, end, values, slot); break;
  }
}

// The control's view state of primary row `row`, or null.
RowViewState* viewStateOf(ReportObject* report, int32_t row) {
  return tblOwnViewState(report->table, report->table->primary.rows[row]);
}

// Computes one array for the group's rows and hangs it on each of them, so any row of the group
// can read the values. The caller makes sure that the list exists and that start lies below end.
void computeGroup(ReportObject* report, const GroupRecord* group, int32_t start, int32_t end) {
  const AggregateList* list = group->aggregates;
  const int16_t level = group->position;
  RowViewState* startState = viewStateOf(report, start);
  // The start row's view state is where the array is kept, so without one the group is not
  // computed.
  if (startState == nullptr) return;
  EvalContext ctx{report, start, report->table};
  // Values are computed in place only in an array no other row holds.
  AggregateValues* kept = startState->groupValues[level];
  // The shares field counts holders beyond the first: a group of three rows leaves it at 2. Above
  // zero, other rows still read this array, so the start row only withdraws as a holder and passes
  // null on to get a new one.
  if (kept != nullptr && kept->shares > 0) {
    --kept->shares;
    kept = nullptr;
  }
  AggregateValues* values = gfAggComputeList(&ctx, list, kept, start, end);
  // The returned array can differ from the kept one, because a changed slot count makes
  // gfAggValuesMatch free and replace it. The start row must therefore take the returned pointer.
  startState->groupValues[level] = values;
  for (int32_t row = start + 1; row < end; ++row) {
    RowViewState* state = viewStateOf(report, row);
    // A row that already holds this array is skipped: going on would give up the very array being
    // handed out and count the row as a holder twice.
    if (state == nullptr || state->groupValues[level] == values) continue;
    // The row gives up its previous array before the pointer is overwritten; afterwards nothing in
    // this row would lead to it.
    gfAggFreeValues(report, list, state->groupValues[level]);
    ++values->shares;
    state->groupValues[level] = values;
  }
}

// The first and end slot of the object list that `object` registered, or
// false for an object that computes no object aggregates.
bool objectSlots(const ObjectRecord* object, int32_t* first, int32_t* end) {
  if (const auto* graph = objectAs<GraphObject>(object)) {
    *first = graph->aggregatesBefore;
    *end = graph->aggregatesAfter;
  } else if (const auto* crosstab = objectAs<CrosstabDefinition>(object)) {
    *first = crosstab->aggregatesBefore;
    *end = crosstab->aggregatesAfter;
  } else if (const auto* ole = objectAs<OleObject>(object)) {
    *first = ole->aggregatesBefore;
    *end = ole->aggregatesAfter;
  } else {
    // The two outputs stay unset here, so a caller may use them only after a true result.
    return false;
  }
  return true;
}

}  // namespace

AggregateValues* gfAggValuesMatch(ReportObject* control, const AggregateList* list, AggregateValues* values) {
  if (list == nullptr) return values;
  // An array of the right size keeps its pieces, which lets computeSlot reuse them.
  if (values != nullptr && values->count == list->count) return values;
  gfAggFreeValues(control, list, values);
  const auto bytes = static_cast<uint32_t>(sizeof(AggregateValues) + sizeof(void*) * list->count);
  auto* fresh = static_cast<AggregateValues*>(shPoolAlloc(control->heap, bytes, control->allocTag));
  // The zeros carry meaning: a null slot makes ownPiece allocate, and a share count of 0 means a
  // single holder.
  std::memset(fresh, 0, bytes);
  fresh->count = list->count;
  return fresh;
}

AggregateValues* gfAggComputeList(const EvalContext* ctx, const AggregateList* list, AggregateValues* values,
                                  int32_t first, int32_t end) {
  if (list == nullptr) return values;
  // The incoming array may be freed here, so callers must go on with the returned pointer and drop
  // their old one.
  values = gfAggValuesMatch(ctx->instance, list, values);
  for (int16_t slot = 0; slot < list->count; ++slot) computeSlot(ctx, list->slots[slot], values, slot, first, end);
  return values;
}

void gfAggComputeGroups(ReportObject* report, GroupRecord* group, int32_t end, const int32_t* startRows) {
  for (; group != nullptr; group = group->next) {
    if (group->aggregates == nullptr) continue;
    const int32_t start = startRows[group->position];
    // A start row that is negative or not below the end leaves the group as it is. The check also
    // keeps computeGroup from reading the rows with a negative index.
    if (start >= 0 && start < end) computeGroup(report, group, start, end);
  }
}

void gfComputeAggregates(ReportObject* report, ObjectRecord* object, int32_t first, int32_t end) {
  const AggregateList* list = report->objectAggregates;
  int32_t firstSlot = 0;
  int32_t endSlot = 0;
  if (list == nullptr || !objectSlots(object, &firstSlot, &endSlot)) return;
  // One array serves all objects of the report. Each call fills only the slots of its own object,
  // and values computed for the others stay unless the list's count has changed.
  report->objectAggregateValues = gfAggValuesMatch(report, list, report->objectAggregateValues);
  // The recorded slots are clamped to the list: with a count of 4, an object registered for slots
  // 2 to 6 computes slots 2 and 3.
  if (endSlot > list->count) endSlot = list->count;
  EvalContext ctx{report, first, report->table};
  for (int32_t slot = firstSlot < 0 ? 0 : firstSlot; slot < endSlot; ++slot) {
    computeSlot(&ctx, list->slots[slot], report->objectAggregateValues, static_cast<int16_t>(slot), first, end);
  }
}
