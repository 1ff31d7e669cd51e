// Freeing the computed values of an aggregate list by the kind of each
// aggregate.
#include "expr/aggregates/aggregate_values.h"

#include "expr/eval/ref_string.h"
#include "expr/tree/expr_tree.h"
#include "expr/tree/node_types.h"
#include "model/records/report_object.h"
#include "runtime/memory/pool_heap.h"

void gfAggReleaseHolder(PoolHeap* heap, CumulativeSumHolder* holder) {
  // The sums lie in the holder's own allocation, so this one free takes them along.
  if (--holder->references <= 0) shPoolFree(heap, holder);
}

void gfAggFreeValues(ReportObject* control, const AggregateList* list, AggregateValues* values) {
  if (values == nullptr) return;
  // With shares at 2 there are three holders: two calls only count down to 0, and the third frees
  // the array and its values.
  if (values->shares > 0) {
    --values->shares;
    return;
  }
  PoolHeap* heap = control->heap;
  for (int16_t slot = 0; slot < values->count; ++slot) {
    void* value = values->values[slot];
    if (value == nullptr) continue;
    // A stored value carries no kind of its own; its aggregate node tells it, so the list's nodes
    // must still be alive here.
    uint16_t type = list != nullptr && slot < list->count ? list->slots[slot]->type : 0;
    if (type == NODE_CUMSUM) {
      gfAggReleaseHolder(heap, static_cast<CumulativeSumHolder*>(value));
    } else if (exprNodeKind(type) == EXPR_KIND_STRING) {
      gfRefStringRelease(heap, static_cast<RefString*>(value));
    } else {
      shPoolFree(heap, value);
    }
  }
  shPoolFree(heap, values);
}
