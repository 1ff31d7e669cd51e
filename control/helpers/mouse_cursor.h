// The mouse cursor over the control: what a drag in progress shows, and
// otherwise what lies under the pointer - grid headings, preview margins,
// the split box, sizing edges of resizable objects, movable objects, the
// detail height, object, band and report pointers - with the resize mode
// that a button press there would start.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

struct ReportObject;

// Resize modes of ReportObject::resizeMode.
constexpr int16_t RESIZE_NONE = 0;
constexpr int16_t RESIZE_TOP = 1;
constexpr int16_t RESIZE_TOP_LEFT = 2;
constexpr int16_t RESIZE_TOP_RIGHT = 3;
constexpr int16_t RESIZE_LEFT = 4;
constexpr int16_t RESIZE_RIGHT = 5;
constexpr int16_t RESIZE_BOTTOM = 6;
constexpr int16_t RESIZE_BOTTOM_LEFT = 7;
constexpr int16_t RESIZE_BOTTOM_RIGHT = 8;
constexpr int16_t RESIZE_MOVE = 9;
constexpr int16_t RESIZE_DETAIL_HEIGHT = 10;
constexpr int16_t RESIZE_MARGIN_LEFT = 11;
constexpr int16_t RESIZE_MARGIN_RIGHT = 12;
constexpr int16_t RESIZE_MARGIN_TOP = 13;
constexpr int16_t RESIZE_MARGIN_BOTTOM = 14;

// The sizing mode (1 to 8) of `point` inside `rect` (window coordinates):
// the corner or edge zone it falls in, zones being `marginX` wide at the
// left and right and `marginY` high at the top and bottom; 0 in the middle.
int16_t gfCtlResizeZone(const RECT& rect, POINT point, int marginX, int marginY);

// The cursor a resize mode shows: the system sizing cursors for 1 to 8, the
// column-resize cursor for 11 and 12, the row-resize cursor for 10, 13 and
// 14 (both library cursors, loaded once per control); 0 for the others.
HCURSOR gfCtlResizeCursor(ReportObject* report, int16_t mode);

// Chooses the cursor for client point `point` and sets it. During a drag
// (the control has the capture and a resize mode) the mode's cursor, or for
// a move the hot object's pointer; otherwise the hot object and mode are
// found anew. Without any other cursor the window class's cursor.
void gfCtlSetMouseCursor(ReportObject* report, POINT point);
