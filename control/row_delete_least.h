// Deleting a row of the control, in its least form until the control's row
// deletion is built: the row leaves the primary buffer with the aggregates,
// the groups, the current cell and the visible rows brought up to date.
#pragma once

#include <cstdint>

struct ReportObject;

// Deletes row `row` (from 1; 0 for the current row). Returns 1, or -1 when
// the report has no rows, the row is outside them or there is no current
// row to take.
int32_t gfDeleteRow(ReportObject* report, int32_t row);
