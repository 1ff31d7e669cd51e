// Drawing, bounding and hit-testing graph texts.
#include "bgraph/draw/primitives/text_primitives.h"

#include <algorithm>
#include <vector>

#include "bgraph/draw/attributes/attributes.h"
#include "bgraph/draw/context/draw_context.h"
#include "bgraph/draw/primitives/flat_primitives.h"
#include "bgraph/draw/primitives/text_drawer.h"
#include "bgraph/draw/view3d/view_3d.h"
#include "platform/gdi/gdi.h"

namespace {

// Draws the value clipped to `polygon`, given in the target's logical units.
// The polygon is converted to device units on the target itself, which is
// where the clip region is selected: the reference context may have another
// origin or mapping. The target's clip is put back afterwards.
void drawClipped(HDC reference, HDC target, std::vector<POINT> polygon, int32_t x, int32_t y, int16_t horizontalAlign,
                 int16_t verticalAlign, BgrValue* value) {
  // The vector came in by value, so converting it in place leaves the caller's points alone.
  // SelectClipRgn takes its region in device units, hence the conversion before the region is
  // made.
  LPtoDP(target, polygon.data(), static_cast<int>(polygon.size()));
  HRGN region = CreatePolygonRgn(polygon.data(), static_cast<int>(polygon.size()), WINDING);
  // Without a region nothing is drawn, rather than drawing the text unclipped.
  if (!region) return;
  int saved = SaveDC(target);
  SelectClipRgn(target, region);
  // The clip box arguments are all zero here because the selected region does the clipping.
  bgrTextDrawerDraw(reference, target, x, y, horizontalAlign, verticalAlign, 0, 0, 0, 0, value);
  RestoreDC(target, saved);
  // SelectClipRgn works with a copy of the region, so the handle still belongs to this function
  // and is deleted here.
  DeleteObject(region);
}

// Replaces a clip polygon copy owned by `owner`.
void setPolygon(POINT*& polygon, int32_t& count, const POINT* points, int32_t newCount, const ShObject* owner) {
  // The old copy is freed before the new one is made, so `points` must not point into the
  // primitive's current polygon.
  shPoolFree(owner->heap, polygon);
  polygon = bgrCopyPoints(points, newCount, owner);
  // A failed copy leaves a count of 0, so drawing and hit-testing fall back to the unclipped path
  // instead of reading a null polygon.
  count = polygon ? newCount : 0;
}

// Works on a copy, so the stored polygon keeps its coordinates however often it is moved: (10, 20)
// with dx 5 and dy -3 gives (15, 17), and the next call starts from (10, 20) again.
std::vector<POINT> displaced(const POINT* points, int32_t count, int32_t dx, int32_t dy) {
  std::vector<POINT> moved(points, points + count);
  for (POINT& point : moved) {
    point.x += dx;
    point.y += dy;
  }
  return moved;
}

}  // namespace

// The height comes before the width in this parameter list, while the text drawer takes the width
// first. Both are int32_t, so swapped arguments compile without complaint.
BgrTextPrimitive::BgrTextPrimitive(PoolHeap* heap, uint32_t ownerTag, BgrShape* element, ShChainLink** list,
                                   int32_t x, int32_t y, int32_t clipX, int32_t clipY, int32_t clipHeight,
                                   int32_t clipWidth, BgrValue* value, int16_t horizontalAlign, int16_t verticalAlign,
                                   BgrAttributes* set, int16_t hidden, int32_t depthKey)
    : BgrPrimitive2D(heap, ownerTag, element, list, BGR_SELECT_FORE, set, hidden, depthKey),
      x(x),
      y(y),
      clipX(clipX),
      clipY(clipY),
      clipHeight(clipHeight),
      clipWidth(clipWidth),
      value(value),
      horizontalAlign(horizontalAlign),
      verticalAlign(verticalAlign) {}

// Only the polygon copy belongs to the primitive; `value` is left to its owner.
BgrTextPrimitive::~BgrTextPrimitive() { shPoolFree(heap, clipPolygon); }

