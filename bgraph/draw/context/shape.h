// BgrShape, the base of every graph element: an object in the drawing
// context's element list and in its part's element chain, carrying its hit
// codes, hidden flag, depth key and the primitives it built. Elements draw
// nothing themselves; building makes primitives, which the context orders
// and draws.
#pragma once

#include <cstdint>

#include "runtime/objects/sh_chain_link.h"

class BgrPart;
class BgrPrimitive;

// A selection or object code that stands for the owning part's kind.
constexpr int16_t BGR_CODE_PART_KIND = 51;

class BgrShape : public ShChainLink {
 public:
  // A shape of `part` without primitives, appended to `elementList` (the
  // context's element list) and to the part's chain. `code` holds the
  // selection code in its high word and the object code in its low word.
  BgrShape(PoolHeap* heap, uint32_t ownerTag, BgrPart* part, ShChainLink** elementList, uint32_t code,
           int16_t hidden, int32_t depthKey);
  // Deletes its primitives and leaves the part's chain and the element list.
  ~BgrShape() override;

  // Deletes the old primitives and builds new ones; with `drawNow` set they
  // are drawn at once (bgrDrawElementPrimitives). Returns 0 or a negative
  // code of the kind.
  virtual int16_t build(int16_t drawNow) = 0;
  // Draws without the display list; only some kinds do. Returns 0.
  virtual int16_t drawDirectly();

  BgrShape* nextInPart = nullptr;
  int16_t selectionCode;
  int16_t objectCode;
  BgrPrimitive* primitives = nullptr;  // chained through BgrPrimitive::nextInElement
  BgrPart* part;
  int16_t hidden;
  int32_t depthKey;
  ShChainLink** lastSlot = nullptr;  // where its context remembers the element list's end
};

// The selection (object) code, 51 replaced by the part's kind.
int16_t bgrShapeSelCode(BgrShape* shape);
int16_t bgrShapeObjCode(BgrShape* shape);

// Appends the element to the part's chain: 0, or 1 when it is there already.
int16_t bgrAddToPart(BgrShape* element, BgrPart* part);

// Takes the element out of the part's chain: 0, or 1 when it was not there.
int16_t bgrRemoveFromPart(BgrShape* element, BgrPart* part);

// Deletes every primitive the element built; 0.
int16_t bgrFreeElementPrimitives(BgrShape* element);

// Draws the element's primitives at once into the context's device
// contexts, each first projected through the context's 3D view, bounded and
// then put at its place in the draw lists (bgrListPrimitive), so that it is
// also hit-tested; a back face is neither listed nor drawn. 0.
int16_t bgrDrawElementPrimitives(BgrShape* element);
