// Linking the aggregates of compiled expressions into a report: every
// aggregate node moves out of its tree into the aggregate list of its range
// (the report, the page, the objects, a group level) and a slot reference
// takes its place, so that one pass over the rows computes a whole list.
#pragma once

#include <cstdint>

struct AggregateList;
struct ExprNode;
struct ReportObject;

// Links every aggregate below `tree` (a root, or any node that is not itself
// an aggregate) into the report's lists: nested aggregates first, then the
// aggregate itself, replaced in its parent by a slot reference of its range
// (type 170 for a cumulative sum, 91 otherwise). An aggregate whose range has
// no list to go to (range "all" in a report without a table, a group level
// beyond the groups) stays where it is. A null tree, or one whose top node is
// an aggregate (it has no parent to take the reference), is left alone.
void gfExprLinkAggregates(ReportObject* report, ExprNode* tree);

// Where the list of aggregate range `range` is kept: the table's list for
// "all", the report's page and object lists, the list of the group at that
// 0-based chain position; null when there is no such place.
AggregateList** gfAggListOfRange(ReportObject* report, int16_t range);

// Registers `aggregate` in `list` (null: a new list) and gives its slot in
// *slot. Unless `noDedupe` is set or the list holds a cumulative sum, an
// equal aggregate already in the list (same type and range, no DISTINCT,
// arguments that read the same column the same way) lends its slot, and
// `aggregate` is freed unless it is that very node. Returns the list, which
// may have moved; the caller stores it back. Memory comes from the report's
// heap.
AggregateList* gfAggListAdd(ReportObject* report, AggregateList* list, ExprNode* aggregate, int16_t* slot,
                            int noDedupe);
