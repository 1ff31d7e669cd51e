// The aggregate link walk: every node is replaced by what the walk returns
// for it, an aggregate by a slot reference to its place in its range's list.
#include "expr/aggregate_link.h"

#include "expr/aggregate_lists.h"
#include "expr/node_layouts.h"
#include "expr/tree_children.h"
#include "expr/tree_walks.h"
#include "model/group_record.h"
#include "model/report_object.h"
#include "model/table_record.h"
#include "runtime/pool_heap.h"

namespace {

// The field that holds the list of `range`, or null when the report has no
// such holder.
AggregateList** listHolder(ReportObject* report, int16_t range) {
  switch (range) {
    case AGG_RANGE_ALL: return report->table != nullptr ? &report->table->aggregates : nullptr;
    case AGG_RANGE_PAGE: return &report->pageAggregates;
    case AGG_RANGE_OBJECT: return &report->objectAggregates;
    default: break;
  }
  GroupRecord* group = report->groups;
  for (int16_t level = 0; group != nullptr && level < range; ++level) group = group->next;
  return range >= 0 && group != nullptr ? &group->aggregates : nullptr;
}

// The slot reference that takes the place of `aggregate`, registered in the
// list of its range; the aggregate itself when there is no list for it.
ExprNode* moveToList(ReportObject* report, ExprNode* aggregate, int16_t range, uint16_t referenceType, int noSharing) {
  AggregateList** holder = listHolder(report, range);
  if (holder == nullptr) return aggregate;
  auto* reference = static_cast<SlotRefNode*>(
      shPoolAlloc(report->heap, exprNativeSize(referenceType, 0), report->allocTag));
  *reference = SlotRefNode{{referenceType}, range, 0};
  *holder = gfAggListAdd(report, *holder, aggregate, &reference->slot, noSharing);
  return &reference->head;
}

// A SUM right of a divide that borrows the left operand (or the argument of
// a CUMSUM on the left) gets an argument of its own before it leaves the
// tree.
void unshareBorrowedArgument(ReportObject* report, BinaryNode* divide) {
  auto* sum = exprAs<AggregateNode>(divide->operands[1]);
  if (sum == nullptr || sum->head.type != NODE_SUM || sum->argument == nullptr) return;
  ExprNode* left = divide->operands[0];
  const auto* cumsum = left != nullptr && left->type == NODE_CUMSUM ? exprAs<AggregateNode>(left) : nullptr;
  if (sum->argument == left || (cumsum != nullptr && sum->argument == cumsum->argument))
    sum->argument = gfExprCopy(report->heap, report->allocTag, sum->argument);
}

ExprNode* linked(ReportObject* report, ExprNode* node);

void linkChildren(ReportObject* report, ExprNode* node) {
  exprForEachChildSlot(
      node, false, [report](ExprNode*& slot) { slot = linked(report, slot); },
      [report](CompiledExpr*& root) { linked(report, root != nullptr ? &root->head : nullptr); });
}

ExprNode* linked(ReportObject* report, ExprNode* node) {
  if (node == nullptr) return nullptr;
  if (auto* aggregate = exprAs<AggregateNode>(node)) {
    aggregate->argument = linked(report, aggregate->argument);
    uint16_t referenceType = node->type == NODE_CUMSUM ? NODE_CUMSUM_SLOT_REFERENCE : NODE_SLOT_REFERENCE;
    return moveToList(report, node, aggregate->range, referenceType, aggregate->range == AGG_RANGE_OBJECT);
  }
  if (auto* large = exprAs<LargeSmallNode>(node)) {
    linkChildren(report, node);
    return moveToList(report, node, large->range, NODE_SLOT_REFERENCE, 1);
  }
  if (auto* divide = exprAs<BinaryNode>(node)) unshareBorrowedArgument(report, divide);
  linkChildren(report, node);
  return node;
}

}  // namespace

void gfExprLinkAggregates(ReportObject* report, CompiledExpr* root) {
  if (root != nullptr) linked(report, &root->head);
}
