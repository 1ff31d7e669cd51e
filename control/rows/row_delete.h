// Deleting a row of the control's primary buffer, with everything that
// depends on row positions brought up to date: the current cell, the row
// tops, the layout, the scroll position and the display.
#pragma once

#include <cstdint>

struct ReportObject;

// Deletes row `row` (from 1; 0 for the current item row: the current row
// plus the current column's copy index). The row is marked as being
// deleted, the aggregates follow, and it leaves the primary buffer: to the
// delete buffer when it was loaded and the report is updatable, else it is
// freed. The current cell stays on the same data (the previous row when the
// current last row goes; none when the only row goes) without
// notifications. Returns 1, or -1 (changing nothing, the data generation
// included) when the report has no rows, the row is outside them, or row 0
// is asked for without a tab order or a current row inside the rows.
int16_t gfDeleteRow(ReportObject* control, int32_t row);
