// The primitive bases and the geometry shared by primitives.
#include "bgraph/draw/primitives/primitive.h"

#include <algorithm>

#include "bgraph/draw/attributes/selection.h"
#include "bgraph/draw/context/display_list.h"
#include "bgraph/draw/context/draw_context.h"
#include "bgraph/draw/context/part.h"
#include "bgraph/draw/context/shape.h"
#include "bgraph/draw/draw_objects.h"
#include "platform/gdi/gdi.h"

// Ties a primitive into the structures that refer to it and supplies the geometry and drawing
// helpers the concrete classes share. Construction resets the bounds, then appends the primitive
// to the given list and to its element's chain; destruction undoes both and leaves the draw lists.
// Both reach the context through the element and its part, so these must still be alive when the
// primitive dies. The draw helpers place the GDI call between selecting a pen or brush and ending
// its use.
BgrPrimitive::BgrPrimitive(PoolHeap* heap, uint32_t ownerTag, BgrShape* element, ShChainLink** list,
                           int16_t selector, BgrAttributes* set, int16_t hidden, int32_t depthKey)
    : ShChainLink(heap, ownerTag, nullptr, true),
      element(element),
      selector(selector),
      attributes(set),
      hidden(hidden),
      depthKey(depthKey) {
  bgrBoundsReset(&bounds);
  BgrDrawContext* context = bgrPrimitiveContext(this);
  // Only the context's own list has a remembered end. For other lists lastSlot stays null and the
  // destructor skips that step.
  if (context && list == &context->primitiveList) {
    lastSlot = &context->primitiveLast;
    bgrChainAppend(list, lastSlot, this);
  } else if (list) {
    shChainLinkAppend(list, this);
  }
  if (!element) return;
  BgrPrimitive** slot = &element->primitives;
  while (*slot) slot = &(*slot)->nextInElement;
  *slot = this;
}

BgrPrimitive::~BgrPrimitive() {
  bgrUnlinkPrimitive(this, bgrPrimitiveContext(this));
  // Otherwise the context could go on remembering a freed primitive as the end of its list.
  if (lastSlot) bgrChainForget(lastSlot, this);
  if (!element) return;
  // Walking the address of each link lets the first primitive be removed like any other.
  for (BgrPrimitive** slot = &element->primitives; *slot; slot = &(*slot)->nextInElement) {
    if (*slot == this) {
      *slot = nextInElement;
      break;
    }
  }
}

int16_t BgrPrimitive::drawDirectly() { return 0; }

int16_t BgrPrimitive2D::prepare(BgrProjection*) { return 0; }

int16_t BgrPrimitive2D::is3D() { return 0; }

int16_t BgrPrimitive2D::hitTest(int32_t x, int32_t y) { return bgrBoundsContains(bounds, x, y) ? 1 : 0; }

BgrDrawContext* bgrPrimitiveContext(const BgrPrimitive* primitive) {
  return primitive->element && primitive->element->part ? primitive->element->part->context : nullptr;
}

int16_t bgrNearSegment(POINT point, POINT a, POINT b) {
  constexpr int kReach = 2;
  // The distance test below measures to an endless line; this box cuts it off. For (0, 0) to (10,
  // 0), (12, 0) passes and (13, 0) does not.
  if (point.x < std::min(a.x, b.x) - kReach || point.x > std::max(a.x, b.x) + kReach) return 0;
  if (point.y < std::min(a.y, b.y) - kReach || point.y > std::max(a.y, b.y) + kReach) return 0;
  const double dx = static_cast<double>(b.x) - a.x;
  const double dy = static_cast<double>(b.y) - a.y;
  const double px = static_cast<double>(point.x) - a.x;
  const double py = static_cast<double>(point.y) - a.y;
  const double lengthSquared = dx * dx + dy * dy;
  // With a = b the cross product is always 0 and would accept the whole box. Here (2, 2) away
  // gives 8 > 4, a miss.
  if (lengthSquared == 0) return px * px + py * py <= kReach * kReach ? 1 : 0;
  // The cross product is the distance from the line times its length.
  const double cross = dx * py - dy * px;
  // Compares squares to avoid a root. On (0, 0) to (10, 10), the point (5, 3) gives 400 <= 800, a
  // hit, and (6, 3) gives 900, a miss.
  return cross * cross <= kReach * kReach * lengthSquared ? 1 : 0;
}

int16_t bgrNearPolyline(POINT point, const POINT* points, int32_t count) {
  if (!points || count < 1) return 0;
  if (count == 1) return bgrNearSegment(point, points[0], points[0]);
  for (int32_t i = 0; i + 1 < count; ++i) {
    if (bgrNearSegment(point, points[i], points[i + 1])) return 1;
  }
  return 0;
}

bool bgrPointInPolygon(const POINT* points, int32_t count, int32_t x, int32_t y) {
  if (count < 1) return false;
  HRGN region = CreatePolygonRgn(points, count, WINDING);
  if (!region) return false;
  bool inside = PtInRegion(region, x, y) != FALSE;
  // The region is a GDI object made for this one call, so it is deleted before returning.
  DeleteObject(region);
  return inside;
}

void bgrBoundsOutline2D(const POINT* points, int32_t count, BgrBounds* bounds) {
  bgrBoundsReset(bounds);
  if (count < 1) return;
  int64_t twiceArea = 0;
  for (int32_t i = 0; i < count; ++i) {
    const POINT& from = points[i];
    // The modulo joins the last point to the first and closes the outline.
    const POINT& to = points[(i + 1) % count];
    bgrBoundsAdd2D(from, bounds);
    // The square (0, 0), (10, 0), (10, 10), (0, 10) adds 0, 0, -200 and 0, so its c term becomes
    // -100.
    twiceArea += static_cast<int64_t>(to.x - from.x) * (to.y + from.y);
  }
  bgrBoundsSetPlane(0, 0, twiceArea / 2, points[0].x, points[0].y, 0, bounds);
}

void bgrFillPolygon(HDC reference, HDC target, BgrDcState* state, const POINT* points, int32_t count,
                    int16_t selector, BgrAttributes* set, BgrShape* element) {
  // A nonzero result from the selection skips the drawing and bgrEndFill together, so the end call
  // only follows a selection that succeeded.
  if (count < 1 || bgrSelectFill(reference, target, state, selector, set, element) != 0) return;
  Polygon(target, points, count);
  bgrEndFill(reference, target, state);
}

void bgrStrokePolyline(HDC reference, HDC target, BgrDcState* state, const POINT* points, int32_t count,
                       int16_t selector, uint16_t penStyle, BgrAttributes* set, BgrShape* element) {
  if (count < 1 || bgrSelectLine(reference, target, state, selector, penStyle, set, element) != 0) return;
  Polyline(target, points, count);
  bgrEndLine(reference, target, state);
}
