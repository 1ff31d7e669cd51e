// Axis lines, walls, ticks and grid lines. Graphs whose bars are 3D objects
// on a flat chart double their lines at the back of the bars, `off` pixels
// up and to the right; a 3D graph draws its grid on the walls of the box.
#include "bgraph/render/axes/axis_lines.h"

#include <vector>

#include "bgraph/draw/context/draw_context.h"
#include "bgraph/draw/draw_objects.h"
#include "bgraph/draw/primitives/vertex.h"
#include "bgraph/model/axes/axis.h"
#include "bgraph/model/graph/graph.h"
#include "bgraph/model/scale/autoscale.h"
#include "bgraph/model/scale/value_positions.h"
#include "bgraph/model/series/series.h"
#include "bgraph/render/axes/axis_roles.h"
#include "bgraph/render/axes/tick_walks.h"
#include "bgraph/render/elements/flat_elements.h"
#include "bgraph/render/elements/solid_elements.h"
#include "bgraph/render/layout/bar_geometry.h"
#include "bgraph/render/layout/layout_graph.h"

namespace {

// Fixed arguments for the elements built below. kNoPoint fills the point argument because walls,
// ticks and grid lines belong to an axis and not to a data point.
constexpr int16_t kSolid = 0;
constexpr int16_t kForeground = 0;
constexpr int16_t kShadeFill = 2;
constexpr int32_t kNoPoint = -1;

// The offset of the lines doubled behind 3D-object bars; 0 for other graphs.
int32_t backOffset(const BgrAxis* axis) {
  // Starting from 0 means a call that leaves the output untouched yields no offset, and callers
  // then skip the doubled lines because they test for off > 0.
  double offset = 0.0;
  bgrBoxOffset3D(axis->graph, &offset);
  return bgrTruncate(offset);
}

// The walls depend on the axis line as well as on the 3D flag: with the primary line style set to
// none, neither shading nor outline is added, whatever the frame style says.
bool drawsWalls(const BgrAxis* axis) { return axis->graph->is3D && axis->primaryLine != BGR_LINE_NONE; }

// One wall of the box through four corners: shaded first when the axis
// shades its back edge, then outlined in the frame style.
void addWall(const BgrPoint3D (&corners)[4], BgrAxis* axis) {
  // The frame style governs the whole wall, so without a frame the shading is dropped too. The
  // corners must follow the perimeter, each sharing an edge with the next, as the outline is drawn
  // through them in that order.
  if (axis->frame == BGR_LINE_NONE) return;
  ShChainLink** list = &axis->context->elementList;
  const uint32_t code = bgrElementCode(BGR_CODE_PART_KIND, BGR_CODE_PART_KIND);
  if (axis->shadeBackEdge)
    bgrAllocLike<BgrQuad3DElement>(axis, axis, list, corners[0], corners[1], corners[2], corners[3], kShadeFill, code,
                                   nullptr, kNoPoint, nullptr, 0, BGR_NO_DEPTH_KEY);
  bgrAllocLike<BgrQuadOutline3DElement>(axis, axis, list, corners[0], corners[1], corners[2], corners[3],
                                        axis->frame, kForeground, code, nullptr, kNoPoint, nullptr, 0,
                                        BGR_NO_DEPTH_KEY);
}

// A grid line at `at` across a horizontal axis in `style`.
void gridLineH(int32_t at, int32_t yAxis, int32_t yFar, int32_t zD, int16_t style, int16_t wallVisible,
               BgrAxis* axis) {
  const int32_t off = backOffset(axis);
  const bool threeD = axis->graph->is3D;
  // With at = 100, off = 8, yAxis = 300 and yFar = 50 the line runs from (108, 292) to (108, 42),
  // which puts it behind the bars. With off = 0 it stays at x = 100.
  if (!threeD || wallVisible)
    bgrAddAxisLine(at + off, yAxis - off, at + off, yFar - off, zD, zD, style, BGR_AXIS_LINE_KEY, axis);
  // The connector joins the axis to the shifted line; in the same example it goes from (100, 300)
  // to (108, 292).
  if (off > 0) bgrAddAxisLine(at, yAxis, at + off, yAxis - off, zD, zD, style, BGR_AXIS_LINE_KEY, axis);
  // Both ends share x and y and differ only in depth, so this line runs along the floor from the
  // front to zD. It depends on the frame and not on wallVisible, so it can appear when the line on
  // the back wall does not.
  if (threeD && axis->frame != BGR_LINE_NONE)
    bgrAddAxisLine(at, yAxis, at, yAxis, 0, zD, style, BGR_AXIS_LINE_KEY, axis);
}

// A grid line at `at` across a vertical axis in `style`.
void gridLineV(int32_t at, int32_t xAxis, int32_t xFar, int32_t zD, int16_t style, int16_t wallVisible,
               BgrAxis* axis) {
  const int32_t off = backOffset(axis);
  const bool threeD = axis->graph->is3D;
  if (!threeD || wallVisible)
    bgrAddAxisLine(xAxis + off, at - off, xFar + off, at - off, zD, zD, style, BGR_AXIS_LINE_KEY, axis);
  if (off > 0) bgrAddAxisLine(xAxis, at, xAxis + off, at - off, zD, zD, style, BGR_AXIS_LINE_KEY, axis);
  // The depth-only line here runs along the side wall at height `at`, under the same frame
  // condition as on the floor.
  if (threeD && axis->frame != BGR_LINE_NONE)
    bgrAddAxisLine(xAxis, at, xAxis, at, 0, zD, style, BGR_AXIS_LINE_KEY, axis);
}

// The tick and grid functions also serve axes that walk categories, and this test keeps minor
// marks off those. An axis of the other orientation gets its major mark only.
bool minorMarksH(const BgrAxis* axis) { return bgrAxisIsContinuous(axis) && !bgrAxisIsVertical(axis); }
bool minorMarksV(const BgrAxis* axis) { return bgrAxisIsContinuous(axis) && bgrAxisIsVertical(axis); }

}  // namespace

