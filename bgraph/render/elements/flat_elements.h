// The graph elements drawn in graph pixels: rectangle outlines, markers,
// bars (with their optional 3D look), pie wedges, lines, polygons, filled
// rectangles and polylines. Each builds 2D primitives from its stored
// fields; every constructor takes the owning part and the drawing context's
// element list first, then its own arguments in the order the plot routines
// pass them.
#pragma once

#include <cstdint>
#include <vector>

#include "bgraph/render/elements/element.h"

class BgrBitmapRef;
class BgrNamedBitmap;

// Kind 0: a closed 5-point outline around a rectangle.
class BgrRectOutlineElement : public BgrElement {
 public:
  BgrRectOutlineElement(PoolHeap* heap, uint32_t ownerTag, BgrPart* part, ShChainLink** list, int32_t x, int32_t y,
                        int32_t width, int32_t height, uint16_t penStyle, int16_t colorSelector, uint32_t code,
                        BgrSeries* series, int32_t pointNumber, BgrAttributes* attributes, int16_t hidden,
                        int32_t depthKey);

  int16_t build(int16_t drawNow) override;
  int16_t kind() override;

  int32_t x, y, width, height;
  uint16_t penStyle;
  int16_t colorSelector;
};

// Kind 1: a marker bitmap centred on a point. The element holds a reference
// of its own to the cached bitmap of `bitmap` (null: none), released when
// it is destroyed.
class BgrMarkerElement : public BgrElement {
 public:
  BgrMarkerElement(PoolHeap* heap, uint32_t ownerTag, BgrPart* part, ShChainLink** list, int32_t depthKey,
                   const BgrBitmapRef* bitmap, int32_t x, int32_t y, int32_t width, int32_t height, uint32_t code,
                   BgrSeries* series, int32_t pointNumber, int16_t fillSelector, BgrAttributes* attributes,
                   int16_t hidden);
  ~BgrMarkerElement() override;

  int16_t build(int16_t drawNow) override;
  int16_t kind() override;

  int32_t x, y, width, height;
  BgrNamedBitmap* bitmap;
  int16_t fillSelector;
};

// Kind 2: a bar; with the 3D look a top and a right side behind its front.
// A depth of 0 or less is replaced by the width.
class BgrBarElement : public BgrElement {
 public:
  BgrBarElement(PoolHeap* heap, uint32_t ownerTag, BgrPart* part, ShChainLink** list, int32_t x, int32_t y,
                int32_t width, int32_t height, int16_t look3D, int32_t depth, uint32_t code, BgrSeries* series,
                int32_t pointNumber, int16_t fillSelector, BgrAttributes* attributes, int16_t hidden,
                int32_t depthKey);

  int16_t build(int16_t drawNow) override;
  int16_t kind() override;

  int32_t x, y, width, height, depth;
  int16_t fillSelector;
  int16_t look3D;
};

// Kind 3: a pie wedge from the start to the end angle (radians; 1.570796
// points up, growing angles turn clockwise on the screen).
class BgrWedgeElement : public BgrElement {
 public:
  BgrWedgeElement(PoolHeap* heap, uint32_t ownerTag, BgrPart* part, ShChainLink** list, int32_t depthKey,
                  int32_t centreX, int32_t centreY, int32_t radius, double endAngle, double startAngle,
                  BgrAttributes* attributes, uint32_t code, BgrSeries* series, int32_t pointNumber, int16_t hidden);

  // 0, or BGR_BUILD_NOTHING when the arc is too short for one segment.
  int16_t build(int16_t drawNow) override;
  int16_t kind() override;

  int32_t centreX, centreY, radius;
  double endAngle, startAngle;
};

// Kind 4: a line between two points.
class BgrLineElement : public BgrElement {
 public:
  BgrLineElement(PoolHeap* heap, uint32_t ownerTag, BgrPart* part, ShChainLink** list, int32_t depthKey, int32_t x1,
                 int32_t y1, int32_t x2, int32_t y2, uint16_t penStyle, int16_t colorSelector,
                 BgrAttributes* attributes, uint32_t code, BgrSeries* series, int32_t pointNumber, int16_t hidden);

  int16_t build(int16_t drawNow) override;
  int16_t kind() override;

  int32_t x1, y1, x2, y2;
  uint16_t penStyle;
  int16_t colorSelector;
};

// Kind 5: a filled polygon over a copy of the points.
class BgrPolygonElement : public BgrElement {
 public:
  BgrPolygonElement(PoolHeap* heap, uint32_t ownerTag, BgrPart* part, ShChainLink** list, int32_t depthKey,
                    int32_t count, const POINT* points, uint32_t code, BgrSeries* series, int32_t pointNumber,
                    int16_t fillSelector, BgrAttributes* attributes, int16_t hidden);
  // Frees the point copy.
  ~BgrPolygonElement() override;

  int16_t build(int16_t drawNow) override;
  int16_t kind() override;

  POINT* points;  // null when none were given or no copy could be made
  int32_t count;
  int16_t fillSelector;
};

// Kind 6: a filled rectangle.
class BgrRectElement : public BgrElement {
 public:
  BgrRectElement(PoolHeap* heap, uint32_t ownerTag, BgrPart* part, ShChainLink** list, int32_t x, int32_t y,
                 int32_t width, int32_t height, uint32_t code, BgrSeries* series, int32_t pointNumber,
                 int16_t fillSelector, BgrAttributes* attributes, int16_t hidden, int32_t depthKey);

  int16_t build(int16_t drawNow) override;
  int16_t kind() override;

  int32_t x, y, width, height;
  int16_t fillSelector;
};

// Kind 19: a polyline over a copy of the points.
class BgrPolylineElement : public BgrElement {
 public:
  BgrPolylineElement(PoolHeap* heap, uint32_t ownerTag, BgrPart* part, ShChainLink** list, int32_t depthKey,
                     const POINT* points, int32_t count, uint16_t penStyle, int16_t colorSelector,
                     BgrAttributes* attributes, uint32_t code, BgrSeries* series, int32_t pointNumber,
                     int16_t hidden);
  // Frees the point copy.
  ~BgrPolylineElement() override;

  int16_t build(int16_t drawNow) override;
  int16_t kind() override;

  POINT* points;
  int32_t count;
  uint16_t penStyle;
  int16_t colorSelector;
};

// The point at `angle` (radians) on the circle of `radius` around
// (centreX, centreY): x = centreX + trunc(0.5 - radius cos angle),
// y = centreY + trunc(0.5 - radius sin angle).
POINT bgrCirclePoint(int32_t centreX, int32_t centreY, double radius, double angle);

// The number of arc segments of a wedge, one for about every 5 pixels of
// arc: trunc(|endAngle - startAngle| x radius / 5 + 0.5).
int32_t bgrWedgeSegments(double startAngle, double endAngle, int32_t radius);

// The wedge's polygon, n + 2 points for n segments: the start point, the
// arc points at start + i x step for i = 1 .. n - 2, the end point at index
// n - 1 (so the last arc segment spans two steps, and for n = 1 the end
// point takes the start point's place), the centre, and the start point
// again. Empty for n <= 0.
std::vector<POINT> bgrWedgePoints(int32_t centreX, int32_t centreY, int32_t radius, double endAngle,
                                  double startAngle);
