// Walks over expression trees beside the compiler's: the copy into a pool
// and the copy that renames crosstab references, the collectors of
// crosstab functions, column references, references by name and host
// function names, and the copy index of n-up layouts.
#pragma once

#include <cstdint>

#include "expr/tree/expr_tree.h"

struct CrosstabNameMap;
struct PoolHeap;
struct ShList;

// A copy of the tree under `node` in `heap` under `tag`, or null for null.
// Nodes that cannot be copied (pointer roots, linked aggregates' slot
// references, constant roots, reserved and unknown types) leave a null
// operand in their parent. The copy owns its parts: it holds a reference of
// its own to each string literal's token and its own texts, names and
// distinct lists, so either tree may be freed without the other.
ExprNode* gfExprCopy(PoolHeap* heap, uint32_t tag, const ExprNode* node);

// The copy made when a crosstab repeats an expression, in the report's pool:
// pointer roots are copied too, string literals get tokens of their own, and
// with a map the texts of string literals and the value and default texts of
// string roots have their @name references renamed (gfCrossSubstituteAt).
ExprNode* gfExprCopyMapped(ReportObject* report, const ExprNode* node, const CrosstabNameMap* map);

// Append to `list` the nodes of the tree (not copies), depth first, left to
// right: the crosstab functions (types 191-201, 228-238), the column
// references (24-28), the references by name (204-207).
void gfExprCollectCrosstabFuncs(ShList* list, ExprNode* node);
void gfExprCollectColumnRefs(ShList* list, ExprNode* node);
void gfExprCollectCrosstabRefs(ShList* list, ExprNode* node);

// Appends to `list` a copy (in `heap` under `tag`) of the name of each host
// function call of the tree with ".fun" after it.
void gfExprCollectFunctionNames(PoolHeap* heap, uint32_t tag, ShList* list, ExprNode* node);

// Gives the column references, GETROW and the crosstab functions of the tree
// the copy index `copyIndex` of an n-up copy (their row offset).
void gfExprSetRowOffset(ReportObject* report, ExprNode* node, int16_t copyIndex);
