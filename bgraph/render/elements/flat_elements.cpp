// Building the 2D graph elements into polylines, polygons and marker
// bitmaps of the drawing context's primitive list.
#include "bgraph/render/elements/flat_elements.h"

#include <cmath>

#include "bgraph/draw/attributes/attributes.h"
#include "bgraph/draw/context/draw_context.h"
#include "bgraph/draw/draw_objects.h"
#include "bgraph/draw/markers/marker_bitmaps.h"
#include "bgraph/draw/primitives/flat_primitives.h"
#include "bgraph/model/graph/graph.h"
#include "bgraph/model/scale/autoscale.h"
#include "runtime/memory/pool_heap.h"

namespace {

// Turns the stored geometry of the flat chart elements into polygon, polyline and marker
// primitives. The constructors record positions and take their own hold on a bitmap or copy of the
// points. A build first drops the primitives of the build before it, works out the points from the
// fields, appends new primitives to the drawing context's list and hands the outcome to
// bgrEndElementBuild, which draws them on request or deletes them after a failure. Primitives are
// given the element's attribute override, so they must go before it does. An outline has five
// points because the first is repeated to close it.
struct Outline5 {
  POINT points[5];
};

// The closed outline (x, y), (x + w, y), (x + w, y + h), (x, y + h), (x, y).
Outline5 rectangleOutline(int32_t x, int32_t y, int32_t width, int32_t height) {
  return {{{x, y}, {x + width, y}, {x + width, y + height}, {x, y + height}, {x, y}}};
}

// A polygon primitive of the element; false when it or its point copy
// cannot be made.
bool addPolygon(BgrElement* element, BgrDrawContext* context, const POINT* points, int32_t count, int16_t selector,
                int32_t depthKey) {
  // The depth key comes from the caller, because the faces of one bar lie at different depths.
  auto* polygon = bgrAllocLike<BgrPolygon>(element, element, &context->primitiveList, points, count, selector,
                                           element->attributes, element->hidden, depthKey);
  // A polygon that was made but has no points also counts as failed. It is not deleted here: the
  // false result makes bgrEndElementBuild delete all the element's primitives.
  return polygon && polygon->points;
}

bool addPolyline(BgrElement* element, BgrDrawContext* context, const POINT* points, int32_t count,
                 uint16_t penStyle, int16_t selector) {
  // A polyline takes the element's own depth key, as no element here draws more than one.
  auto* polyline = bgrAllocLike<BgrPolyline>(element, element, &context->primitiveList, points, count, penStyle,
                                             selector, element->attributes, element->hidden, element->depthKey);
  return polyline && polyline->points;
}

// Whether the element's graph is of the horizontal bar family.
bool inBarFamily(const BgrDrawContext* context) {
  // A context without a graph gives a null cast result and counts as not being of the bar family.
  const auto* graph = dynamic_cast<const BgrGraph*>(context->graph);
  return graph && graph->family == BGR_FAMILY_BAR;
}

}  // namespace

// Angle 0 points left of the centre and pi / 2 points up, so growing angles run clockwise on the
// screen, where y grows downward. With radius 100, angle pi gives the point 100 pixels right of
// the centre. The 0.5 is there to round before the fraction is cut off.
POINT bgrCirclePoint(int32_t centreX, int32_t centreY, double radius, double angle) {
  return {centreX + bgrTruncate(0.5 - radius * std::cos(angle)), centreY + bgrTruncate(0.5 - radius * std::sin(angle))};
}

// One segment per 5 pixels of arc, rounded. A quarter circle of radius 100 has an arc of about 157
// pixels, and 31.4 + 0.5 is cut to 31. An arc shorter than 2.5 pixels gives 0. The order of the
// two angles does not matter here.
int32_t bgrWedgeSegments(double startAngle, double endAngle, int32_t radius) {
  return bgrTruncate(std::fabs(endAngle - startAngle) * radius / 5.0 + 0.5);
}

