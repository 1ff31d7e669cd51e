// Building, ordering, drawing and hit-testing the display list.
#include "bgraph/draw/context/display_list.h"

#include "bgraph/draw/attributes/selection.h"
#include "bgraph/draw/context/draw_context.h"
#include "bgraph/draw/context/part.h"
#include "bgraph/draw/context/shape.h"
#include "bgraph/draw/draw_objects.h"
#include "bgraph/draw/primitives/primitive.h"
#include "bgraph/draw/primitives/vertex.h"
#include "bgraph/draw/view3d/view_3d.h"

namespace {

BgrDrawIndex* indexOf(ShChainLink** list, BgrDrawContext* context) {
  return list == &context->flatList ? &context->flatIndex : &context->depthIndex;
}

// Links the primitive into `list` before `before` (null: at the end) and
// records the link as the first of its key when none of that key comes
// before it.
void linkBefore(BgrPrimitive* primitive, ShChainLink** list, ShChainLink* before, BgrDrawContext* context) {
  BgrDrawIndex* index = indexOf(list, context);
  auto* link = bgrAllocLike<BgrDrawLink>(context, primitive, index);
  if (!link) return;
  if (before) {
    bgrChainInsertBefore(list, before, link);
  } else {
    bgrChainAppend(list, &index->last, link);
  }
  primitive->drawLinks[list == &context->flatList ? 0 : 1] = link;
  if (!index->valid) return;
  auto [first, added] = index->firstOfKey.try_emplace(link->key, link);
  if (!added && first->second == before) first->second = link;
}

// An empty list starts a fresh index.
void restartIndexWhenEmpty(ShChainLink* list, BgrDrawIndex* index) {
  if (list) return;
  index->firstOfKey.clear();
  index->valid = true;
  index->last = nullptr;
}

BgrPrimitive* listed(ShChainLink* link) { return static_cast<BgrDrawLink*>(link)->primitive; }

// Whether P goes before Q in the depth list when their keys do not decide:
// by the greatest projected depth, then the least (graphs with axes), or by
// the least, then the greatest (pie graphs, where ties also go before).
bool deeperThan(const BgrBounds& p, const BgrBounds& q, bool withAxes) {
  if (withAxes) {
    return q.greatest[2] < p.greatest[2] || (q.greatest[2] == p.greatest[2] && q.least[2] < p.least[2]);
  }
  return q.least[2] < p.least[2] || (q.least[2] == p.least[2] && q.greatest[2] <= p.greatest[2]);
}

// Adds the primitives whose key is (or, with `keyless` false, is not) -99999
// to the draw lists, in primitive-list order.
void listPrimitives(BgrDrawContext* context, bool keyless) {
  for (ShChainLink* link = context->primitiveList; link; link = link->next) {
    auto* primitive = static_cast<BgrPrimitive*>(link);
    if ((primitive->depthKey == BGR_NO_DEPTH_KEY) != keyless) continue;
    bgrListPrimitive(primitive, context);
  }
}

void drawList(ShChainLink* list, BgrDrawContext* context, BgrDcState* state) {
  for (ShChainLink* link = list; link; link = link->next) {
    listed(link)->draw(context->reference, context->target, state);
  }
}

// The primitive hit first walking `list` from its tail; null when none.
BgrPrimitive* hitFromTop(ShChainLink* list, POINT point) {
  for (ShChainLink* link = bgrChainLast(list); link; link = link->previous) {
    BgrPrimitive* primitive = listed(link);
    if (primitive->hitTest(point.x, point.y)) return primitive;
  }
  return nullptr;
}

}  // namespace

BgrDrawLink::BgrDrawLink(PoolHeap* heap, uint32_t ownerTag, BgrPrimitive* primitive, BgrDrawIndex* index)
    : ShChainLink(heap, ownerTag, nullptr, true), primitive(primitive), index(index), key(primitive->depthKey) {}

BgrDrawLink::~BgrDrawLink() {
  bgrChainForget(&index->last, this);
  auto first = index->firstOfKey.find(key);
  if (first != index->firstOfKey.end() && first->second == this) {
    auto* following = static_cast<BgrDrawLink*>(next);
    if (following && following->key == key) {
      first->second = following;
    } else {
      index->firstOfKey.erase(first);
    }
  }
  for (BgrDrawLink*& own : primitive->drawLinks) {
    if (own == this) own = nullptr;
  }
}

int16_t bgrRunDrawStages(int16_t stage, BgrDrawContext* context) {
  if (stage != BGR_STAGE_KEEP) context->stage = stage;
  while (context->stage > 0) {
    switch (context->stage) {
      case BGR_STAGE_BUILD: bgrBuildElements(context); break;
      case BGR_STAGE_ORDER: bgrOrderPrimitives(context); break;
      case BGR_STAGE_DRAW: bgrDrawPrimitives(context); break;
      case BGR_STAGE_RESET: bgrResetDrawContext(context); return 1;
      default: return 0;
    }
  }
  return 0;
}

