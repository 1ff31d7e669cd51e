// The order in which Tab visits the columns of a row.
#pragma once

struct ReportObject;

// Sorts the table's tab-walk list (its display columns and the zeroed entry
// behind the last) by tab sequence, empty entries last; columns without a
// tab stop carry 32766 and so follow the tabbable ones.
void gfRowSortTabOrder(ReportObject* report);

// Resets the tab order to the objects' places: a grid report numbers its
// columns' tab sequences again in grid order (the tab walk follows), any
// other report sorts its tab walk by tab sequence again.
void gfCtlResetTabOrder(ReportObject* report);

// The sort's comparison of two list entries (pointers to column objects, or
// null): by tab sequence ascending, null last.
int gfTabSequenceCompare(const void* a, const void* b);
