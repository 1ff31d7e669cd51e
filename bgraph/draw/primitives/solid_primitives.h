// The 3D primitives, whose corners are vertices projected by the graph's 3D
// view: polylines and polygons over vertices, faces joined from edges, solids
// (whole meshes of faces) and the 2D leader line that ends at a projected
// point.
#pragma once

#include <cstdint>
#include <vector>

#include "bgraph/draw/primitives/primitive.h"
#include "bgraph/draw/primitives/vertex.h"

class BgrVertexOutline3D : public BgrPrimitive {
 public:
  // An outline over one new vertex (held) per point of `points`, made in the
  // element's context's vertex list.
  BgrVertexOutline3D(PoolHeap* heap, uint32_t ownerTag, BgrShape* element, ShChainLink** list,
                     const BgrPoint3D* points, int32_t count, int16_t selector, BgrAttributes* set, int16_t hidden,
                     int32_t depthKey);
  // Releases the vertices.
  ~BgrVertexOutline3D() override;

  int16_t prepare(BgrProjection* view) override;
  int16_t is3D() override;
  // The projected points, and the plane of the open outline's normal at the
  // first of them.
  int16_t computeBounds() override;
  // Two points: near the projected segment; more: inside the box and the
  // projected outline's region.
  int16_t hitTest(int32_t x, int32_t y) override;

  // The projected x and y of the vertices.
  std::vector<POINT> projectedPoints() const;

  int32_t count = 0;
  BgrVertex** vertices = nullptr;
};

class BgrPolyline3D : public BgrVertexOutline3D {
 public:
  BgrPolyline3D(PoolHeap* heap, uint32_t ownerTag, BgrShape* element, ShChainLink** list, const BgrPoint3D* points,
                int32_t count, uint16_t penStyle, int16_t selector, BgrAttributes* set, int16_t hidden,
                int32_t depthKey);

  int16_t draw(HDC reference, HDC target, BgrDcState* state) override;
  int16_t type() override;
  // Near one of its projected segments.
  int16_t hitTest(int32_t x, int32_t y) override;

  uint16_t penStyle;
};

class BgrPolygon3D : public BgrVertexOutline3D {
 public:
  using BgrVertexOutline3D::BgrVertexOutline3D;

  int16_t draw(HDC reference, HDC target, BgrDcState* state) override;
  int16_t type() override;
};

class BgrFace : public BgrPrimitive {
 public:
  // A face without edges; its edge array grows `growthStep` at a time.
  BgrFace(PoolHeap* heap, uint32_t ownerTag, BgrShape* element, ShChainLink** list, int32_t growthStep,
          int16_t selector, BgrAttributes* set, int16_t hidden, int32_t depthKey);
  // Deletes the edge array, not the edges.
  ~BgrFace() override;

  int16_t prepare(BgrProjection* view) override;
  // Fills the joined outline unless the face turns away from the viewer.
  int16_t draw(HDC reference, HDC target, BgrDcState* state) override;
  int16_t type() override;
  int16_t is3D() override;
  // Every projected vertex of every edge, and the plane of the closed joined
  // outline (its third component positive for a face turned away).
  int16_t computeBounds() override;
  int16_t hitTest(int32_t x, int32_t y) override;

  ShPtrArray* edges;  // BgrEdge pointers, in order around the face
  BgrFace* nextFace = nullptr;  // the next face of its solid
};

class BgrSolid : public BgrPrimitive {
 public:
  BgrSolid(PoolHeap* heap, uint32_t ownerTag, BgrShape* element, ShChainLink** list, int16_t selector,
           BgrAttributes* set, int16_t hidden, int32_t depthKey);
  // Deletes every edge and both arrays; the faces are the element's own
  // primitives and go with it.
  ~BgrSolid() override;

  int16_t prepare(BgrProjection* view) override;
  int16_t draw(HDC reference, HDC target, BgrDcState* state) override;
  int16_t type() override;
  int16_t is3D() override;
  // The merged bounds of its faces (each bounded first).
  int16_t computeBounds() override;
  int16_t hitTest(int32_t x, int32_t y) override;

  ShPtrArray* faces;  // BgrFace pointers
  ShPtrArray* edges;  // BgrEdge pointers, owned
  BgrFace* firstFace = nullptr;
};

class BgrLeaderLine : public BgrPrimitive2D {
 public:
  // A line from `start` (graph pixels) to the projection of `end`; `pen`
  // holds the selector in its high word and the pen style word in its low
  // word.
  BgrLeaderLine(PoolHeap* heap, uint32_t ownerTag, BgrShape* element, ShChainLink** list, POINT start,
                const BgrPoint3D& end, uint32_t pen, BgrAttributes* set, int16_t hidden, int32_t depthKey);
  // Releases the end vertex.
  ~BgrLeaderLine() override;

  int16_t draw(HDC reference, HDC target, BgrDcState* state) override;
  int16_t type() override;
  int16_t computeBounds() override;
  int16_t hitTest(int32_t x, int32_t y) override;

  POINT start;
  BgrVertex* end;
  uint16_t penStyle;
};

// Appends an edge to the face; 0, or -1 when the array cannot grow.
int16_t bgrFaceAddEdge(BgrEdge* edge, BgrFace* face);

// The face's closed outline joined from its edges: each edge gives all its
// vertices but one, forward, or backward when its first vertex lies where
// the next edge (after the last: the first) begins or ends; the first vertex
// is repeated at the end.
std::vector<BgrVertex*> bgrFaceOutline(const BgrFace* face);

// Adds a face (chained after the solid's last face) or an edge (owned from
// now on) to the solid; 0, or -1 when the array cannot grow.
int16_t bgrSolidAddFace(BgrFace* face, BgrSolid* solid);
int16_t bgrSolidAddEdge(BgrEdge* edge, BgrSolid* solid);
