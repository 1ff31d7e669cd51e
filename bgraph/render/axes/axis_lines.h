// The line work of a graph's axes: the line elements every axis adds to the
// drawing, the walls, floor and depth grid of a 3D plot box (drawn before
// the data), and the axis lines, tick marks and grid lines (drawn after it,
// one tick at a time by the label walks). Every element carries its axis'
// part kind, so that a hit on it reports the axis.
#pragma once

#include <cstdint>

class BgrAxis;
class BgrShape;

// Depth key of the axis lines; tick marks and the origin line use -1.
constexpr int32_t BGR_AXIS_LINE_KEY = 99999;
constexpr int32_t BGR_AXIS_TICK_KEY = -1;

// A line of the axis in line style `style` from (x1, y1, z1) to (x2, y2,
// z2): a 3D line element on a 3D graph (drawn without a depth key), else a
// flat one keyed `depthKey` with the depths ignored. The element, null when
// it could not be made.
BgrShape* bgrAddAxisLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t z1, int32_t z2, int16_t style,
                         int32_t depthKey, BgrAxis* axis);

// A solid tick mark, keyed -1 when flat.
BgrShape* bgrAddAxisTick(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t z1, int32_t z2, BgrAxis* axis);

// First pass, 3D graphs whose axis line is drawn: the floor under (or, when
// flipped, over) the plot box, owned by the horizontal axis; the side wall
// at its left (flipped: right), owned by the vertical axis; each shaded
// when the axis asks for it and outlined in its frame style. 0.
int16_t bgrDrawAxisFloor(int32_t x1, int32_t x2, int32_t yB, int32_t yT, int32_t zFront, int32_t zD, BgrAxis* axis);
int16_t bgrDrawAxisSideWall(int32_t x1, int32_t x2, int32_t yB, int32_t yT, int32_t zFront, int32_t zD,
                            BgrAxis* axis);

// First pass: the back wall and the depth axis line along the floor's edge
// (and its secondary line along the top). -1 for an axis other than the
// series axis; else 0.
int16_t bgrDrawDepthAxisWall(int32_t x1, int32_t x2, int32_t yB, int32_t yT, int32_t zFront, int32_t zD,
                             BgrAxis* axis);

// First pass: grid lines across the floor and up the side wall at the
// depth of each series, evenly spread over the box. 1 when there is
// nothing to draw (no major grid, no series, a 2D graph), -1 for an axis
// other than the series axis; else 0.
int16_t bgrDrawDepthGrid(int32_t x1, int32_t x2, int32_t yB, int32_t yT, int32_t zFront, int32_t zD, BgrAxis* axis);

// The grid lines at depth z when zFront < z <= zBack: along the floor from
// the wall's x to the other side when floorFlag is set, up the wall to the
// other y when wallFlag is set. 0.
int16_t bgrDrawDepthGridLine(int32_t z, int32_t xWall, int32_t xOther, int32_t yFloor, int32_t yOther,
                             int32_t zFront, int32_t zBack, int16_t floorFlag, int16_t wallFlag, BgrAxis* axis);

// Second pass: the horizontal axis line from x1 to x2 at yAxis and its
// secondary line at yFar; with 3D-object bars also the line doubled at the
// back, offset up and right, with its connectors. 0.
int16_t bgrDrawAxisLineH(int32_t x1, int32_t x2, int32_t yAxis, int32_t yFar, int32_t zD, BgrAxis* axis);

// The same for a vertical axis at xAxis from yB up to yT.
int16_t bgrDrawAxisLineV(int32_t xAxis, int32_t xFar, int32_t yB, int32_t yT, int32_t zD, BgrAxis* axis);

// The major tick at x on the horizontal axis at yAxis and, on a continuous
// axis, its minor ticks up to the next major tick `step` pixels on, none
// beyond xLimit. direction is +1 when the plot lies above the axis. 0.
int16_t bgrDrawTicksH(int32_t x, int32_t yAxis, int32_t xLimit, double step, int16_t direction, BgrAxis* axis);

// The same for a vertical axis at xAxis, the minor ticks going up toward
// yLimit.
int16_t bgrDrawTicksV(int32_t xAxis, int32_t y, int32_t yLimit, double step, int16_t direction, BgrAxis* axis);

// The grid line at x across the plot from yAxis to yFar (at the back wall
// unless a 3D graph hides it, joined to the axis with 3D-object bars, along
// the floor of a 3D graph), none on the box's left edge x1; then, on a
// continuous axis, the minor grid lines up to the next major tick, none
// beyond x2. 0.
int16_t bgrDrawGridH(int32_t x, int32_t x1, int32_t x2, int32_t yAxis, int32_t yFar, int32_t zD, double step,
                     int16_t wallVisible, BgrAxis* axis);

// The same for a vertical axis: lines from xAxis across to xFar (up the
// side wall of a 3D graph), none on the bottom edge yB, the minor lines
// going up toward yLimit.
int16_t bgrDrawGridV(int32_t y, int32_t xAxis, int32_t xFar, int32_t yB, int32_t yLimit, int32_t zD, double step,
                     int16_t wallVisible, BgrAxis* axis);