BgrShape* bgrAddAxisLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t z1, int32_t z2, int16_t style,
                         int32_t depthKey, BgrAxis* axis) {
  ShChainLink** list = &axis->context->elementList;
  const int16_t kind = axis->partKind();
  const uint32_t code = bgrElementCode(kind, kind);
  if (axis->graph->is3D)
    return bgrAllocLike<BgrLine3DElement>(axis, axis, list, x1, y1, z1, x2, y2, z2, style, kForeground, nullptr,
                                          code, nullptr, kNoPoint, 0, BGR_NO_DEPTH_KEY);
  return bgrAllocLike<BgrLineElement>(axis, axis, list, depthKey, x1, y1, x2, y2, style, kForeground, nullptr, code,
                                      nullptr, kNoPoint, 0);
}

BgrShape* bgrAddAxisTick(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t z1, int32_t z2, BgrAxis* axis) {
  return bgrAddAxisLine(x1, y1, x2, y2, z1, z2, kSolid, BGR_AXIS_TICK_KEY, axis);
}

int16_t bgrDrawAxisFloor(int32_t x1, int32_t x2, int32_t yB, int32_t yT, int32_t zFront, int32_t zD,
                         BgrAxis* axis) {
  if (!drawsWalls(axis)) return 0;
  const int32_t y = bgrHorizontalAxisFlipped(axis->graph) ? yT : yB;
  // The back edge comes first, then the front edge in reverse, so that the four corners go round
  // the floor without crossing.
  addWall({{x1, y, zD}, {x2, y, zD}, {x2, y, zFront}, {x1, y, zFront}}, axis);
  return 0;
}