int16_t bgrBuildElements(BgrDrawContext* context) {
  for (ShChainLink* link = context->elementList; link; link = link->next) {
    static_cast<BgrShape*>(link)->build(0);
  }
  context->stage = BGR_STAGE_ORDER;
  return 0;
}

int16_t bgrOrderPrimitives(BgrDrawContext* context) {
  for (ShChainLink* link = context->vertexList; link; link = link->next) {
    bgrProjectVertex(static_cast<BgrVertex*>(link), context->view);
  }
  bgrClearDrawLists(context);
  listPrimitives(context, false);
  listPrimitives(context, true);
  context->stage = BGR_STAGE_DRAW;
  return 0;
}

int16_t bgrDrawPrimitives(BgrDrawContext* context) {
  BgrDcState state{};
  drawList(context->depthList, context, &state);
  drawList(context->flatList, context, &state);
  context->stage = BGR_STAGE_DONE;
  return 0;
}

int16_t bgrListPrimitive(BgrPrimitive* primitive, BgrDrawContext* context) {
  primitive->computeBounds();
  bool is3D = primitive->is3D() != 0;
  if (is3D && primitive->bounds.plane[2] > 0 && primitive->type() == BGR_PRIMITIVE_FACE) return 1;
  if (is3D) {
    bgrInsertDepth(primitive, context);
  } else {
    bgrInsertFlat(primitive, context);
  }
  return 0;
}

int16_t bgrInsertFlat(BgrPrimitive* primitive, BgrDrawContext* context) {
  BgrDrawIndex* index = &context->flatIndex;
  restartIndexWhenEmpty(context->flatList, index);
  const int32_t key = primitive->depthKey;
  ShChainLink* before = nullptr;
  if (key == BGR_NO_DEPTH_KEY) {
    // Appending keeps the keys descending unless a key below the keyless
    // one's stands last.
    if (!index->firstOfKey.empty() && index->firstOfKey.rbegin()->first < key) index->valid = false;
  } else if (index->valid) {
    auto smaller = index->firstOfKey.upper_bound(key);
    if (smaller != index->firstOfKey.end()) before = smaller->second;
  } else {
    for (ShChainLink* link = context->flatList; link && !before; link = link->next) {
      if (listed(link)->depthKey < key) before = link;
    }
  }
  linkBefore(primitive, &context->flatList, before, context);
  return 0;
}

int16_t bgrInsertDepth(BgrPrimitive* primitive, BgrDrawContext* context) {
  bool withAxes = context->graph ? context->graph->hasAxes2() != 0 : true;
  BgrDrawIndex* index = &context->depthIndex;
  restartIndexWhenEmpty(context->depthList, index);
  const int32_t key = primitive->depthKey;
  ShChainLink* start = context->depthList;
  if (key == BGR_NO_DEPTH_KEY) {
    // A keyless link is placed by depth alone, so the keys no longer tell
    // where a later primitive goes.
    index->valid = false;
  } else if (index->valid) {
    // Every link before the first of a key not above this one has a larger
    // key and stays in front of it.
    auto notAbove = index->firstOfKey.lower_bound(key);
    start = notAbove == index->firstOfKey.end() ? nullptr : notAbove->second;
  }
  ShChainLink* before = nullptr;
  for (ShChainLink* link = start; link && !before; link = link->next) {
    BgrPrimitive* other = listed(link);
    bool keysDecide = key != BGR_NO_DEPTH_KEY && other->depthKey != BGR_NO_DEPTH_KEY && key != other->depthKey;
    if (keysDecide) {
      if (other->depthKey < key) before = link;
    } else if (deeperThan(primitive->bounds, other->bounds, withAxes)) {
      before = link;
    }
  }
  linkBefore(primitive, &context->depthList, before, context);
  return 0;
}

int16_t bgrUnlinkPrimitive(BgrPrimitive* primitive, BgrDrawContext*) {
  for (BgrDrawLink* link : primitive->drawLinks) bgrDeleteObject(link);
  return 0;
}

int16_t bgrClearDrawLists(BgrDrawContext* context) {
  while (context->flatList) bgrDeleteObject(context->flatList);
  while (context->depthList) bgrDeleteObject(context->depthList);
  restartIndexWhenEmpty(context->flatList, &context->flatIndex);
  restartIndexWhenEmpty(context->depthList, &context->depthIndex);
  return 0;
}

int16_t bgrPrimitiveAtKeep(POINT point, BgrShape** element, BgrDrawContext* context) {
  BgrPrimitive* hit = hitFromTop(context->flatList, point);
  if (!hit) hit = hitFromTop(context->depthList, point);
  if (!hit) return -1;
  if (element) *element = hit->element;
  return 0;
}

int16_t bgrPrimitiveAt(POINT point, BgrShape** element, BgrDrawContext* context) {
  if (element) *element = nullptr;
  return bgrPrimitiveAtKeep(point, element, context);
}
