// Moving and resizing an object with the mouse, in a report that lets its
// objects move or resize. The press arms a drag of the hot object under the
// pointer in the resize mode the cursor code chose (1 to 8 an edge or
// corner, 9 the whole object); while the pointer moves a grey frame is
// drawn inverted on the window; the release writes the new place into the
// object's position attributes as constants in report units.
//
// A line object's end points follow the frame's edges: the end with the
// smaller x follows the left edge and the other the right edge, the end
// with the smaller y the top edge and the other the bottom edge; so a move
// shifts both ends and an edge drag stretches the line toward that edge,
// keeping its direction. A line may be dragged to no width or height (a
// vertical or horizontal line has none to begin with); other objects may
// not.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

struct ReportObject;

// One object drag, in the report's pool from the press to the release.
// Window coordinates. The amounts are what each edge moved by: start point
// minus current point, for the edges the mode moves.
struct DragTrack {
  int16_t startX;
  int16_t startY;
  int32_t row;  // the row (from 0) the object is dragged in
  int16_t left;
  int16_t top;
  int16_t right;
  int16_t bottom;
  int16_t lastLeft;  // the frame drawn last
  int16_t lastTop;
  int16_t lastRight;
  int16_t lastBottom;
  int16_t drawn;  // 1 while a frame is on the screen
  int16_t dLeft;
  int16_t dTop;
  int16_t dRight;
  int16_t dBottom;
};

// Starts dragging the hot object at client point `point` in `row` (from 1,
// as the press's hit test found it; 0 or less: the row the cursor's hit
// test left for evaluation). Nothing without a hot object.
void gfObjDragBegin(ReportObject* report, POINT point, int32_t row);

// Follows the pointer at client (x, y): the frame moves by the mode's
// edges. A frame that would have no width or height, or that would leave
// the window further up or left than the object started, is refused and
// the last accepted frame stays.
void gfObjDragTrack(ReportObject* report, int x, int y);

// Draws one feedback frame around (left, top, right, bottom) on `dc` in its
// current raster operation: a grey pen inside a rectangle grown by the
// frame width on every side, nothing filled.
void gfObjDragDrawFrame(ReportObject* report, HDC dc, int left, int top, int right, int bottom);

// Ends the drag: when any edge moved, the report is marked modified and the
// object's x, y, width and height (a line's end points) take the last
// accepted frame as constants. The drag state goes, the hot object and mode
// are cleared, and the window is repainted.
void gfObjDragEnd(ReportObject* report);
