// Sorting a table's primary rows by its sort-key list: only the row
// pointers move.
#pragma once

struct ReportObject;

// Sorts the primary rows and redraws: the pending edit is accepted first and
// the current cell cleared; afterwards the layout, visible rows and scroll
// bars follow, the current cell goes to row 0, column 0, the view scrolls to
// the top and the aggregates are recomputed. 1 after sorting, 0 without a
// table, a key list or a row, -1 when the pending edit text was refused
// (nothing is sorted then).
int gfSortRows(ReportObject* report);

// Sorts the primary rows without redrawing, relaying out when `relayout` is
// nonzero. 1 after sorting, 0 without a table, a key list or a row.
int tblSortNoRedraw(ReportObject* report, int relayout);
