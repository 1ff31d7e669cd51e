// The has-aggregate test and the free walk over expression
// trees, each with its pending nodes on the heap. A tree owns its nodes; the one
// sharing a tree holds, the argument of the PERCENT and CUMPCT forms, is
// recognised by its structure before anything is freed, so no freed memory is
// ever read.
#include "expr/tree/tree_utilities.h"

#include <algorithm>
#include <vector>

#include "expr/tree/tree_children.h"
#include "model/records/report_object.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/text/lexer.h"

namespace {

bool isAggregateType(uint16_t type) {
  return (type >= 53 && type <= 59) || (type >= 71 && type <= 78) || (type >= 83 && type <= 91) ||
         (type >= 170 && type <= 174) || (type >= 209 && type <= 218);
}

// A SUM right of a divide over the divide's left operand, or over the
// argument of a CUMSUM on the left, borrows that argument: it lets go of it
// so that the left operand frees it alone.
void releaseBorrowedArgument(BinaryNode* node) {
  auto* sum = exprAs<AggregateNode>(node->operands[1]);
  if (sum == nullptr || sum->head.type != NODE_SUM || sum->argument == nullptr) return;
  ExprNode* left = node->operands[0];
  const auto* cumsum = left != nullptr && left->type == NODE_CUMSUM ? exprAs<AggregateNode>(left) : nullptr;
  if (sum->argument == left || (cumsum != nullptr && sum->argument == cumsum->argument)) sum->argument = nullptr;
}

void releaseToken(PoolHeap* heap, Token* token) {
  if (token != nullptr && --token->refCount == 0) shPoolFree(heap, token);
}

void freeDistinctList(PoolHeap* heap, DistinctList* list) {
  if (list == nullptr) return;
  for (int16_t i = 0; i < list->count; ++i) exprFreeTree(heap, list->items[i].expression);
  shPoolFree(heap, list);
}

bool isSharedRoot(ExprNode* node) {
  switch (exprNodeFamily(node->type)) {
    case ExprFamily::IntegerRoot: return exprAs<IntegerRoot>(node)->shared != 0;
    case ExprFamily::StringRoot: return exprAs<StringRoot>(node)->shared != 0;
    case ExprFamily::FormatRoot: return exprAs<FormatRoot>(node)->shared != 0;
    case ExprFamily::PointerRoot: return exprAs<PointerRoot>(node)->shared != 0;
    default: return false;
  }
}

// Frees what a node holds besides its operand subtrees.
void freeOwnedParts(PoolHeap* heap, ExprNode* node) {
  switch (exprNodeFamily(node->type)) {
    case ExprFamily::StringLiteral: releaseToken(heap, exprAs<StringLiteralNode>(node)->token); break;
    case ExprFamily::NameRef: shPoolFree(heap, exprAs<NameRefNode>(node)->name); break;
    case ExprFamily::CrosstabColumn: shPoolFree(heap, exprAs<CrosstabColumnNode>(node)->text); break;
    case ExprFamily::ExternalCall: shPoolFree(heap, exprAs<ExternalCallNode>(node)->name); break;
    case ExprFamily::Aggregate: freeDistinctList(heap, exprAs<AggregateNode>(node)->distinct); break;
    case ExprFamily::LargeSmall: freeDistinctList(heap, exprAs<LargeSmallNode>(node)->distinct); break;
    case ExprFamily::StringRoot: {
      auto* root = exprAs<StringRoot>(node);
      shPoolFree(heap, root->cached);
      shPoolFree(heap, root->defaultText);
      break;
    }
    case ExprFamily::FormatRoot: {
      auto* root = exprAs<FormatRoot>(node);
      shPoolFree(heap, root->cached);
      shPoolFree(heap, root->defaultText);
      break;
    }
    case ExprFamily::PointerRoot: {
      auto* root = exprAs<PointerRoot>(node);
      shPoolFree(heap, root->cached);
      shPoolFree(heap, root->defaultText);
      break;
    }
    case ExprFamily::BitmapRoot: shPoolFree(heap, exprAs<BitmapRoot>(node)->pictureText); break;
    default: break;
  }
  if (auto* root = exprAs<CompiledExpr>(node)) shPoolFree(heap, root->text);
}

}  // namespace

int gfExprHasAggregate(const ExprNode* node) {
  bool found = false;
  exprWalkPreorder(const_cast<ExprNode*>(node), true, DistinctExpressions::Skip, [&found](ExprNode* each) {
    if (found) return false;
    found = isAggregateType(each->type);
    return each->type != ROOT_POINTER;
  });
  return found ? 1 : 0;
}

int exprFreeTree(PoolHeap* heap, ExprNode* node) {
  if (node == nullptr || isSharedRoot(node)) return 0;
  // A node is met twice: first to stack its operands above it, then, once
  // they are gone, to free what it holds and itself.
  struct Pending {
    ExprNode* node;
    bool operandsFreed;
  };
  std::vector<Pending> pending{{node, false}};
  std::vector<ExprNode*> operands;
  while (!pending.empty()) {
    const Pending each = pending.back();
    pending.pop_back();
    if (each.operandsFreed) {
      freeOwnedParts(heap, each.node);
      shPoolFree(heap, each.node);
      continue;
    }
    if (each.node == nullptr || isSharedRoot(each.node)) continue;
    if (auto* binary = exprAs<BinaryNode>(each.node)) releaseBorrowedArgument(binary);
    pending.push_back({each.node, true});
    operands.clear();
    exprForEachChildSlot(
        each.node, true, [&](ExprNode*& slot) { operands.push_back(slot); },
        [&](CompiledExpr*& root) { operands.push_back(root != nullptr ? &root->head : nullptr); });
    for (auto operand = operands.rbegin(); operand != operands.rend(); ++operand) pending.push_back({*operand, false});
  }
  return 1;
}

int gfFreeExpr(ReportObject* report, ExprNode* node) { return exprFreeTree(report->heap, node); }