// The end angle comes before the start angle, the reverse of bgrWedgeSegments. Both are doubles,
// so the compiler does not notice a swap.
std::vector<POINT> bgrWedgePoints(int32_t centreX, int32_t centreY, int32_t radius, double endAngle,
                                  double startAngle) {
  int32_t n = bgrWedgeSegments(startAngle, endAngle, radius);
  // Returning here keeps the division below from dividing by 0. The empty result is how
  // BgrWedgeElement::build learns that there is nothing to draw.
  if (n <= 0) return {};
  double step = (endAngle - startAngle) / n;
  // The arc takes indices 0 to n - 1, the centre index n and the repeated start point index n + 1.
  // With n = 31 that makes 33 points.
  std::vector<POINT> points(static_cast<std::size_t>(n) + 2);
  points[0] = bgrCirclePoint(centreX, centreY, radius, startAngle);
  for (int32_t i = 1; i <= n - 2; ++i) points[i] = bgrCirclePoint(centreX, centreY, radius, startAngle + i * step);
  // Computed from endAngle itself, not from summed steps, so a neighbouring wedge that starts at
  // this angle with the same centre and radius meets it at the same pixel.
  points[n - 1] = bgrCirclePoint(centreX, centreY, radius, endAngle);
  points[n] = {centreX, centreY};
  points[n + 1] = bgrCirclePoint(centreX, centreY, radius, startAngle);
  return points;
}

BgrRectOutlineElement::BgrRectOutlineElement(PoolHeap* heap, uint32_t ownerTag, BgrPart* part, ShChainLink** list,
                                             int32_t x, int32_t y, int32_t width, int32_t height, uint16_t penStyle,
                                             int16_t colorSelector, uint32_t code, BgrSeries* series,
                                             int32_t pointNumber, BgrAttributes* attributes, int16_t hidden,
                                             int32_t depthKey)
    : BgrElement(heap, ownerTag, part, list, code, series, pointNumber, attributes, hidden, depthKey),
      x(x),
      y(y),
      width(width),
      height(height),
      penStyle(penStyle),
      colorSelector(colorSelector) {}

int16_t BgrRectOutlineElement::build(int16_t drawNow) {
  // Deletes the primitives of an earlier build, so building again replaces the outline instead of
  // adding a second one. This happens even when there is no context to build into.
  BgrDrawContext* context = bgrBeginElementBuild(this);
  if (!context) return 0;
  Outline5 outline = rectangleOutline(x, y, width, height);
  return bgrEndElementBuild(this, addPolyline(this, context, outline.points, 5, penStyle, colorSelector), drawNow);
}

int16_t BgrRectOutlineElement::kind() { return BGR_ELEMENT_RECT_OUTLINE; }

// Takes a hold on the bitmap's entry that lasts as long as the element. A null `bitmap` is allowed
// and passes a null entry on.
BgrMarkerElement::BgrMarkerElement(PoolHeap* heap, uint32_t ownerTag, BgrPart* part, ShChainLink** list,
                                   int32_t depthKey, const BgrBitmapRef* bitmap, int32_t x, int32_t y, int32_t width,
                                   int32_t height, uint32_t code, BgrSeries* series, int32_t pointNumber,
                                   int16_t fillSelector, BgrAttributes* attributes, int16_t hidden)
    : BgrElement(heap, ownerTag, part, list, code, series, pointNumber, attributes, hidden, depthKey),
      x(x),
      y(y),
      width(width),
      height(height),
      bitmap(bgrNamedBitmapHold(bitmap ? bitmap->entry : nullptr)),
      fillSelector(fillSelector) {}

BgrMarkerElement::~BgrMarkerElement() {
  // The primitives were given the bitmap, so they must go before it is released. The base
  // destructor deletes primitives too, but it runs only after this body.
  bgrFreeElementPrimitives(this);
  bgrBitmapRelease(bitmap);
}

int16_t BgrMarkerElement::build(int16_t drawNow) {
  BgrDrawContext* context = bgrBeginElementBuild(this);
  if (!context) return 0;
  auto* marker = bgrAllocLike<BgrMarkerPrimitive>(this, this, &context->primitiveList, x, y, width, height, bitmap,
                                                  fillSelector, attributes, hidden, depthKey);
  return bgrEndElementBuild(this, marker != nullptr, drawNow);
}

int16_t BgrMarkerElement::kind() { return BGR_ELEMENT_MARKER; }

// A depth of 0 or less is replaced by the width, so the stored depth is positive whenever the
// width is.
BgrBarElement::BgrBarElement(PoolHeap* heap, uint32_t ownerTag, BgrPart* part, ShChainLink** list, int32_t x,
                             int32_t y, int32_t width, int32_t height, int16_t look3D, int32_t depth, uint32_t code,
                             BgrSeries* series, int32_t pointNumber, int16_t fillSelector, BgrAttributes* attributes,
                             int16_t hidden, int32_t depthKey)
    : BgrElement(heap, ownerTag, part, list, code, series, pointNumber, attributes, hidden, depthKey),
      x(x),
      y(y),
      width(width),
      height(height),
      depth(depth <= 0 ? width : depth),
      fillSelector(fillSelector),
      look3D(look3D) {}

