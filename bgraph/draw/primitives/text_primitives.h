// Text primitives: a graph value drawn at an anchor in graph pixels (2D) or
// at a projected 3D anchor (3D), clipped to a box or to a clip polygon. The
// value is formatted at every draw through the text drawer.
#pragma once

#include <cstdint>

#include "bgraph/draw/primitives/primitive.h"
#include "bgraph/draw/primitives/vertex.h"

class BgrValue;

// The selector of 3D texts, whose colours come from their text part.
constexpr int16_t BGR_SELECT_TEXT_3D = 88;

class BgrTextPrimitive : public BgrPrimitive2D {
 public:
  // A text of `value` (not owned) anchored at (x, y), clipped to the box
  // (clipX, clipY, clipWidth, clipHeight); a clip width or height of -1 means
  // the box is the text's own measure.
  BgrTextPrimitive(PoolHeap* heap, uint32_t ownerTag, BgrShape* element, ShChainLink** list, int32_t x, int32_t y,
                   int32_t clipX, int32_t clipY, int32_t clipHeight, int32_t clipWidth, BgrValue* value,
                   int16_t horizontalAlign, int16_t verticalAlign, BgrAttributes* set, int16_t hidden,
                   int32_t depthKey);
  ~BgrTextPrimitive() override;

  int16_t draw(HDC reference, HDC target, BgrDcState* state) override;
  int16_t drawDirectly() override;
  int16_t type() override;
  int16_t computeBounds() override;
  int16_t hitTest(int32_t x, int32_t y) override;

  int32_t x;
  int32_t y;
  int32_t clipX;
  int32_t clipY;
  int32_t clipHeight;
  int32_t clipWidth;
  BgrValue* value;
  int16_t horizontalAlign;
  int16_t verticalAlign;
  POINT* clipPolygon = nullptr;
  int32_t clipCount = 0;
};

class BgrText3D : public BgrPrimitive {
 public:
  // A text of `value` at the projection of `anchor` moved by the offsets,
  // clipped to a box of boxWidth x boxHeight whose top-left is the projection
  // of (x, y, anchor's z) moved by the offsets.
  BgrText3D(PoolHeap* heap, uint32_t ownerTag, BgrShape* element, ShChainLink** list, const BgrPoint3D& anchor,
            int32_t x, int32_t y, int32_t boxHeight, int32_t boxWidth, int32_t offsetX, int32_t offsetY,
            BgrValue* value, int16_t horizontalAlign, int16_t verticalAlign, BgrAttributes* set, int16_t hidden,
            int32_t depthKey);
  // Releases the anchor and frees the clip polygon.
  ~BgrText3D() override;

  int16_t prepare(BgrProjection* view) override;
  int16_t draw(HDC reference, HDC target, BgrDcState* state) override;
  int16_t type() override;
  int16_t is3D() override;
  int16_t computeBounds() override;
  int16_t hitTest(int32_t x, int32_t y) override;

  BgrVertex* anchor;
  int32_t x;
  int32_t y;
  int32_t boxHeight;
  int32_t boxWidth;
  int32_t offsetX;
  int32_t offsetY;
  BgrValue* value;
  int16_t horizontalAlign;
  int16_t verticalAlign;
  POINT* clipPolygon = nullptr;  // in world x and y, moved with the anchor
  int32_t clipCount = 0;
};

// Gives a text primitive (2D or 3D) a copy of `count` clip polygon points,
// replacing any it had (0 points: none); 0, or -1 for another primitive.
int16_t bgrTextSetClipPolygon(BgrPrimitive* text, const POINT* points, int32_t count);