int16_t bgrDrawAxisSideWall(int32_t x1, int32_t x2, int32_t yB, int32_t yT, int32_t zFront, int32_t zD,
                            BgrAxis* axis) {
  if (!drawsWalls(axis)) return 0;
  const int32_t x = bgrVerticalAxisFlipped(axis->graph) ? x2 : x1;
  addWall({{x, yT, zFront}, {x, yT, zD}, {x, yB, zD}, {x, yB, zFront}}, axis);
  return 0;
}

int16_t bgrDrawDepthAxisWall(int32_t x1, int32_t x2, int32_t yB, int32_t yT, int32_t zFront, int32_t zD,
                             BgrAxis* axis) {
  // The role is tested before the walls, so a wrong axis gives -1 even on a flat graph or with its
  // line switched off.
  if (axis->role != BGR_AXIS_SERIES) return -1;
  if (!drawsWalls(axis)) return 0;
  addWall({{x1, yT, zD}, {x2, yT, zD}, {x2, yB, zD}, {x1, yB, zD}}, axis);
  // The depth line stands where the floor meets the side wall. For a box of x 40..400 and y
  // 20..300 that is (40, 300) unflipped, (400, 300) with the vertical axis flipped and (40, 20)
  // with the horizontal one flipped.
  const bool floorOnTop = bgrHorizontalAxisFlipped(axis->graph);
  const int32_t ys = floorOnTop ? yT : yB;
  const int32_t xs = bgrVerticalAxisFlipped(axis->graph) ? x2 : x1;
  bgrAddAxisLine(xs, ys, xs, ys, zFront, zD, axis->primaryLine, BGR_AXIS_LINE_KEY, axis);
  if (axis->secondaryLine != BGR_LINE_NONE) {
    const int32_t other = floorOnTop ? yB : yT;
    bgrAddAxisLine(xs, other, xs, other, zFront, zD, axis->secondaryLine, BGR_AXIS_LINE_KEY, axis);
  }
  return 0;
}

int16_t bgrDrawDepthGrid(int32_t x1, int32_t x2, int32_t yB, int32_t yT, int32_t zFront, int32_t zD,
                         BgrAxis* axis) {
  // This test precedes the role test, so an axis of any role without a major grid returns 1 and
  // not -1.
  if (axis->majorGridLine == BGR_LINE_NONE) return 1;
  if (axis->role != BGR_AXIS_SERIES) return -1;
  BgrGraph* graph = axis->graph;
  const int32_t n = bgrGraphSeriesCount(graph);
  if (n == 0 || !graph->is3D) return 1;
  // Floor and wall lines follow the frames of the axes that own those surfaces, not the frame of
  // the series axis. Both lookups return null for a pie, so the graph must be of another family
  // here.
  const int16_t floorFlag = bgrHorizontalAxis(graph)->frame != BGR_LINE_NONE;
  const int16_t wallFlag = bgrVerticalAxis(graph)->frame != BGR_LINE_NONE;
  const bool floorOnTop = bgrHorizontalAxisFlipped(graph);
  const bool wallOnRight = bgrVerticalAxisFlipped(graph);
  const int32_t yFloor = floorOnTop ? yT : yB;
  const int32_t yOther = floorOnTop ? yB : yT;
  const int32_t xWall = wallOnRight ? x2 : x1;
  const int32_t xOther = wallOnRight ? x1 : x2;
  // Dividing by n + 1 keeps the lines off the front and back of the box: zD = 100 with 3 series
  // gives a slot of 25 and lines at 25, 50 and 75. The series labels use the same spacing, so a
  // change here must be made there too.
  const double slot = zD / (n + 1.0);
  // Adding 0.5 before truncation rounds to the nearest pixel: with zD = 100 and 2 series the
  // depths are 33 and 67. Depths are measured from 0, and those not beyond zFront are dropped by
  // the callee.
  for (int32_t i = 1; i <= n; ++i)
    bgrDrawDepthGridLine(bgrTruncate(i * slot + 0.5), xWall, xOther, yFloor, yOther, zFront, zD, floorFlag,
                         wallFlag, axis);
  return 0;
}