int16_t BgrBarElement::build(int16_t drawNow) {
  BgrDrawContext* context = bgrBeginElementBuild(this);
  if (!context) return 0;
  Outline5 front = rectangleOutline(x, y, width, height);
  // The front keeps the element's own depth key. A flat bar ends with this one polygon.
  bool complete = addPolygon(this, context, front.points, 5, fillSelector, depthKey);
  if (complete && look3D) {
    // Computed as a double because the square of an int32_t depth overflows from 46341 on.
    const double squared = static_cast<double>(depth) * depth;
    // The slanted faces move by d pixels both right and up. A depth of 20 gives sqrt(400 / 2) =
    // 14.1, cut to 14 and halved to 7.
    const int32_t d = bgrTruncate(std::sqrt(squared / 2.0)) / 2;
    // Shares the front's upper edge and runs back to the same edge moved by d. The side face below
    // does the same with the right edge, so the three faces join without a gap.
    const POINT top[5] = {{x, y}, {x + d, y - d}, {x + width + d, y - d}, {x + width, y}, {x, y}};
    const POINT side[5] = {
        {x + width, y}, {x + width + d, y - d}, {x + width + d, y + height - d}, {x + width, y + height}, {x + width, y}};
    // Horizontal bars show their top above their side, columns the other
    // way round.
    const bool bars = inBarFamily(context);
    // A bar with the 3D look uses three keys in a row, depthKey to depthKey + 2. The side is made
    // only if the top succeeded, and one failure removes the front as well.
    complete = addPolygon(this, context, top, 5, fillSelector, depthKey + (bars ? 1 : 2)) &&
               addPolygon(this, context, side, 5, BGR_SELECT_SHADE, depthKey + (bars ? 2 : 1));
  }
  return bgrEndElementBuild(this, complete, drawNow);
}

int16_t BgrBarElement::kind() { return BGR_ELEMENT_BAR; }

// As in bgrWedgePoints, the end angle is passed before the start angle.
BgrWedgeElement::BgrWedgeElement(PoolHeap* heap, uint32_t ownerTag, BgrPart* part, ShChainLink** list,
                                 int32_t depthKey, int32_t centreX, int32_t centreY, int32_t radius, double endAngle,
                                 double startAngle, BgrAttributes* attributes, uint32_t code, BgrSeries* series,
                                 int32_t pointNumber, int16_t hidden)
    : BgrElement(heap, ownerTag, part, list, code, series, pointNumber, attributes, hidden, depthKey),
      centreX(centreX),
      centreY(centreY),
      radius(radius),
      endAngle(endAngle),
      startAngle(startAngle) {}

int16_t BgrWedgeElement::build(int16_t drawNow) {
  BgrDrawContext* context = bgrBeginElementBuild(this);
  std::vector<POINT> points = bgrWedgePoints(centreX, centreY, radius, endAngle, startAngle);
  // Tested before the context, so a wedge without a segment reports BGR_BUILD_NOTHING even when
  // there is nowhere to draw. Its earlier primitives are already gone by then.
  if (points.empty()) return BGR_BUILD_NOTHING;
  if (!context) return 0;
  // The vector dies with this call, which works because the polygon keeps its own copy of the
  // points. A wedge has no fill selector of its own and uses BGR_SELECT_FORE.
  bool complete = addPolygon(this, context, points.data(), static_cast<int32_t>(points.size()), BGR_SELECT_FORE,
                             depthKey);
  return bgrEndElementBuild(this, complete, drawNow);
}

int16_t BgrWedgeElement::kind() { return BGR_ELEMENT_WEDGE; }

BgrLineElement::BgrLineElement(PoolHeap* heap, uint32_t ownerTag, BgrPart* part, ShChainLink** list,
                               int32_t depthKey, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint16_t penStyle,
                               int16_t colorSelector, BgrAttributes* attributes, uint32_t code, BgrSeries* series,
                               int32_t pointNumber, int16_t hidden)
    : BgrElement(heap, ownerTag, part, list, code, series, pointNumber, attributes, hidden, depthKey),
      x1(x1),
      y1(y1),
      x2(x2),
      y2(y2),
      penStyle(penStyle),
      colorSelector(colorSelector) {}

