// The focus frame of the current cell: invalidating it when the cell
// changes, and drawing it while the detail area paints for the cells whose
// edit does not show the focus itself.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

struct ReportObject;

// Invalidates, with erasing, the one-pixel frame around cell (`row`, `tab`):
// a check box's label, the chosen radio button's, else the cell at least as
// high as its font.
void gfEditInvalidateFocusFrame(ReportObject* report, int32_t row, int16_t tab);

// Draws the focus rectangle of the current cell on `dc` while the control
// has the focus: around a check box's or the chosen radio button's label,
// and around an edit or edit-mask cell that asks for one. Nothing while
// printing or previewing, and never in the grid and crosstab styles.
void gfEditCellInRegion(ReportObject* report, HDC dc);
