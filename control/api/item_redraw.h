// Repainting one item after its value changed through the window-handle
// API: the cell, the in-place edit when it shows the cell, the objects that
// depend on the column, and every control that shares the rows.
#pragma once

#include <cstdint>

struct ReportObject;

// Repaints column `column` of 0-based row `row` of `report`. Nothing for a
// headless control.
void gfApiRedrawItem(ReportObject* report, int32_t row, int16_t column);
