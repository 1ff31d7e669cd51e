// Aggregate lists growing by one slot per aggregate.
#include "expr/aggregate_lists.h"

#include <cstddef>

#include "expr/expr_tree.h"
#include "model/report_object.h"
#include "runtime/pool_heap.h"

// The block grows by exactly one pointer per call: with two aggregates listed, it is resized for
// three and the new one gets slot 2. A null list counts as empty, so its first aggregate gets slot
// 0.
AggregateList* gfAggListAdd(ReportObject* report, AggregateList* list, ExprNode* aggregate, int16_t* slot, int) {
  const int16_t count = list != nullptr ? list->count : 0;
  const std::size_t bytes = offsetof(AggregateList, slots) + sizeof(ExprNode*) * static_cast<std::size_t>(count + 1);
  list = static_cast<AggregateList*>(shPoolRealloc(report->heap, list, static_cast<uint32_t>(bytes), report->allocTag));
  // Only a new block needs the flag cleared; later calls must keep a flag that an earlier CUMSUM
  // set.
  if (count == 0) list->cumulative = 0;
  list->count = static_cast<int16_t>(count + 1);
  list->slots[count] = aggregate;
  if (aggregate->type == NODE_CUMSUM) list->cumulative = 1;
  *slot = count;
  return list;
}
