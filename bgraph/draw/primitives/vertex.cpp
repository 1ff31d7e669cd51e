// Vertices and edges of 3D primitives.
#include "bgraph/draw/primitives/vertex.h"

#include <utility>

#include "bgraph/draw/draw_objects.h"
#include "bgraph/draw/view3d/view_3d.h"

BgrVertex::BgrVertex(PoolHeap* heap, uint32_t ownerTag, ShChainLink** list, const BgrPoint3D& point)
    : ShChainLink(heap, ownerTag, list, false), world(point), projected(point) {}

BgrEdge::BgrEdge(PoolHeap* heap, uint32_t ownerTag, BgrVertex* first, BgrVertex* second, bool addReferences)
    : ShObject(heap, ownerTag), vertices(heap, ownerTag, 2), holdsReferences(addReferences) {
  shPtrArrayInsert(first, 0, &vertices);
  shPtrArrayInsert(second, 0, &vertices);
  // Without references the edge does not keep its vertices alive; whoever made it has to.
  if (!addReferences) return;
  bgrHoldVertex(first);
  bgrHoldVertex(second);
}

BgrEdge::~BgrEdge() {
  if (!holdsReferences) return;
  // bgrEdgeVertex counts from 1, so the loop does too. The array is still intact, as members are
  // destroyed after this body.
  for (int32_t i = 1; i <= vertices.count; ++i) bgrReleaseVertex(bgrEdgeVertex(this, i));
}

BgrVertex* bgrNewVertex(ShChainLink** list, const BgrPoint3D& point, const ShObject* like) {
  return bgrAllocLike<BgrVertex>(like, list, point);
}

BgrVertex* bgrHoldVertex(BgrVertex* vertex) {
  if (vertex) ++vertex->useCount;
  return vertex;
}

void bgrReleaseVertex(BgrVertex* vertex) {
  // A vertex that was never held is deleted by its first release as well, since its count goes
  // from 0 to -1.
  if (vertex && --vertex->useCount <= 0) bgrDeleteObject(vertex);
}

BgrEdge* bgrNewEdge(BgrVertex* first, BgrVertex* second, bool addReferences) {
  return bgrAllocLike<BgrEdge>(first, first, second, addReferences);
}

BgrVertex* bgrEdgeVertex(const BgrEdge* edge, int32_t i) {
  return static_cast<BgrVertex*>(bgrArrayAt(i, &edge->vertices));
}

int16_t bgrReverseEdges(ShPtrArray* edges) {
  // Swaps inwards from both ends: A, B, C becomes C, B, A. An empty array starts with j at -1 and
  // is left alone. Each edge keeps its own vertex order.
  for (int32_t i = 0, j = edges->count - 1; i < j; ++i, --j) std::swap(edges->slots[i], edges->slots[j]);
  return 0;
}

void bgrProjectVertex(BgrVertex* vertex, BgrProjection* view) {
  if (!vertex) return;
  // Starting from the world point each time keeps repeated projections from piling up.
  vertex->projected = vertex->world;
  if (view) view->project(&vertex->projected);
}
