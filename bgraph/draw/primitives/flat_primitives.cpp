// Polylines, polygons and marker bitmaps in graph pixels.
#include "bgraph/draw/primitives/flat_primitives.h"

#include <cstring>

#include "bgraph/draw/attributes/attributes.h"
#include "bgraph/draw/context/part.h"
#include "bgraph/draw/context/shape.h"
#include "bgraph/draw/markers/marker_bitmaps.h"

// Holds the flat primitives, which keep their geometry in graph pixels and need no projection.
// Polylines and polygons work on their own copy of the caller's points and hand drawing to the
// shared stroke and fill helpers, while a marker picks a colour and draws a cached bitmap. Hidden
// primitives draw nothing. A polygon's hit test reads the stored box, so its bounds must be
// computed first; a polyline's works from the points alone.
POINT* bgrCopyPoints(const POINT* points, int32_t count, const ShObject* like) {
  if (!points || count < 1) return nullptr;
  auto* copy = static_cast<POINT*>(shPoolAlloc(like->heap, sizeof(POINT) * count, like->ownerTag));
  if (copy) std::memcpy(copy, points, sizeof(POINT) * count);
  return copy;
}

BgrPolyline::BgrPolyline(PoolHeap* heap, uint32_t ownerTag, BgrShape* element, ShChainLink** list,
                         const POINT* points, int32_t count, uint16_t penStyle, int16_t selector, BgrAttributes* set,
                         int16_t hidden, int32_t depthKey)
    : BgrPrimitive2D(heap, ownerTag, element, list, selector, set, hidden, depthKey),
      count(count),
      points(bgrCopyPoints(points, count, this)),
      penStyle(penStyle) {
  // Keeps count and pointer in step: with count 0 the drawing, bounds and hit test helpers return
  // before they read the null array. A negative count ends up here too.
  if (!this->points) this->count = 0;
}

BgrPolyline::~BgrPolyline() { shPoolFree(heap, points); }

int16_t BgrPolyline::draw(HDC reference, HDC target, BgrDcState* state) {
  if (hidden) return 0;
  bgrStrokePolyline(reference, target, state, points, count, selector, penStyle, attributes, element);
  return 0;
}

int16_t BgrPolyline::type() { return BGR_PRIMITIVE_POLYLINE; }

int16_t BgrPolyline::computeBounds() {
  bgrBoundsOutline2D(points, count, &bounds);
  return 0;
}

int16_t BgrPolyline::hitTest(int32_t x, int32_t y) {
  // The box is not asked first. It has no margin, so it would reject a click one pixel above a
  // horizontal line that the 2-pixel reach accepts.
  return bgrNearPolyline({x, y}, points, count);
}

BgrPolygon::BgrPolygon(PoolHeap* heap, uint32_t ownerTag, BgrShape* element, ShChainLink** list, const POINT* points,
                       int32_t count, int16_t selector, BgrAttributes* set, int16_t hidden, int32_t depthKey)
    : BgrPrimitive2D(heap, ownerTag, element, list, selector, set, hidden, depthKey),
      count(count),
      points(bgrCopyPoints(points, count, this)) {
  if (!this->points) this->count = 0;
}

BgrPolygon::~BgrPolygon() { shPoolFree(heap, points); }

int16_t BgrPolygon::draw(HDC reference, HDC target, BgrDcState* state) {
  if (hidden) return 0;
  bgrFillPolygon(reference, target, state, points, count, selector, attributes, element);
  return 0;
}

int16_t BgrPolygon::type() { return BGR_PRIMITIVE_POLYGON; }

int16_t BgrPolygon::computeBounds() {
  bgrBoundsOutline2D(points, count, &bounds);
  return 0;
}

int16_t BgrPolygon::hitTest(int32_t x, int32_t y) {
  // The box check spares building a region for points that are clearly outside.
  return bgrBoundsContains(bounds, x, y) && bgrPointInPolygon(points, count, x, y) ? 1 : 0;
}

// Stores the bitmap pointer without counting a reference, so the entry must be kept alive by
// someone else for as long as the marker is drawn.
BgrMarkerPrimitive::BgrMarkerPrimitive(PoolHeap* heap, uint32_t ownerTag, BgrShape* element, ShChainLink** list,
                                       int32_t x, int32_t y, int32_t width, int32_t height, BgrNamedBitmap* bitmap,
                                       int16_t selector, BgrAttributes* set, int16_t hidden, int32_t depthKey)
    : BgrPrimitive2D(heap, ownerTag, element, list, selector, set, hidden, depthKey),
      x(x),
      y(y),
      width(width),
      height(height),
      bitmap(bitmap) {}

int16_t BgrMarkerPrimitive::draw(HDC reference, HDC target, BgrDcState*) {
  if (hidden) return 0;
  // Black stays in force when neither the marker nor its element's part has a set.
  uint32_t color = 0;
  if (attributes) {
    // Any selector other than background or shade is treated as foreground.
    BgrBrush* brush = bgrAttributesBrush(selector == BGR_SELECT_BACK || selector == BGR_SELECT_SHADE ? selector
                                                                                                     : BGR_SELECT_FORE,
                                         attributes);
    color = bgrBrushColor(brush);
  } else if (element && element->part && element->part->attributes) {
    color = bgrBrushColor(element->part->attributes->fore);
  }
  if (bgrNamedBitmapHandle(bitmap)) bgrDrawBitmapCentered(reference, target, x, y, width, height, color, bitmap);
  return 0;
}

int16_t BgrMarkerPrimitive::type() { return BGR_PRIMITIVE_MARKER; }

int16_t BgrMarkerPrimitive::computeBounds() {
  bgrBoundsReset(&bounds);
  // The right and bottom edges are derived from these, so an odd size keeps its full extent: x =
  // 30 and width 15 give 23 to 38.
  int32_t left = x - width / 2;
  int32_t top = y - height / 2;
  bgrBoundsAdd(left, top, -1, &bounds);
  bgrBoundsAdd(left + width, top + height, -1, &bounds);
  // The c term is the marker's area, widened to 64 bits before multiplying; 16 x 16 gives 256.
  bgrBoundsSetPlane(0, 0, static_cast<int64_t>(width) * height, left, top, -1, &bounds);
  return 0;
}
