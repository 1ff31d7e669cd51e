// The number functions that read rows and pages rather than values: GETROW,
// CURRENTROW, ROWCOUNT, ROWHEIGHT, the page functions, and the crosstab
// functions over the value columns of a row. Used by the number evaluator.
#pragma once

#include "expr/tree/expr_tree.h"

// The value of a row or page function node (types 148, 168, 169, 190, 208,
// 243, 244, 270) for the context; EXPR_NULL_NUMBER for null.
double exprRowFunction(const ExprNode* node, const EvalContext* ctx);

// The value of a crosstab function node (types 191-194, 198 and their column
// forms 228-231, 235) over the context's row; EXPR_NULL_NUMBER for null.
double exprCrosstabFunction(const ExprNode* node, const EvalContext* ctx);
