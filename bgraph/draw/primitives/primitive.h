// BgrPrimitive: the smallest drawable and hit-testable piece of a graph,
// built by a graph element and linked into the drawing context's primitive
// list. Each one bounds itself for the depth ordering, draws itself with the
// pens and brushes of its attribute set and answers hit tests. 2D primitives
// are in graph pixels; 3D ones hold vertices the 3D view projects.
#pragma once

#include <cstdint>

#include "bgraph/draw/primitives/bounds.h"
#include "platform/win_types.h"
#include "runtime/objects/sh_chain_link.h"

class BgrAttributes;
class BgrDrawContext;
class BgrDrawLink;
class BgrProjection;
class BgrShape;
struct BgrDcState;

// Primitive type codes.
constexpr int16_t BGR_PRIMITIVE_MARKER = 0;
constexpr int16_t BGR_PRIMITIVE_POLYLINE = 2;
constexpr int16_t BGR_PRIMITIVE_POLYGON = 3;
constexpr int16_t BGR_PRIMITIVE_SOLID = 4;
constexpr int16_t BGR_PRIMITIVE_FACE = 5;
constexpr int16_t BGR_PRIMITIVE_LEADER = 6;
constexpr int16_t BGR_PRIMITIVE_TEXT = 7;

class BgrPrimitive : public ShChainLink {
 public:
  // A primitive of `element` (appended to its primitive chain), linked at
  // the end of `list`. `set` null means the element's part's set.
  BgrPrimitive(PoolHeap* heap, uint32_t ownerTag, BgrShape* element, ShChainLink** list, int16_t selector,
               BgrAttributes* set, int16_t hidden, int32_t depthKey);
  // Leaves the draw lists, the element's chain and the primitive list.
  ~BgrPrimitive() override;

  // Projects the primitive's own vertices through `view`; 0.
  virtual int16_t prepare(BgrProjection* view) = 0;
  // Draws into `target` (measuring and device tests on `reference`); 0.
  virtual int16_t draw(HDC reference, HDC target, BgrDcState* state) = 0;
  // Draws without the display list; only texts do. 0.
  virtual int16_t drawDirectly();
  virtual int16_t type() = 0;
  virtual int16_t is3D() = 0;
  // Refills the bounds from the current (projected) points; 0.
  virtual int16_t computeBounds() = 0;
  // 1 when the point hits the primitive, else 0. Coordinates are 32-bit
  // like the graph's, so a click far out never wraps onto the graph.
  virtual int16_t hitTest(int32_t x, int32_t y) = 0;

  BgrPrimitive* nextInElement = nullptr;
  BgrShape* element;
  int16_t selector;  // 0 foreground, 1 background, 2 shade
  BgrAttributes* attributes;
  BgrBounds bounds;
  int16_t hidden;
  int32_t depthKey;
  BgrDrawLink* drawLinks[2] = {nullptr, nullptr};  // in the flat and the depth list
  ShChainLink** lastSlot = nullptr;  // where its context remembers the primitive list's end
};

// The base of the 2D primitives: nothing to project, not 3D, and a hit test
// by the bounds box.
class BgrPrimitive2D : public BgrPrimitive {
 public:
  using BgrPrimitive::BgrPrimitive;

  int16_t prepare(BgrProjection* view) override;
  int16_t is3D() override;
  int16_t hitTest(int32_t x, int32_t y) override;
};

// The drawing context of the element's part; null when there is none.
BgrDrawContext* bgrPrimitiveContext(const BgrPrimitive* primitive);

// 1 when (x, y) lies within 2 pixels of the segment from `a` to `b`: inside
// the segment's box widened by 2, and at most 2 pixels from the line
// measured at right angles to it (from the point `a` when a = b), so steep
// lines are as easy to hit as flat ones.
int16_t bgrNearSegment(POINT point, POINT a, POINT b);

// 1 when (x, y) lies within 2 pixels of one of the segments joining the
// `count` points in order (of the one point when count is 1), else 0.
int16_t bgrNearPolyline(POINT point, const POINT* points, int32_t count);

// Whether (x, y) lies inside the polygon (winding fill); false when the
// region cannot be made.
bool bgrPointInPolygon(const POINT* points, int32_t count, int32_t x, int32_t y);

// Bounds of a 2D outline: its points, and the plane (0, 0, area) at its first
// point with z 0, area = 1/2 sum (x[i+1] - x[i]) (y[i+1] + y[i]) around the
// closed outline (negative for outlines turning clockwise on the screen).
void bgrBoundsOutline2D(const POINT* points, int32_t count, BgrBounds* bounds);

// Draws a polygon filled and outlined with the selector's brush of `set`
// (null: the element's part's set).
void bgrFillPolygon(HDC reference, HDC target, BgrDcState* state, const POINT* points, int32_t count,
                    int16_t selector, BgrAttributes* set, BgrShape* element);

// Draws a polyline with the pen of the style word in the selector's colour.
void bgrStrokePolyline(HDC reference, HDC target, BgrDcState* state, const POINT* points, int32_t count,
                       int16_t selector, uint16_t penStyle, BgrAttributes* set, BgrShape* element);
