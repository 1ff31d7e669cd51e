// The 3D corners of graph primitives: points in the 3D view's model space,
// vertices (a world point and its projection, counted by the primitives that
// use them and listed in the drawing context) and edges of two vertices.
#pragma once

#include <cstdint>

#include "runtime/objects/sh_chain_link.h"
#include "runtime/objects/sh_ptr_array.h"

class BgrProjection;

// x to the right, y downwards, z into the depth (pixels of the laid-out
// graph); after projection x and y are graph pixels and z the rotated depth.
struct BgrPoint3D {
  int32_t x = 0;
  int32_t y = 0;
  int32_t z = 0;
};

inline bool operator==(const BgrPoint3D& a, const BgrPoint3D& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

class BgrVertex : public ShChainLink {
 public:
  // A vertex at `point` (projected point the same) in `list`, used by none.
  BgrVertex(PoolHeap* heap, uint32_t ownerTag, ShChainLink** list, const BgrPoint3D& point);

  BgrPoint3D world;
  BgrPoint3D projected;
  int32_t useCount = 0;
};

// An edge: exactly two vertices, in order.
class BgrEdge : public ShObject {
 public:
  BgrEdge(PoolHeap* heap, uint32_t ownerTag, BgrVertex* first, BgrVertex* second, bool addReferences);
  // Gives back the references it took.
  ~BgrEdge() override;

  ShPtrArray vertices;  // BgrVertex pointers, growth step 2
  bool holdsReferences;
};

// A new vertex at `point` in `list` (the context's vertex list), in `like`'s
// heap and owner tag; null when no memory is left.
BgrVertex* bgrNewVertex(ShChainLink** list, const BgrPoint3D& point, const ShObject* like);

// Adds one use; returns the vertex.
BgrVertex* bgrHoldVertex(BgrVertex* vertex);

// One use fewer; the vertex is deleted (and leaves its list) at 0. Null is
// ignored.
void bgrReleaseVertex(BgrVertex* vertex);

// A new edge from `first` to `second`, holding a use of each when
// `addReferences` is set; null when no memory is left.
BgrEdge* bgrNewEdge(BgrVertex* first, BgrVertex* second, bool addReferences);

// Vertex i (from 1) of an edge; null out of range.
BgrVertex* bgrEdgeVertex(const BgrEdge* edge, int32_t i);

// Sets the projected point to the world point projected through `view` (the
// world point itself when there is no view). Null vertices are ignored.
void bgrProjectVertex(BgrVertex* vertex, BgrProjection* view);

// Reverses the order of the edges in the array; 0.
int16_t bgrReverseEdges(ShPtrArray* edges);
