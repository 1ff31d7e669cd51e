// The graph elements of 3D graphs, whose corners the 3D view projects:
// blocks (3D bars and columns), 3D pie wedges and prisms (3D areas) as
// solids of faces, the quadrilaterals of walls and floors, 3D lines,
// leader lines to a projected anchor and the ribbons of 3D lines. Every
// constructor takes the owning part and the drawing context's element list
// first, then its own arguments in the order the plot routines pass them.
#pragma once

#include <cstdint>

#include "bgraph/draw/primitives/vertex.h"
#include "bgraph/render/elements/element.h"

// Kind 9: a box of width x height x depth whose front lower-left corner is
// (x, y, z); it rises upwards (to y - height) and goes back to z + depth.
class BgrBlockElement : public BgrElement {
 public:
  BgrBlockElement(PoolHeap* heap, uint32_t ownerTag, BgrPart* part, ShChainLink** list, int32_t x, int32_t y,
                  int32_t z, int32_t width, int32_t height, int32_t depth, uint32_t code, BgrSeries* series,
                  int32_t pointNumber, BgrAttributes* attributes, int16_t hidden, int32_t depthKey);

  int16_t build(int16_t drawNow) override;
  int16_t kind() override;

  int32_t x, y, z, width, height, depth;
};

// Kind 10: a closed outline through four 3D points.
class BgrQuadOutline3DElement : public BgrElement {
 public:
  BgrQuadOutline3DElement(PoolHeap* heap, uint32_t ownerTag, BgrPart* part, ShChainLink** list,
                          const BgrPoint3D& p1, const BgrPoint3D& p2, const BgrPoint3D& p3, const BgrPoint3D& p4,
                          uint16_t penStyle, int16_t colorSelector, uint32_t code, BgrSeries* series,
                          int32_t pointNumber, BgrAttributes* attributes, int16_t hidden, int32_t depthKey);

  int16_t build(int16_t drawNow) override;
  int16_t kind() override;

  BgrPoint3D corners[4];
  uint16_t penStyle;
  int16_t colorSelector;
};

// Kind 11: a 3D pie wedge, front face at z, `depth` deep. At each build it
// makes a private copy of its attribute set whose background (the face
// outlines) is the shade colour.
class BgrWedge3DElement : public BgrElement {
 public:
  BgrWedge3DElement(PoolHeap* heap, uint32_t ownerTag, BgrPart* part, ShChainLink** list, int32_t centreX,
                    int32_t centreY, int32_t z, int32_t depth, int32_t radius, double endAngle, double startAngle,
                    BgrAttributes* attributes, uint32_t code, BgrSeries* series, int32_t pointNumber,
                    int16_t hidden, int32_t depthKey);
  // Deletes the primitives, then the private copy.
  ~BgrWedge3DElement() override;

  int16_t build(int16_t drawNow) override;
  int16_t kind() override;

  int32_t centreX, centreY, z, depth, radius;
  double endAngle, startAngle;
  BgrAttributes* faceAttributes = nullptr;  // the private copy the faces use
};

// Kind 12: a 3D line between two points.
class BgrLine3DElement : public BgrElement {
 public:
  BgrLine3DElement(PoolHeap* heap, uint32_t ownerTag, BgrPart* part, ShChainLink** list, int32_t x1, int32_t y1,
                   int32_t z1, int32_t x2, int32_t y2, int32_t z2, uint16_t penStyle, int16_t colorSelector,
                   BgrAttributes* attributes, uint32_t code, BgrSeries* series, int32_t pointNumber, int16_t hidden,
                   int32_t depthKey);

  int16_t build(int16_t drawNow) override;
  int16_t kind() override;

  BgrPoint3D from, to;
  uint16_t penStyle;
  int16_t colorSelector;
};

// Kind 14: a filled quadrilateral through four 3D points.
class BgrQuad3DElement : public BgrElement {
 public:
  BgrQuad3DElement(PoolHeap* heap, uint32_t ownerTag, BgrPart* part, ShChainLink** list, const BgrPoint3D& p1,
                   const BgrPoint3D& p2, const BgrPoint3D& p3, const BgrPoint3D& p4, int16_t fillSelector,
                   uint32_t code, BgrSeries* series, int32_t pointNumber, BgrAttributes* attributes, int16_t hidden,
                   int32_t depthKey);

  int16_t build(int16_t drawNow) override;
  int16_t kind() override;

  BgrPoint3D corners[4];
  int16_t fillSelector;
};

// Kind 15: a line from a screen point to a projected 3D anchor.
class BgrLeader3DElement : public BgrElement {
 public:
  BgrLeader3DElement(PoolHeap* heap, uint32_t ownerTag, BgrPart* part, ShChainLink** list, int32_t screenX,
                     int32_t screenY, int32_t anchorX, int32_t anchorY, int32_t anchorZ, uint16_t penStyle,
                     int16_t colorSelector, BgrAttributes* attributes, uint32_t code, BgrSeries* series,
                     int32_t pointNumber, int16_t hidden, int32_t depthKey);

  int16_t build(int16_t drawNow) override;
  int16_t kind() override;

  POINT screen;
  BgrPoint3D anchor;
  uint16_t penStyle;
  int16_t colorSelector;
};

// Kind 17: a strip from (x1, y1) to (x2, y2) at depth z, `depth` deep;
// shaded when it falls to the right (y1 < y2).
class BgrRibbonElement : public BgrElement {
 public:
  BgrRibbonElement(PoolHeap* heap, uint32_t ownerTag, BgrPart* part, ShChainLink** list, int32_t x1, int32_t y1,
                   int32_t z, int32_t x2, int32_t y2, int32_t depth, uint32_t code, BgrSeries* series,
                   int32_t pointNumber, BgrAttributes* attributes, int16_t hidden, int32_t depthKey);

  int16_t build(int16_t drawNow) override;
  int16_t kind() override;

  int32_t x1, y1, z, x2, y2, depth;
};

// Kind 18: an outline extruded from z to z + depth. The element keeps a
// copy of the outline, closed by a copy of its first point when the last
// one differs.
class BgrPrismElement : public BgrElement {
 public:
  BgrPrismElement(PoolHeap* heap, uint32_t ownerTag, BgrPart* part, ShChainLink** list, int32_t count,
                  const POINT* points, int32_t z, int32_t depth, uint32_t code, BgrSeries* series,
                  int32_t pointNumber, int16_t fillSelector, BgrAttributes* attributes, int16_t hidden,
                  int32_t depthKey);
  // Frees the outline copy.
  ~BgrPrismElement() override;

  int16_t build(int16_t drawNow) override;
  int16_t kind() override;

  int32_t z, depth;
  POINT* points;  // closed; null when none were given or no copy could be made
  int32_t count;
  int16_t fillSelector;
};

// A depth key moved by `offset`, the missing key -99999 staying as it is.
int32_t bgrOffsetDepthKey(int32_t depthKey, int32_t offset);