int16_t BgrLineElement::build(int16_t drawNow) {
  BgrDrawContext* context = bgrBeginElementBuild(this);
  if (!context) return 0;
  const POINT points[2] = {{x1, y1}, {x2, y2}};
  // The polyline is made while the arguments are evaluated, so bgrEndElementBuild already knows
  // whether it succeeded.
  return bgrEndElementBuild(this, addPolyline(this, context, points, 2, penStyle, colorSelector), drawNow);
}

int16_t BgrLineElement::kind() { return BGR_ELEMENT_LINE; }

// The caller's points are copied and need not outlive the call. If the copy fails the count
// becomes 0. That test reads the member, not the parameter, so the class must declare `points`
// before `count`, as members are initialised in declaration order.
BgrPolygonElement::BgrPolygonElement(PoolHeap* heap, uint32_t ownerTag, BgrPart* part, ShChainLink** list,
                                     int32_t depthKey, int32_t count, const POINT* points, uint32_t code,
                                     BgrSeries* series, int32_t pointNumber, int16_t fillSelector,
                                     BgrAttributes* attributes, int16_t hidden)
    : BgrElement(heap, ownerTag, part, list, code, series, pointNumber, attributes, hidden, depthKey),
      points(bgrCopyPoints(points, count, this)),
      count(this->points ? count : 0),
      fillSelector(fillSelector) {}

// The primitives keep point copies of their own, so this copy can go before the base destructor
// deletes them.
BgrPolygonElement::~BgrPolygonElement() { shPoolFree(heap, points); }

int16_t BgrPolygonElement::build(int16_t drawNow) {
  BgrDrawContext* context = bgrBeginElementBuild(this);
  // A count below 1, from the caller or from a failed copy, leaves the element without primitives
  // and still returns 0.
  if (!context || count < 1) return 0;
  return bgrEndElementBuild(this, addPolygon(this, context, points, count, fillSelector, depthKey), drawNow);
}

int16_t BgrPolygonElement::kind() { return BGR_ELEMENT_POLYGON; }

BgrRectElement::BgrRectElement(PoolHeap* heap, uint32_t ownerTag, BgrPart* part, ShChainLink** list, int32_t x,
                               int32_t y, int32_t width, int32_t height, uint32_t code, BgrSeries* series,
                               int32_t pointNumber, int16_t fillSelector, BgrAttributes* attributes, int16_t hidden,
                               int32_t depthKey)
    : BgrElement(heap, ownerTag, part, list, code, series, pointNumber, attributes, hidden, depthKey),
      x(x),
      y(y),
      width(width),
      height(height),
      fillSelector(fillSelector) {}

int16_t BgrRectElement::build(int16_t drawNow) {
  BgrDrawContext* context = bgrBeginElementBuild(this);
  if (!context) return 0;
  Outline5 outline = rectangleOutline(x, y, width, height);
  // The same five points as the rectangle outline element, but as a filled polygon instead of a
  // pen line.
  return bgrEndElementBuild(this, addPolygon(this, context, outline.points, 5, fillSelector, depthKey), drawNow);
}

int16_t BgrRectElement::kind() { return BGR_ELEMENT_RECT; }

// Copies the points like the polygon element, with the same count of 0 after a failed copy. The
// line is not closed here: a caller wanting a closed one repeats the first point.
BgrPolylineElement::BgrPolylineElement(PoolHeap* heap, uint32_t ownerTag, BgrPart* part, ShChainLink** list,
                                       int32_t depthKey, const POINT* points, int32_t count, uint16_t penStyle,
                                       int16_t colorSelector, BgrAttributes* attributes, uint32_t code,
                                       BgrSeries* series, int32_t pointNumber, int16_t hidden)
    : BgrElement(heap, ownerTag, part, list, code, series, pointNumber, attributes, hidden, depthKey),
      points(bgrCopyPoints(points, count, this)),
      count(this->points ? count : 0),
      penStyle(penStyle),
      colorSelector(colorSelector) {}

BgrPolylineElement::~BgrPolylineElement() { shPoolFree(heap, points); }

int16_t BgrPolylineElement::build(int16_t drawNow) {
  BgrDrawContext* context = bgrBeginElementBuild(this);
  // Comes after the old primitives were deleted, so an empty polyline also clears what an earlier
  // build left.
  if (!context || count < 1) return 0;
  return bgrEndElementBuild(this, addPolyline(this, context, points, count, penStyle, colorSelector), drawNow);
}

int16_t BgrPolylineElement::kind() { return BGR_ELEMENT_POLYLINE; }