int16_t BgrTextPrimitive::draw(HDC reference, HDC target, BgrDcState*) {
  if (hidden) return 0;
  // A clip polygon takes precedence over the clip box, which is then ignored.
  if (clipCount >= 1) {
    drawClipped(reference, target, std::vector<POINT>(clipPolygon, clipPolygon + clipCount), x, y, horizontalAlign,
                verticalAlign, value);
    return 0;
  }
  bgrTextDrawerDraw(reference, target, x, y, horizontalAlign, verticalAlign, clipX, clipY, clipWidth, clipHeight,
                    value);
  return 0;
}

int16_t BgrTextPrimitive::drawDirectly() {
  BgrDrawContext* context = bgrPrimitiveContext(this);
  // The device contexts come from the drawing context here, not from the caller, so without one
  // there is nothing to draw on.
  if (!context) return 0;
  bgrTextDrawerDrawAt(context->reference, context->target, x, y, horizontalAlign, verticalAlign, clipX, clipY,
                      clipWidth, clipHeight, value);
  return 0;
}

int16_t BgrTextPrimitive::type() { return BGR_PRIMITIVE_TEXT; }

int16_t BgrTextPrimitive::computeBounds() {
  if (clipCount > 1) {
    bgrBoundsOutline2D(clipPolygon, clipCount, &bounds);
    return 0;
  }
  // Resetting first means that a failed measurement below leaves the bounds in their reset state,
  // not with the values of an earlier call.
  bgrBoundsReset(&bounds);
  int32_t left = clipX, top = clipY, width = clipWidth, height = clipHeight;
  // One missing dimension is enough to have the drawer place the text: with width 50 and height
  // -1, position and both sizes are handed over to be filled in.
  if (clipWidth == -1 || clipHeight == -1) {
    BgrDrawContext* context = bgrPrimitiveContext(this);
    HDC reference = context ? context->reference : 0;
    HDC target = context ? context->target : 0;
    if (bgrTextDrawerPlace(reference, target, x, y, &left, &top, &width, &height, value) != 0) return 0;
  }
  // Two opposite corners span the box: one at (10, 20), 50 wide and 12 high, adds (10, 20) and
  // (60, 32). Flat text passes -1 where 3D text passes its projected depth.
  bgrBoundsAdd(left, top, -1, &bounds);
  bgrBoundsAdd(left + width, top + height, -1, &bounds);
  return 0;
}

// The parameters hide the members x and y, so the names mean the tested point here. The answer
// rests on `bounds`, so computeBounds must have run since the text last changed. The bounds reject
// most misses cheaply before the polygon is tried.
int16_t BgrTextPrimitive::hitTest(int32_t x, int32_t y) {
  if (!bgrBoundsContains(bounds, x, y)) return 0;
  if (clipCount == 0) return 1;
  return bgrPointInPolygon(clipPolygon, clipCount, x, y) ? 1 : 0;
}

BgrText3D::BgrText3D(PoolHeap* heap, uint32_t ownerTag, BgrShape* element, ShChainLink** list,
                     const BgrPoint3D& anchor, int32_t x, int32_t y, int32_t boxHeight, int32_t boxWidth,
                     int32_t offsetX, int32_t offsetY, BgrValue* value, int16_t horizontalAlign,
                     int16_t verticalAlign, BgrAttributes* set, int16_t hidden, int32_t depthKey)
    : BgrPrimitive(heap, ownerTag, element, list, BGR_SELECT_TEXT_3D, set, hidden, depthKey),
      x(x),
      y(y),
      boxHeight(boxHeight),
      boxWidth(boxWidth),
      offsetX(offsetX),
      offsetY(offsetY),
      value(value),
      horizontalAlign(horizontalAlign),
      verticalAlign(verticalAlign) {
  BgrDrawContext* context = bgrPrimitiveContext(this);
  // `this->` is needed because the parameter hides the member. Holding the new vertex gives it a
  // use count of 1, which the destructor gives back. The anchor stays null without a context or
  // memory, so the other methods have to allow for that.
  this->anchor = context ? bgrHoldVertex(bgrNewVertex(&context->vertexList, anchor, this)) : nullptr;
}

BgrText3D::~BgrText3D() {
  bgrReleaseVertex(anchor);
  shPoolFree(heap, clipPolygon);
}

// Has to run before draw, computeBounds and hitTest for a new view, since they read the anchor's
// projected point. Until then that point equals the world point and the text sits at its
// unprojected place.
int16_t BgrText3D::prepare(BgrProjection* view) {
  bgrProjectVertex(anchor, view);
  return 0;
}

