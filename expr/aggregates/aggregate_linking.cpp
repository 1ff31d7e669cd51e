// The aggregate linker: a walk over the child slots of a tree that replaces
// each aggregate by a slot reference once its own sub-expressions are
// linked, and the list registry that shares a slot between equal
// aggregates over the same column.
#include "expr/aggregates/aggregate_linking.h"

#include <cstddef>
#include <cstring>
#include <vector>

#include "expr/aggregates/aggregate_values.h"
#include "expr/tree/expr_tree.h"
#include "expr/tree/node_layouts.h"
#include "expr/tree/tree_children.h"
#include "expr/tree/tree_utilities.h"
#include "expr/tree/tree_walks.h"
#include "model/records/group_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/memory/stack_room.h"

namespace {

bool isAggregate(const ExprNode* node) {
  const ExprFamily family = exprNodeFamily(node->type);
  return family == ExprFamily::Aggregate || family == ExprFamily::LargeSmall;
}

int16_t rangeOf(const ExprNode* node) {
  if (const auto* aggregate = exprAs<AggregateNode>(node)) return aggregate->range;
  return exprAs<LargeSmallNode>(node)->range;
}

}  // namespace

AggregateList** gfAggListOfRange(ReportObject* report, int16_t range) {
  switch (range) {
    case AGG_RANGE_ALL: return report->table != nullptr ? &report->table->aggregates : nullptr;
    case AGG_RANGE_PAGE: return &report->pageAggregates;
    case AGG_RANGE_OBJECT: return &report->objectAggregates;
    default: break;
  }
  int16_t position = 0;
  for (GroupRecord* group = report->groups; group != nullptr; group = group->next, ++position) {
    if (position == range) return &group->aggregates;
  }
  return nullptr;
}

