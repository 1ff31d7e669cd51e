// Moving the current cell once the view is where it should be: the pending
// text is taken first and the old and new cells are repainted.
#pragma once

#include <cstdint>

struct ReportObject;

// Accepts the edit's pending text, makes (row, tab) current with
// notifications, takes the edit off the screen when the new cell lies
// outside the client area, and repaints the new cell.
void gfEditMoveToCell(ReportObject* report, int32_t row, int16_t tab);
