// The graph's text elements: a value shown at an anchor in graph pixels
// (titles, labels, legend entries) or at a projected 3D anchor (the texts
// of 3D graphs), clipped to a box measured by the caller or to a clip
// polygon. The element owns the value it shows.
#pragma once

#include <cstdint>

#include "bgraph/draw/primitives/vertex.h"
#include "bgraph/render/elements/element.h"

class BgrValue;

// The alignment argument of the text elements: horizontal alignment in the
// high half, vertical code in the low half.
constexpr uint32_t bgrTextAlignment(uint16_t horizontal, uint16_t vertical) {
  return (static_cast<uint32_t>(horizontal) << 16) | vertical;
}

// What the two text kinds share: the value, alignment, box and clip
// polygon.
class BgrTextElementBase : public BgrElement {
 public:
  BgrTextElementBase(PoolHeap* heap, uint32_t ownerTag, BgrPart* part, ShChainLink** list, BgrValue* value,
                     uint32_t alignment, uint32_t code, BgrSeries* series, int32_t pointNumber, int32_t boxX,
                     int32_t boxY, int32_t boxWidth, int32_t boxHeight, int16_t hidden, int32_t depthKey);
  // Deletes the primitives, the clip polygon and the value.
  ~BgrTextElementBase() override;

  // Replaces the clip polygon by a copy of `count` points (count <= 0 clears
  // it) and, when the text is built, hands it on to its primitive at once.
  // 0, or -1 when the copy cannot be made (the element then has none).
  int16_t setClipPolygon(const POINT* points, int32_t count);

  BgrValue* value;
  int16_t horizontalAlign;
  int16_t verticalAlign;
  int32_t boxX, boxY, boxWidth, boxHeight;  // a width or height of -1: the text's own measure
  POINT* clipPolygon = nullptr;
  int32_t clipCount = 0;
};

// Kind 7: a text anchored at (x, y).
class BgrTextElement : public BgrTextElementBase {
 public:
  BgrTextElement(PoolHeap* heap, uint32_t ownerTag, BgrPart* part, ShChainLink** list, BgrValue* value, int32_t x,
                 int32_t y, uint32_t alignment, uint32_t code, BgrSeries* series, int32_t pointNumber, int32_t boxX,
                 int32_t boxY, int32_t boxWidth, int32_t boxHeight, int16_t hidden, int32_t depthKey);

  int16_t build(int16_t drawNow) override;
  // Draws the built text at once into the part's drawing surface, unless
  // it is hidden; used to repaint a changed title between renderings. 0.
  int16_t drawDirectly() override;
  int16_t kind() override;

  int32_t x, y;
};

// Kind 16: a text anchored at the projection of a 3D point, moved on the
// screen by an offset. Its box is at (boxX, boxY, anchor z) in the
// unprojected space and keeps its size.
class BgrText3DElement : public BgrTextElementBase {
 public:
  BgrText3DElement(PoolHeap* heap, uint32_t ownerTag, BgrPart* part, ShChainLink** list, BgrValue* value,
                   int32_t x, int32_t y, int32_t z, uint32_t alignment, uint32_t code, BgrSeries* series,
                   int32_t pointNumber, int32_t boxX, int32_t boxY, int32_t boxWidth, int32_t boxHeight,
                   int16_t hidden, int32_t depthKey, int32_t offsetX, int32_t offsetY);

  int16_t build(int16_t drawNow) override;
  int16_t kind() override;

  BgrPoint3D anchor;
  int32_t offsetX, offsetY;
};
