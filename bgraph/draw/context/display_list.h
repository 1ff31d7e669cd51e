// The display list of a drawing context: the stage machine that builds the
// elements' primitives, orders them by depth into the two draw lists and
// draws them (painter's algorithm), and the hit query that walks the same
// lists from the top down.
#pragma once

#include <cstdint>

#include "platform/win_types.h"
#include "runtime/objects/sh_chain_link.h"

class BgrDrawContext;
struct BgrDrawIndex;
class BgrPrimitive;
class BgrShape;


// A member of a draw list: refers to one primitive, which refers back to it.
class BgrDrawLink : public ShChainLink {
 public:
  BgrDrawLink(PoolHeap* heap, uint32_t ownerTag, BgrPrimitive* primitive, BgrDrawIndex* index);
  // Leaves its list and its index and tells the primitive.
  ~BgrDrawLink() override;

  BgrPrimitive* primitive;
  BgrDrawIndex* index;  // of the list the link stands in
  int32_t key;          // the primitive's depth key when it was listed
};

// Runs the stages from `stage` (5: the current one): 3 builds, 2 orders,
// 1 draws, each moving on to the next; 4 resets and returns 1; a rendering
// that ends at stage 0 returns 0.
int16_t bgrRunDrawStages(int16_t stage, BgrDrawContext* context);

// Builds every element, first created first, with draw-now 0; stage 2; 0.
int16_t bgrBuildElements(BgrDrawContext* context);

// Projects every vertex through the view, empties the draw lists and fills
// them again from the primitive list: keyed primitives first, then those
// without key; back faces are left out. Stage 1; 0.
int16_t bgrOrderPrimitives(BgrDrawContext* context);

// Draws the depth list, then the flat list, head to tail; stage 0; 0.
int16_t bgrDrawPrimitives(BgrDrawContext* context);

// Bounds the primitive (from its projected points) and links it into the
// depth list when it is 3D, else into the flat list; a back face (a face
// whose plane's third component is positive) is left out of both. 0, or 1
// for a back face.
int16_t bgrListPrimitive(BgrPrimitive* primitive, BgrDrawContext* context);

// Links the primitive into the flat list before the first primitive of a
// smaller key (keyless primitives go last, equal keys in insertion order); 0.
// A primitive for which no link can be made is left out of the list.
int16_t bgrInsertFlat(BgrPrimitive* primitive, BgrDrawContext* context);

// Links the primitive into the depth list: by key where both keys are set
// and differ (larger first), else by the projected depth of their bounds,
// with the pie family's own rule; 0.
int16_t bgrInsertDepth(BgrPrimitive* primitive, BgrDrawContext* context);

// Removes the primitive's links from both draw lists; 0.
int16_t bgrUnlinkPrimitive(BgrPrimitive* primitive, BgrDrawContext* context);

// Deletes every link of both draw lists; 0.
int16_t bgrClearDrawLists(BgrDrawContext* context);

// The element of the topmost primitive that the point hits (the flat list
// from its tail, then the depth list from its tail): 0 and *element set, or
// -1 when none is hit, which clears *element (bgrPrimitiveAtKeep leaves it).
int16_t bgrPrimitiveAt(POINT point, BgrShape** element, BgrDrawContext* context);
int16_t bgrPrimitiveAtKeep(POINT point, BgrShape** element, BgrDrawContext* context);
