// Giving a row a height of its own by dragging its bottom border (resize
// mode 10): an inverted line follows the pointer, and the release grows or
// shrinks the row by the distance dragged. The first such drag in a report
// makes the detail band's cells stretch with their rows: each compute
// object, and each column shown as an edit, check box or radio buttons,
// takes the height "<height>\trowheight()-(<gap>)", which keeps its
// distance from the band's bottom.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

struct ReportObject;

// Starts a row-height drag at client point `point` over `row` (from 1, as
// the press's hit test found it; 0 or less: the row the cursor's hit test
// left for evaluation).
void gfRowResizeBegin(ReportObject* report, POINT point, int32_t row);

// Moves the line to client y `y`, across the whole client width; nothing
// when the row would get a negative height.
void gfRowResizeTrack(ReportObject* report, int x, int y);

// Ends the drag at client y `y`: the resize mode is cleared and, for a row
// of the table and a y other than the start's, the row's own height (the
// band's height until it has one) changes by the distance dragged, never
// below 0; the layout, scroll bars and visible rows follow. The window is
// repainted.
void gfRowResizeEnd(ReportObject* report, int x, int y);
