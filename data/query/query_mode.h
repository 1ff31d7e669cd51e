// Query mode: the control shows rows of retrieval criteria in place of its
// data rows. Code that must see the data rows while a control may be in
// query mode swaps it out before its work and back in afterwards.
#pragma once

#include "data/query/query_criteria.h"
#include "platform/win_types.h"

struct ReportObject;

// 1 when the control of `window` can use query mode: a control that is no
// nested child, secondary of data sharing or rich-text, label or other
// special style, whose table has a select text without a union (and, in
// the graphic syntax, without a nested select) and no no-query flag.
int gfQueryModeAllowed(HWND window);

// 1 when `select` is a union, or in the graphic syntax holds a union or a
// nested select; criteria cannot be merged into such a statement.
int gfQuerySelectIsCompound(const char* select);

// Toggles query mode of the control (with `redraw` nonzero the control is
// repainted and its first cell made current). The first entry makes the
// criteria block, 24 empty criteria rows (and the sort row with the
// query-sort flag) and the query windows. Returns 1 when it toggled, 0
// when query mode is not allowed (nothing changes then). Leaving is always
// allowed, so that two calls restore the state exactly.
int gfQueryModeSwap(ReportObject* report, int redraw);

// Flips the query-sort flag: the sort row comes or goes with the criteria
// kept on their rows (query mode is entered when it is off). Nothing
// happens when the table has its no-query flag.
void gfQuerySortToggle(ReportObject* control);

// Empties every criterion and leaves 24 empty criteria rows, the block
// kept; the query-sort flag is cleared.
void gfQueryClear(ReportObject* control, QueryCriteriaBlock* block, int slotCount);

// Builds the criteria rows of `block` anew from its criteria (after the
// table definition was replaced): each cell shows the text of its
// criterion's entries that are not implicit, each followed by one blank.
// The rows become the block's saved row set.
void gfQueryCreateRows(ReportObject* control, QueryCriteriaBlock* block);

// Adds the sort row as row 0: every column's cell and row-0 criterion
// becomes "(not sorted)", the criteria move one row down.
void gfQuerySortRowOn(ReportObject* control);

// Removes the sort row and its criteria; the criteria move one row up.
void gfQuerySortRowOff(ReportObject* control);