int16_t bgrDrawDepthGridLine(int32_t z, int32_t xWall, int32_t xOther, int32_t yFloor, int32_t yOther,
                             int32_t zFront, int32_t zBack, int16_t floorFlag, int16_t wallFlag, BgrAxis* axis) {
  // The lower bound is exclusive and the upper one inclusive: for a box from 0 to 100, depth 0
  // draws nothing and depth 100 still draws.
  if (axis->majorGridLine == BGR_LINE_NONE || z <= zFront || z > zBack) return 0;
  if (floorFlag) bgrAddAxisLine(xWall, yFloor, xOther, yFloor, z, z, axis->majorGridLine, BGR_AXIS_LINE_KEY, axis);
  if (wallFlag) bgrAddAxisLine(xWall, yFloor, xWall, yOther, z, z, axis->majorGridLine, BGR_AXIS_LINE_KEY, axis);
  return 0;
}

int16_t bgrDrawAxisLineH(int32_t x1, int32_t x2, int32_t yAxis, int32_t yFar, int32_t zD, BgrAxis* axis) {
  const int32_t off = backOffset(axis);
  const int16_t style = axis->primaryLine;
  // With x1 = 40, x2 = 400, yAxis = 300 and off = 8 the back copy runs from (48, 292) to (408,
  // 292), and a connector joins it to the front line at each end.
  if (off > 0) {
    bgrAddAxisLine(x1 + off, yAxis - off, x2 + off, yAxis - off, zD, zD, style, BGR_AXIS_LINE_KEY, axis);
    bgrAddAxisLine(x1, yAxis, x1 + off, yAxis - off, zD, zD, style, BGR_AXIS_LINE_KEY, axis);
    bgrAddAxisLine(x2, yAxis, x2 + off, yAxis - off, zD, zD, style, BGR_AXIS_LINE_KEY, axis);
  }
  // The primary style is not tested here, unlike the secondary one below, so the caller must
  // already have ruled out an axis without a line.
  bgrAddAxisLine(x1, yAxis, x2, yAxis, 0, 0, style, BGR_AXIS_LINE_KEY, axis);
  if (axis->secondaryLine != BGR_LINE_NONE) {
    // The secondary line lies on the far side of the plot and is drawn once only: at the back when
    // the lines are doubled, else at depth 0.
    const int32_t z = off > 0 ? zD : 0;
    bgrAddAxisLine(x1 + off, yFar - off, x2 + off, yFar - off, z, z, axis->secondaryLine, BGR_AXIS_LINE_KEY, axis);
  }
  return 0;
}

int16_t bgrDrawAxisLineV(int32_t xAxis, int32_t xFar, int32_t yB, int32_t yT, int32_t zD, BgrAxis* axis) {
  const int32_t off = backOffset(axis);
  const int16_t style = axis->primaryLine;
  if (off > 0) {
    bgrAddAxisLine(xAxis + off, yB - off, xAxis + off, yT - off, zD, zD, style, BGR_AXIS_LINE_KEY, axis);
    // Only the top end gets a connector. One at yB would coincide with the left connector of the
    // horizontal axis line when the two axes meet at that corner.
    bgrAddAxisLine(xAxis, yT, xAxis + off, yT - off, zD, zD, style, BGR_AXIS_LINE_KEY, axis);
  }
  bgrAddAxisLine(xAxis, yB, xAxis, yT, 0, 0, style, BGR_AXIS_LINE_KEY, axis);
  if (axis->secondaryLine != BGR_LINE_NONE) {
    const int32_t z = off > 0 ? zD : 0;
    bgrAddAxisLine(xFar + off, yB - off, xFar + off, yT - off, z, z, axis->secondaryLine, BGR_AXIS_LINE_KEY, axis);
  }
  return 0;
}

