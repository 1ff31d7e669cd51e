// The operand slots of a node by its family, for the walkers that rewrite or
// visit trees in place: every slot that holds a subtree, in stored order.
// The expressions of distinct lists are not operands.
#pragma once

#include "expr/expr_tree.h"

// Calls visit(slot) with a reference to every operand slot of `node`, in
// stored order. Roots 34 to 42 have their tree as their one slot; root 43
// too when `pointerRootHasTree`; an expression list's item roots are
// visited through `visitRoot(CompiledExpr*&)`.
template <typename Visit, typename VisitRoot>
void exprForEachChildSlot(ExprNode* node, bool pointerRootHasTree, Visit&& visit, VisitRoot&& visitRoot) {
  auto all = [&](ExprNode** slots, int count) {
    for (int i = 0; i < count; ++i) visit(slots[i]);
  };
  switch (exprNodeFamily(node->type)) {
    case ExprFamily::Unary: all(exprAs<UnaryNode>(node)->operands, 1); return;
    case ExprFamily::Binary: all(exprAs<BinaryNode>(node)->operands, 2); return;
    case ExprFamily::Ternary: all(exprAs<TernaryNode>(node)->operands, 3); return;
    case ExprFamily::Quaternary: all(exprAs<QuaternaryNode>(node)->operands, 4); return;
    case ExprFamily::Aggregate: visit(exprAs<AggregateNode>(node)->argument); return;
    case ExprFamily::LargeSmall: {
      auto* large = exprAs<LargeSmallNode>(node);
      visit(large->value);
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
