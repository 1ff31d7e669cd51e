// New rows: appended with every column's initial value, or inserted before a
// given row with the view, the current row and the host kept in step.
#pragma once

#include <cstdint>

struct ReportObject;

// Appends one new row to the primary buffer: every column without a compute
// text gets its initial value, the row is flagged new and placed below the
// last row in the control's view (on the same line while rows lie across).
void tblAppendRow(ReportObject* report);

// Inserts a new row before row `position` (1-based); 0, a negative value or
// one beyond the row count appends. The rows below move down one slot and
// one detail height, the aggregates follow, the current row stays on its
// data row (unless the host refuses the focus change) and the host hears of
// the row focus. Returns the new row's number from 1, or -1 without a table.
int32_t gfInsertRow(ReportObject* report, int32_t position);
