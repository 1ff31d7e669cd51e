// The operand slots of a node by its family, for the walkers that rewrite or
// visit trees in place (copying, collecting, freeing, linking aggregates,
// renumbering column references, registering dependencies): every slot that
// holds a subtree, in stored order; and the walk over every node of a tree
// with its stack on the heap, so that trees as high as they have nodes are
// walked on any stack.
#pragma once

#include <vector>

#include "expr/tree/expr_tree.h"

// Whether a walk also reaches the expressions of DISTINCT lists, which are
// not operands but do read columns.
enum class DistinctExpressions { Skip, Visit };

// Calls visit(slot) with a reference to every operand slot of `node`, in
// stored order. Roots 34 to 42 have their tree as their one slot; root 43
// too when `pointerRootHasTree`; an expression list's item roots are
// visited through `visitRoot(CompiledExpr*&)`. An aggregate's and LARGE or
// SMALL's DISTINCT expressions follow their argument or value when
// `distinct` says so. A slot may hold null.
template <typename Visit, typename VisitRoot>
void exprForEachChildSlot(ExprNode* node, bool pointerRootHasTree, Visit&& visit, VisitRoot&& visitRoot,
                          DistinctExpressions distinct = DistinctExpressions::Skip) {
  auto all = [&](ExprNode** slots, int count) {
    for (int i = 0; i < count; ++i) visit(slots[i]);
  };
  auto distinctList = [&](DistinctList* list) {
    if (distinct == DistinctExpressions::Skip || list == nullptr) return;
    for (int16_t i = 0; i < list->count; ++i) visit(list->items[i].expression);
  };
  switch (exprNodeFamily(node->type)) {
    case ExprFamily::Unary: all(exprAs<UnaryNode>(node)->operands, 1); return;
    case ExprFamily::Binary: all(exprAs<BinaryNode>(node)->operands, 2); return;
    case ExprFamily::Ternary: all(exprAs<TernaryNode>(node)->operands, 3); return;
    case ExprFamily::Quaternary: all(exprAs<QuaternaryNode>(node)->operands, 4); return;
    case ExprFamily::Aggregate: {
      auto* aggregate = exprAs<AggregateNode>(node);
      visit(aggregate->argument);
      distinctList(aggregate->distinct);
      return;
    }
    case ExprFamily::LargeSmall: {
      auto* large = exprAs<LargeSmallNode>(node);
      visit(large->value);
      distinctList(large->distinct);
      visit(large->sortExpression);
      visit(large->count);
      return;
    }
    case ExprFamily::ValueList: all(exprAs<ValueListNode>(node)->items, exprAs<ValueListNode>(node)->count); return;
    case ExprFamily::Case: {
      auto* selection = exprAs<CaseNode>(node);
      visit(selection->subject);
      visit(selection->elseResult);
      for (uint16_t i = 0; i < selection->count; ++i) {
        visit(selection->clauses[i].values);
        visit(selection->clauses[i].result);
      }
      return;
    }
    case ExprFamily::ExternalCall: {
      auto* call = exprAs<ExternalCallNode>(node);
      all(call->arguments, call->count);
      return;
    }
    case ExprFamily::ListRoot: {
      auto* list = exprAs<ExprListRoot>(node);
      for (int16_t i = 0; i < list->count; ++i) visitRoot(list->items[i]);
      return;
    }
    case ExprFamily::PointerRoot:
      if (pointerRootHasTree) visit(exprAs<CompiledExpr>(node)->tree);
      return;
    case ExprFamily::ConstantRoot: return;
    default:
      if (exprIsRootFamily(exprNodeFamily(node->type))) visit(exprAs<CompiledExpr>(node)->tree);
      return;
  }
}

// Calls visit(slot) for every subtree of `node` a column reference can sit
// in: the operand slots, DISTINCT expressions and every root's tree. The
// items of an expression list are offered through a copy of the pointer, so
// a visitor cannot replace them.
template <typename Visit>
void exprForEachChildSlot(ExprNode* node, Visit&& visit) {
  exprForEachChildSlot(
      node, true, visit,
      [&](CompiledExpr* root) {
        ExprNode* item = root != nullptr ? &root->head : nullptr;
        visit(item);
      },
      DistinctExpressions::Visit);
}

// Calls visit(node) for `root` and every node under it, each before its
// operands, operands left to right, with the slots chosen as the first
// exprForEachChildSlot chooses them; an expression list's item roots count as
// operands. visit returns whether the walk goes into the node's operands.
// The pending nodes wait on a stack on the heap, not on the machine stack.
template <typename Visit>
void exprWalkPreorder(ExprNode* root, bool pointerRootHasTree, DistinctExpressions distinct, Visit&& visit) {
  std::vector<ExprNode*> pending{root};
  std::vector<ExprNode*> operands;
  while (!pending.empty()) {
    ExprNode* node = pending.back();
    pending.pop_back();
    if (node == nullptr || !visit(node)) continue;
    operands.clear();
    exprForEachChildSlot(
        node, pointerRootHasTree, [&](ExprNode*& slot) { operands.push_back(slot); },
        [&](CompiledExpr*& item) { operands.push_back(item != nullptr ? &item->head : nullptr); }, distinct);
    pending.insert(pending.end(), operands.rbegin(), operands.rend());
  }
}