namespace {

bool sameColumnRead(const ExprNode* a, const ExprNode* b) {
  const auto* left = exprAs<ColumnRefNode>(a);
  const auto* right = exprAs<ColumnRefNode>(b);
  return left != nullptr && right != nullptr && a->type == b->type && left->column == right->column &&
         left->original == right->original && left->rowOffset == right->rowOffset;
}

bool equalAggregates(const ExprNode* a, const ExprNode* b) {
  const auto* left = exprAs<AggregateNode>(a);
  const auto* right = exprAs<AggregateNode>(b);
  return left != nullptr && right != nullptr && a->type == b->type && left->range == right->range &&
         left->distinct == nullptr && right->distinct == nullptr && sameColumnRead(left->argument, right->argument);
}

// The slot of an aggregate in `list` that `aggregate` may share, or -1:
// none when sharing is off or the list holds a cumulative sum.
int16_t sharedSlot(const AggregateList* list, const ExprNode* aggregate, int noDedupe) {
  if (list == nullptr || noDedupe != 0 || list->cumulative != 0 || aggregate->type == NODE_CUMSUM) return -1;
  for (int16_t i = 0; i < list->count; ++i) {
    if (list->slots[i] == aggregate || equalAggregates(list->slots[i], aggregate)) return i;
  }
  return -1;
}

AggregateList* growList(ReportObject* report, AggregateList* list, ExprNode* aggregate) {
  const int16_t count = list != nullptr ? list->count : 0;
  const auto bytes = static_cast<uint32_t>(offsetof(AggregateList, slots) + sizeof(ExprNode*) * (count + 1));
  auto* grown = static_cast<AggregateList*>(list != nullptr ? shPoolRealloc(report->heap, list, bytes, report->allocTag)
                                                            : shPoolAlloc(report->heap, bytes, report->allocTag));
  if (grown == nullptr) return list;
  if (list == nullptr) grown->cumulative = 0;
  grown->slots[count] = aggregate;
  grown->count = static_cast<int16_t>(count + 1);
  return grown;
}

ExprNode* newSlotReference(ReportObject* report, uint16_t type, int16_t range, int16_t slot) {
  const uint32_t size = exprNativeSize(type, 0);
  auto* node = static_cast<SlotRefNode*>(shPoolAlloc(report->heap, size, report->allocTag));
  if (node == nullptr) return nullptr;
  std::memset(node, 0, size);
  node->head.type = type;
  node->range = range;
  node->slot = slot;
  return &node->head;
}

// A SUM right of a divide over the divide's left operand, or over the
// argument of a CUMSUM on the left, borrows that argument from the left
// operand (the PERCENT and CUMPCT forms).
bool borrowsArgument(const ExprNode* left, const ExprNode* right) {
  const auto* sum = right != nullptr && right->type == NODE_SUM ? exprAs<AggregateNode>(right) : nullptr;
  if (sum == nullptr || sum->argument == nullptr) return false;
  const auto* cumsum = left != nullptr && left->type == NODE_CUMSUM ? exprAs<AggregateNode>(left) : nullptr;
  return sum->argument == left || (cumsum != nullptr && sum->argument == cumsum->argument);
}

void linkSlot(ReportObject* report, ExprNode*& slot, bool borrowed);

// Links an aggregate's own sub-expressions, then the aggregate itself.
void linkAggregate(ReportObject* report, ExprNode*& slot, bool borrowed) {
  ExprNode* aggregate = slot;
  if (auto* large = exprAs<LargeSmallNode>(aggregate)) {
    linkSlot(report, large->value, false);
    linkSlot(report, large->sortExpression, false);
    linkSlot(report, large->count, false);
  } else if (!borrowed) {
    linkSlot(report, exprAs<AggregateNode>(aggregate)->argument, false);
  }
  const int16_t range = rangeOf(aggregate);
  AggregateList** list = gfAggListOfRange(report, range);
  if (list == nullptr) return;
  const bool noDedupe = range == AGG_RANGE_OBJECT || exprAs<LargeSmallNode>(aggregate) != nullptr;
  const uint16_t type = aggregate->type == NODE_CUMSUM ? NODE_CUMSUM_SLOT_REFERENCE : NODE_SLOT_REFERENCE;
  ExprNode* referenceNode = newSlotReference(report, type, range, 0);
  if (referenceNode == nullptr) return;
  auto* reference = exprAs<SlotRefNode>(referenceNode);
  const int16_t shared = borrowed ? sharedSlot(*list, aggregate, noDedupe ? 1 : 0) : -1;
  if (shared >= 0) {
    // The argument belongs to the left operand: the aggregate goes without it.
    exprAs<AggregateNode>(aggregate)->argument = nullptr;
    gfFreeExpr(report, aggregate);
    reference->slot = shared;
  } else {
    // A borrowed argument stays with the left operand; the list gets a copy,
    // so that tree and list each own what they hold.
    if (borrowed) {
      auto* sum = exprAs<AggregateNode>(aggregate);
      sum->argument = gfExprCopy(report->heap, report->allocTag, sum->argument);
    }
    *list = gfAggListAdd(report, *list, aggregate, &reference->slot, noDedupe ? 1 : 0);
  }
  slot = referenceNode;
}

// Links the aggregates of the tree in `slot`, each replaced in its slot by
// its slot reference, in the order of a walk that meets each node before
// its operands, operands left to right. The slots still to meet wait on the
// heap; an expression list's item is met through a copy of its pointer.
void linkSlot(ReportObject* report, ExprNode*& slot, bool borrowed) {
  struct Pending {
    ExprNode** slot;  // null for a list item, met through `item`
    ExprNode* item;
    bool borrowed;
  };
  std::vector<Pending> pending{{&slot, nullptr, borrowed}};
  std::vector<Pending> operands;
  while (!pending.empty()) {
    Pending each = pending.back();
    pending.pop_back();
    ExprNode*& met = each.slot != nullptr ? *each.slot : each.item;
    if (met == nullptr) continue;
    if (isAggregate(met)) {
      // Only a stored image nests aggregates; each level may take a stack.
      shWithStackRoom([&] { linkAggregate(report, met, each.borrowed); });
      continue;
    }
    bool rightBorrows = false;
    if (auto* divide = met->type == NODE_DIVIDE ? exprAs<BinaryNode>(met) : nullptr) {
      rightBorrows = borrowsArgument(divide->operands[0], divide->operands[1]);
    }
    operands.clear();
    exprForEachChildSlot(
        met, true,
        [&](ExprNode*& child) { operands.push_back({&child, nullptr, rightBorrows && operands.size() == 1}); },
        [&](CompiledExpr*& item) {
          operands.push_back({nullptr, item != nullptr ? &item->head : nullptr, rightBorrows && operands.size() == 1});
        },
        DistinctExpressions::Visit);
    pending.insert(pending.end(), operands.rbegin(), operands.rend());
  }
}

}  // namespace

void gfExprLinkAggregates(ReportObject* report, ExprNode* tree) {
  if (tree == nullptr || isAggregate(tree)) return;
  ExprNode* top = tree;
  linkSlot(report, top, false);
}

AggregateList* gfAggListAdd(ReportObject* report, AggregateList* list, ExprNode* aggregate, int16_t* slot,
                            int noDedupe) {
  const bool cumulative = aggregate->type == NODE_CUMSUM;
  const int16_t shared = sharedSlot(list, aggregate, noDedupe);
  if (shared >= 0) {
    if (list->slots[shared] != aggregate) gfFreeExpr(report, aggregate);
    *slot = shared;
    return list;
  }
  AggregateList* grown = growList(report, list, aggregate);
  if (cumulative) grown->cumulative = 1;
  *slot = static_cast<int16_t>(grown->count - 1);
  return grown;
}
