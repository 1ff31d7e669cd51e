// Changing the detail height by dragging a row's bottom edge, in its least
// form until dragging is built: the drag is followed by the mouse handling
// but no height changes.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

struct ReportObject;

// Starts the drag at `point` on the bottom edge of `row` (from 1). The
// least form keeps nothing.
void gfRowResizeBegin(ReportObject* report, POINT point, int32_t row);

// Follows the pointer to (x, y). The least form draws no line.
void gfRowResizeTrack(ReportObject* report, int x, int y);

// Ends the drag at (x, y). The least form leaves every height as it was
// and only ends the resize mode the drag ran in.
void gfRowResizeEnd(ReportObject* report, int x, int y);
