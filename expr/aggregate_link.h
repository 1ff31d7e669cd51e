// Linking the aggregates of a compiled expression into the report: each
// aggregate moves into the list of its range and a slot reference takes its
// place in the tree, so that evaluation reads the value computed for the
// list.
#pragma once

#include "expr/expr_tree.h"

// Links every aggregate of the tree of `root` (null is ignored): for each
// range the list of the table (all rows), of the page, of the objects or of
// the group of that level. An aggregate whose range has no list holder (no
// table, no such group) stays in place and evaluates to null. The argument
// that PERCENT and CUMPCT share between their halves is copied for the SUM
// that moves into a list, so that tree and list each own what they hold.
void gfExprLinkAggregates(ReportObject* report, CompiledExpr* root);
