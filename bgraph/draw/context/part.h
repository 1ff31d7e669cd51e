// BgrPart, the base of every graph part (the graph itself, title, legend,
// axes, series, data points, text parts): its drawing context, its attribute
// set (owned, or shared with its owner) and the chain of elements it put into
// the display list. BgrGraphItem adds the questions the drawing context and
// the 3D view ask of the graph.
#pragma once

#include <cstdint>

#include "runtime/objects/sh_object.h"

class BgrAttributes;
class BgrDrawContext;
class BgrShape;

class BgrPart : public ShObject {
 public:
  // A part without attribute set, context or elements.
  BgrPart(PoolHeap* heap, uint32_t ownerTag);
  // A part made for an owner: shares `shared` (may be null) and takes its
  // drawing context.
  BgrPart(PoolHeap* heap, uint32_t ownerTag, BgrAttributes* shared);
  // A copy of `source` without elements: a source owning its set gives the
  // copy a private copy of it, a sharing source gives it the same shared set.
  BgrPart(PoolHeap* heap, uint32_t ownerTag, const BgrPart& source);
  // A copy of `source` for a new owner whose set is `ownerSet`: a private copy
  // of the source's set for the owner set's context when the source owns its
  // set, else `ownerSet` shared.
  BgrPart(PoolHeap* heap, uint32_t ownerTag, const BgrPart& source, BgrAttributes* ownerSet);
  // Clears the part (bgrPartClear).
  ~BgrPart() override;

  // The part's kind code, which element codes 51 stand for.
  virtual int16_t partKind() = 0;

  BgrDrawContext* context = nullptr;
  BgrAttributes* attributes = nullptr;
  BgrShape* elements = nullptr;  // chained through BgrShape::nextInPart
  uint16_t ownsAttributes = 0;
  uint16_t constructed = 1;
};

// Deletes an owned set (a shared one is only forgotten) and every element of
// the part; 0.
int32_t bgrPartClear(BgrPart* part);

// Deletes every element of the part; 0.
int32_t bgrPartClearElements(BgrPart* part);

// The first element of the part whose selection code (51 read as the part's
// kind) is `code`; null when none.
BgrShape* bgrFindElement(int16_t code, BgrPart* part);

// The graph as the drawing context and the 3D view see it. Sizes and centres
// are pixels of the laid-out graph; angles are degrees; `hasAxes` and
// `hasAxes2` are 0 for the pie family.
class BgrGraphItem : public BgrPart {
 public:
  using BgrPart::BgrPart;

  virtual int32_t chartWidth() = 0;
  virtual int32_t chartHeight() = 0;
  virtual int32_t depthExtent() = 0;
  virtual int32_t plotCentreX() = 0;
  virtual int32_t plotCentreY() = 0;
  virtual int16_t elevation() = 0;
  virtual int16_t rotation() = 0;
  virtual int16_t perspective() = 0;
  virtual int16_t hasAxes() = 0;
  virtual int16_t hasAxes2() = 0;
};