int16_t bgrDrawTicksH(int32_t x, int32_t yAxis, int32_t xLimit, double step, int16_t direction, BgrAxis* axis) {
  int32_t lo = 0, hi = 0;
  bgrMajorTickSpan(yAxis, direction, &lo, &hi, axis);
  // The end is one past hi, so a span of a single pixel still gives a line with length: lo = hi =
  // 300 draws from 300 to 301.
  bgrAddAxisTick(x, lo, x, hi + 1, 0, 0, axis);
  if (!minorMarksH(axis) || axis->minorTick == 0) return 0;
  // lo and hi are overwritten with the minor span, so the major tick has to be added before this
  // call.
  bgrMinorTickSpan(yAxis, direction, &lo, &hi, axis);
  std::vector<int32_t> minor;
  bgrMinorPositions(x, step, xLimit, BgrMinorRun::kTicksRightward, axis, &minor);
  for (int32_t at : minor) bgrAddAxisTick(at, lo, at, hi + 1, 0, 0, axis);
  return 0;
}

int16_t bgrDrawTicksV(int32_t xAxis, int32_t y, int32_t yLimit, double step, int16_t direction, BgrAxis* axis) {
  int32_t lo = 0, hi = 0;
  bgrMajorTickSpan(xAxis, direction, &lo, &hi, axis);
  bgrAddAxisTick(lo, y, hi + 1, y, 0, 0, axis);
  if (!minorMarksV(axis) || axis->minorTick == 0) return 0;
  bgrMinorTickSpan(xAxis, direction, &lo, &hi, axis);
  std::vector<int32_t> minor;
  // Up means toward smaller y, so yLimit is the upper end of the run and lies at or above y on the
  // screen.
  bgrMinorPositions(y, step, yLimit, BgrMinorRun::kUpward, axis, &minor);
  for (int32_t at : minor) bgrAddAxisTick(lo, at, hi + 1, at, 0, 0, axis);
  return 0;
}

int16_t bgrDrawGridH(int32_t x, int32_t x1, int32_t x2, int32_t yAxis, int32_t yFar, int32_t zD, double step,
                     int16_t wallVisible, BgrAxis* axis) {
  // A line on the left edge would fall on the edge of the box and is skipped. Only the major line
  // is affected: at x = x1 the minor lines that follow are still drawn.
  if (axis->majorGridLine != BGR_LINE_NONE && x1 < x)
    gridLineH(x, yAxis, yFar, zD, axis->majorGridLine, wallVisible, axis);
  // The minor grid has its own style and does not need the major one, so it can be drawn alone.
  if (!minorMarksH(axis) || axis->minorGridLine == BGR_LINE_NONE) return 0;
  std::vector<int32_t> minor;
  // The horizontal grid asks for a different run than the horizontal ticks do, while on a vertical
  // axis both use kUpward. The two calls are therefore not interchangeable.
  bgrMinorPositions(x, step, x2, BgrMinorRun::kGridRightward, axis, &minor);
  for (int32_t at : minor) gridLineH(at, yAxis, yFar, zD, axis->minorGridLine, wallVisible, axis);
  return 0;
}

int16_t bgrDrawGridV(int32_t y, int32_t xAxis, int32_t xFar, int32_t yB, int32_t yLimit, int32_t zD, double step,
                     int16_t wallVisible, BgrAxis* axis) {
  // y grows downward, so y < yB accepts lines above the bottom edge: with yB = 300, a step at 300
  // adds no major line and one at 250 does.
  if (axis->majorGridLine != BGR_LINE_NONE && y < yB)
    gridLineV(y, xAxis, xFar, zD, axis->majorGridLine, wallVisible, axis);
  if (!minorMarksV(axis) || axis->minorGridLine == BGR_LINE_NONE) return 0;
  std::vector<int32_t> minor;
  bgrMinorPositions(y, step, yLimit, BgrMinorRun::kUpward, axis, &minor);
  // Minor lines take the same route as major ones, so each also gets its own connector or
  // side-wall line where those apply.
  for (int32_t at : minor) gridLineV(at, xAxis, xFar, zD, axis->minorGridLine, wallVisible, axis);
  return 0;
}
