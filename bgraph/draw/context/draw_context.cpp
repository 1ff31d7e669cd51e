// The drawing context's life: construction with its view, reset and
// destruction.
#include "bgraph/draw/context/draw_context.h"

#include "bgraph/draw/attributes/gdi_cache.h"
#include "bgraph/draw/context/display_list.h"
#include "bgraph/draw/draw_objects.h"
#include "bgraph/draw/view3d/view_3d.h"

// Gives each context its own 3D view and tears it down through the same reset that empties the
// display list, which leaves the stage and the view unchanged.
BgrDrawContext::BgrDrawContext(PoolHeap* heap, uint32_t ownerTag, BgrGraphItem* graph)
    : ShObject(heap, ownerTag), graph(graph) {
  view = bgrAllocLike<BgrView3D>(this, this);
}

BgrDrawContext::~BgrDrawContext() {
  bgrResetDrawContext(this);
  bgrFreeContextGdi(this);
  bgrDeleteObject(view);
}

int16_t bgrResetDrawContext(BgrDrawContext* context) {
  // Links go first: each one's destructor writes to its primitive's drawLinks, so the primitives
  // must still exist.
  bgrClearDrawLists(context);
  while (context->elementList) bgrDeleteObject(context->elementList);
  while (context->primitiveList) bgrDeleteObject(context->primitiveList);
  while (context->vertexList) bgrDeleteObject(context->vertexList);
  return 0;
}
