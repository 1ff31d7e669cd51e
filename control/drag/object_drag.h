// Moving and resizing report objects with the mouse, in its least form
// until dragging is built: the drag is followed by the mouse handling but
// changes nothing, so an object stays where it was.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

struct ReportObject;

// Starts dragging the hot object from `point`; `row` is the row under the
// pointer (from 1). The least form keeps nothing.
void gfObjDragBegin(ReportObject* report, POINT point, int32_t row);

// Follows the pointer to (x, y). The least form draws no feedback.
void gfObjDragTrack(ReportObject* report, int x, int y);

// Applies the drag. The least form leaves the object as it was and only
// ends the resize mode the drag ran in.
void gfObjDragEnd(ReportObject* report);
