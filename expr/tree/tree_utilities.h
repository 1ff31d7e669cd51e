// Walks over expression trees that follow the node families: the test for
// aggregates (nested aggregates are refused, filters may hold none) and the
// free walk that releases a tree when an attribute or expression is replaced.
#pragma once

#include <cstdint>

#include "expr/tree/expr_tree.h"

struct PoolHeap;
struct ReportObject;

// 1 when the tree holds an aggregate or a linked aggregate's slot reference
// (types 53-59, 71-78, 83-91, 170-174, 209-218), else 0. Roots 34 to 42
// search their tree; root 43, leaves and reserved types give 0; null gives 0.
int gfExprHasAggregate(const ExprNode* node);

// Counts one level of a recursive walk in `depth` for as long as it lives,
// for walks that stop going deeper at a bound.
class DepthLevel {
 public:
  explicit DepthLevel(int& depth) : depth_(++depth) {}
  DepthLevel(const DepthLevel&) = delete;
  DepthLevel& operator=(const DepthLevel&) = delete;
  ~DepthLevel() { --depth_; }

  // The levels counted, this one included.
  int depth() const { return depth_; }

 private:
  int& depth_;
};

// Frees the tree under `node` and the node itself into the report's pool:
// operands, token references of string literals (a token goes at its last
// reference), texts, names, distinct lists and, for roots, the source text
// and cached and default texts. The argument that a PERCENT or CUMPCT form
// shares between its two halves is freed once. A root of type 36, 37, 38 or
// 43 whose shared flag is set is left alone. Returns 1 when anything was
// freed, 0 otherwise (null, or a shared root).
int gfFreeExpr(ReportObject* report, ExprNode* node);
inline int gfFreeExpr(ReportObject* report, CompiledExpr* root) {
  return gfFreeExpr(report, root != nullptr ? &root->head : nullptr);
}

// gfFreeExpr for a tree in `heap`, for code that holds a heap but no report.
int exprFreeTree(PoolHeap* heap, ExprNode* node);