int16_t BgrText3D::draw(HDC reference, HDC target, BgrDcState*) {
  if (hidden || !anchor) return 0;
  const BgrPoint3D& at = anchor->projected;
  if (clipCount >= 1) {
    // The polygon is not projected point by point but shifted as a whole by the anchor's movement,
    // so it keeps its shape and size. An anchor going from (50, 350) to (129, 306) shifts it by
    // (79, -44).
    int32_t dx = at.x - anchor->world.x, dy = at.y - anchor->world.y;
    drawClipped(reference, target, displaced(clipPolygon, clipCount, dx, dy), at.x, at.y, horizontalAlign,
                verticalAlign, value);
    return 0;
  }
  // The box corner is projected separately, at the anchor's depth, so it follows the perspective
  // while the box keeps its width and height in pixels.
  BgrPoint3D corner{x, y, anchor->world.z};
  BgrDrawContext* context = bgrPrimitiveContext(this);
  if (context && context->view) context->view->project(&corner);
  bgrTextDrawerDraw(reference, target, at.x + offsetX, at.y + offsetY, horizontalAlign, verticalAlign,
                    corner.x + offsetX, corner.y + offsetY, boxWidth, boxHeight, value);
  return 0;
}

int16_t BgrText3D::type() { return BGR_PRIMITIVE_TEXT; }

int16_t BgrText3D::is3D() { return 1; }

int16_t BgrText3D::computeBounds() {
  bgrBoundsReset(&bounds);
  if (!anchor) return 0;
  const BgrPoint3D& at = anchor->projected;
  BgrDrawContext* context = bgrPrimitiveContext(this);
  int32_t left = 0, top = 0, width = 0, height = 0;
  if (bgrTextDrawerPlace(context ? context->reference : 0, context ? context->target : 0, at.x + offsetX,
                         at.y + offsetY, &left, &top, &width, &height, value) != 0) {
    return 0;
  }
  int32_t right = left + width, bottom = top + height;
  if (clipCount >= 1) {
    // This must stay the same shift as in draw, or the bounds would no longer match the clipped
    // text.
    std::vector<POINT> polygon = displaced(clipPolygon, clipCount, at.x - anchor->world.x, at.y - anchor->world.y);
    // A count of at least 1 makes the returned iterators valid to dereference.
    auto [minX, maxX] = std::minmax_element(polygon.begin(), polygon.end(),
                                            [](const POINT& a, const POINT& b) { return a.x < b.x; });
    auto [minY, maxY] = std::minmax_element(polygon.begin(), polygon.end(),
                                            [](const POINT& a, const POINT& b) { return a.y < b.y; });
    // Narrows the text's rectangle to the polygon's extent: text from 100 to 180 and a polygon
    // from 120 to 200 leave 120 to 180.
    left = std::max(left, minX->x);
    right = std::min(right, maxX->x);
    top = std::max(top, minY->y);
    bottom = std::min(bottom, maxY->y);
  }
  bgrBoundsAdd(left, top, at.z, &bounds);
  bgrBoundsAdd(right, bottom, at.z, &bounds);
  return 0;
}

int16_t BgrText3D::hitTest(int32_t x, int32_t y) {
  if (!bgrBoundsContains(bounds, x, y)) return 0;
  if (clipCount == 0 || !anchor) return 1;
  // The tested point is in projected pixels while the stored polygon is in world units, so the
  // polygon is shifted again for each test that gets past the bounds.
  std::vector<POINT> polygon =
      displaced(clipPolygon, clipCount, anchor->projected.x - anchor->world.x, anchor->projected.y - anchor->world.y);
  return bgrPointInPolygon(polygon.data(), clipCount, x, y) ? 1 : 0;
}

// The casts pick the class at run time; a null `text` fails both and gives -1. The bounds are not
// updated here, so computeBounds has to run again before the next hit test.
int16_t bgrTextSetClipPolygon(BgrPrimitive* text, const POINT* points, int32_t count) {
  if (auto* flat = dynamic_cast<BgrTextPrimitive*>(text)) {
    setPolygon(flat->clipPolygon, flat->clipCount, points, count, flat);
    return 0;
  }
  if (auto* solid = dynamic_cast<BgrText3D*>(text)) {
    setPolygon(solid->clipPolygon, solid->clipCount, points, count, solid);
    return 0;
  }
  return -1;
}
