// The 2D primitives of graph pixels: polylines, polygons and marker bitmaps.
#pragma once

#include <cstdint>

#include "bgraph/draw/primitives/primitive.h"

class BgrNamedBitmap;

class BgrPolyline : public BgrPrimitive2D {
 public:
  // A polyline over a copy of `count` points, drawn with the pen of the style
  // word in the colour of `selector`'s brush.
  BgrPolyline(PoolHeap* heap, uint32_t ownerTag, BgrShape* element, ShChainLink** list, const POINT* points,
              int32_t count, uint16_t penStyle, int16_t selector, BgrAttributes* set, int16_t hidden,
              int32_t depthKey);
  // Frees the point copy.
  ~BgrPolyline() override;

  int16_t draw(HDC reference, HDC target, BgrDcState* state) override;
  int16_t type() override;
  int16_t computeBounds() override;
  // Near one of its segments: a line is hit along its length only, so
  // collinear and zigzag lines are hit on every stretch.
  int16_t hitTest(int32_t x, int32_t y) override;

  int32_t count;
  POINT* points;  // null when no copy could be made
  uint16_t penStyle;
};

class BgrPolygon : public BgrPrimitive2D {
 public:
  // A polygon over a copy of `count` points, filled with `selector`'s brush.
  BgrPolygon(PoolHeap* heap, uint32_t ownerTag, BgrShape* element, ShChainLink** list, const POINT* points,
             int32_t count, int16_t selector, BgrAttributes* set, int16_t hidden, int32_t depthKey);
  ~BgrPolygon() override;

  int16_t draw(HDC reference, HDC target, BgrDcState* state) override;
  int16_t type() override;
  int16_t computeBounds() override;
  // Inside the box and the polygon's region (winding).
  int16_t hitTest(int32_t x, int32_t y) override;

  int32_t count;
  POINT* points;
};

class BgrMarkerPrimitive : public BgrPrimitive2D {
 public:
  // A marker bitmap centred on (x, y), width x height.
  BgrMarkerPrimitive(PoolHeap* heap, uint32_t ownerTag, BgrShape* element, ShChainLink** list, int32_t x,
                     int32_t y, int32_t width, int32_t height, BgrNamedBitmap* bitmap, int16_t selector,
                     BgrAttributes* set, int16_t hidden, int32_t depthKey);

  int16_t draw(HDC reference, HDC target, BgrDcState* state) override;
  int16_t type() override;
  int16_t computeBounds() override;

  int32_t x;
  int32_t y;
  int32_t width;
  int32_t height;
  BgrNamedBitmap* bitmap;
};

// A copy of `count` points in `like`'s heap under its owner tag; null when
// there are none or no memory is left.
POINT* bgrCopyPoints(const POINT* points, int32_t count, const ShObject* like);
