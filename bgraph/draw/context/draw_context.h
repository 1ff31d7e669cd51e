// BgrDrawContext: one per graph. It holds the device contexts a rendering
// measures with and draws into, the graph's 3D view, the shared pen and
// brush records, and the display list: the elements of the current
// rendering, the primitives they built, their vertices, and the two draw
// lists (2D and 3D primitives) in the order they are drawn.
#pragma once

#include <cstdint>
#include <functional>
#include <map>

#include "platform/win_types.h"
#include "runtime/objects/sh_chain_link.h"

class BgrGraphItem;
class BgrView3D;

// Stages of the display list's stage machine.
constexpr int16_t BGR_STAGE_DONE = 0;
constexpr int16_t BGR_STAGE_DRAW = 1;
constexpr int16_t BGR_STAGE_ORDER = 2;
constexpr int16_t BGR_STAGE_BUILD = 3;
constexpr int16_t BGR_STAGE_RESET = 4;
constexpr int16_t BGR_STAGE_KEEP = 5;  // bgrRunDrawStages: go on from the current stage

// A position index beside a draw list, so that insertion need not walk the
// whole chain: the first link of each depth key, keys descending, valid
// while the list's links stand in descending key order (keyless links as
// key -99999 in the flat list; none at all in the depth list).
struct BgrDrawIndex {
  std::map<int32_t, ShChainLink*, std::greater<int32_t>> firstOfKey;
  bool valid = true;
  ShChainLink* last = nullptr;  // bgrChainAppend's end of the list
};

class BgrDrawContext : public ShObject {
 public:
  // A context with empty lists at stage 4 and a new 3D view of `graph`.
  BgrDrawContext(PoolHeap* heap, uint32_t ownerTag, BgrGraphItem* graph);
  // Resets the display list, deletes every pen and brush record and the view.
  ~BgrDrawContext() override;

  BgrGraphItem* graph;
  HDC reference = 0;  // measuring and compatible objects; tested for monochrome
  HDC target = 0;     // what primitives draw into
  BgrView3D* view = nullptr;
  ShChainLink* penCache = nullptr;    // BgrPenRecord
  ShChainLink* brushCache = nullptr;  // BgrBrushRecord
  ShChainLink* vertexList = nullptr;  // BgrVertex
  ShChainLink* bitmapCache = nullptr;  // named marker bitmaps
  ShChainLink* elementList = nullptr;  // BgrShape, in creation order
  ShChainLink* primitiveList = nullptr;  // BgrPrimitive, in creation order
  ShChainLink* elementLast = nullptr;    // bgrChainAppend's ends of those two lists
  ShChainLink* primitiveLast = nullptr;
  ShChainLink* flatList = nullptr;   // BgrDrawLink to 2D primitives, in drawing order
  ShChainLink* depthList = nullptr;  // BgrDrawLink to 3D primitives, in drawing order
  BgrDrawIndex flatIndex;
  BgrDrawIndex depthIndex;
  int16_t stage = BGR_STAGE_RESET;
};

// Deletes the draw lists' links, every element (with its primitives), any
// primitive left and every vertex; 0.
int16_t bgrResetDrawContext(BgrDrawContext* context);
