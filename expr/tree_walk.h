// The child slots of an expression node, for walks that may replace a
// subtree in place (linking aggregates) or must reach every node of a tree
// (renumbering column references, collecting dependencies).
#pragma once

#include "expr/expr_tree.h"

// Calls visit(slot) for each slot of `node` that holds a subtree, in stored
// order: the operands; an aggregate's argument and its DISTINCT expressions;
// LARGE and SMALL's value, DISTINCT, sort and count expressions; the items of
// value lists and external calls; the subject, ELSE and clauses of CASE; a
// root's tree. The items of an expression list are roots themselves and are
// offered through a copy of the pointer: a visitor cannot replace them. A
// slot may hold null.
template <typename Visit>
void exprForEachChildSlot(ExprNode* node, Visit&& visit) {
  auto each = [&](ExprNode** slots, int count) {
    for (int i = 0; i < count; ++i) visit(slots[i]);
  };
  auto distinct = [&](DistinctList* list) {
    if (list == nullptr) return;
    for (int16_t i = 0; i < list->count; ++i) visit(list->items[i].expression);
  };
  switch (exprNodeFamily(node->type)) {
    case ExprFamily::Unary: each(exprAs<UnaryNode>(node)->operands, 1); return;
    case ExprFamily::Binary: each(exprAs<BinaryNode>(node)->operands, 2); return;
    case ExprFamily::Ternary: each(exprAs<TernaryNode>(node)->operands, 3); return;
    case ExprFamily::Quaternary: each(exprAs<QuaternaryNode>(node)->operands, 4); return;
    case ExprFamily::Aggregate: {
      auto* aggregate = exprAs<AggregateNode>(node);
      visit(aggregate->argument);
      distinct(aggregate->distinct);
      return;
    }
    case ExprFamily::LargeSmall: {
      auto* large = exprAs<LargeSmallNode>(node);
      visit(large->value);
      distinct(large->distinct);
      visit(large->sortExpression);
      visit(large->count);
      return;
    }
    case ExprFamily::ValueList: {
      auto* list = exprAs<ValueListNode>(node);
      each(list->items, list->count);
      return;
    }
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
      each(call->arguments, call->count);
      return;
    }
    case ExprFamily::ListRoot: {
      auto* list = exprAs<ExprListRoot>(node);
      for (int16_t i = 0; i < list->count; ++i) {
        ExprNode* item = list->items[i] != nullptr ? &list->items[i]->head : nullptr;
        visit(item);
      }
      return;
    }
    case ExprFamily::ConstantRoot: return;
    default:
      if (auto* root = exprAs<CompiledExpr>(node)) visit(root->tree);
      return;
  }
}
