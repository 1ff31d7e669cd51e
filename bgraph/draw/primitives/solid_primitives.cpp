// Drawing, bounding and hit-testing the 3D primitives and leader lines.
#include "bgraph/draw/primitives/solid_primitives.h"

#include "bgraph/draw/context/draw_context.h"
#include "bgraph/draw/draw_objects.h"

namespace {

// Bounds of projected points with the plane of the outline through them in
// order (not closed again): a = 1/2 sum (y' - y)(z + z'),
// b = 1/2 sum (x - x')(z + z'), c = 1/2 sum (y + y')(x' - x).
void boundOutline(const std::vector<const BgrPoint3D*>& points, BgrBounds* bounds) {
  // Resetting before the empty check leaves an empty outline with unset bounds and not those of an
  // earlier call.
  bgrBoundsReset(bounds);
  if (points.empty()) return;
  int64_t a = 0, b = 0, c = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const BgrPoint3D& p = *points[i];
    bgrBoundsAddPoint(p, bounds);
    // The last point is added to the extent but starts no edge. A caller that wants a closed
    // outline repeats the first point at the end, as bgrFaceOutline does.
    if (i + 1 == points.size()) break;
    const BgrPoint3D& q = *points[i + 1];
    a += static_cast<int64_t>(q.y - p.y) * (p.z + q.z);
    b += static_cast<int64_t>(p.x - q.x) * (p.z + q.z);
    // The closed square (0, 0), (10, 0), (10, 10), (0, 10), (0, 0) at z 0 sums to -200, so c is
    // -100: outlines turning clockwise on the screen get a negative c. The casts make the products
    // 64 bits wide.
    c += static_cast<int64_t>(p.y + q.y) * (q.x - p.x);
  }
  const BgrPoint3D& first = *points.front();
  bgrBoundsSetPlane(a / 2, b / 2, c / 2, first.x, first.y, first.z, bounds);
}

std::vector<POINT> flatten(const std::vector<BgrVertex*>& vertices) {
  std::vector<POINT> points;
  points.reserve(vertices.size());
  for (const BgrVertex* vertex : vertices) points.push_back({vertex->projected.x, vertex->projected.y});
  return points;
}

// Positions run from 1 to count, as the loops over these arrays show.
BgrEdge* edgeAt(const ShPtrArray* edges, int32_t i) { return static_cast<BgrEdge*>(bgrArrayAt(i, edges)); }

// Projects every vertex of every edge of the array.
void projectEdges(const ShPtrArray* edges, BgrProjection* view) {
  // A missing array or a null edge is passed over, so a face or solid whose array could not be
  // allocated projects nothing.
  for (int32_t i = 1; edges && i <= edges->count; ++i) {
    BgrEdge* edge = edgeAt(edges, i);
    for (int32_t j = 1; edge && j <= edge->vertices.count; ++j) bgrProjectVertex(bgrEdgeVertex(edge, j), view);
  }
}

}  // namespace

BgrVertexOutline3D::BgrVertexOutline3D(PoolHeap* heap, uint32_t ownerTag, BgrShape* element, ShChainLink** list,
                                       const BgrPoint3D* points, int32_t count, int16_t selector, BgrAttributes* set,
                                       int16_t hidden, int32_t depthKey)
    : BgrPrimitive(heap, ownerTag, element, list, selector, set, hidden, depthKey) {
  BgrDrawContext* context = bgrPrimitiveContext(this);
  // The vertices are created in the context's vertex list. Without a context, points or a positive
  // count the outline stays empty.
  if (!context || !points || count < 1) return;
  vertices = static_cast<BgrVertex**>(shPoolAlloc(heap, sizeof(BgrVertex*) * count, ownerTag));
  if (!vertices) return;
  for (int32_t i = 0; i < count; ++i) {
    BgrVertex* vertex = bgrHoldVertex(bgrNewVertex(&context->vertexList, points[i], this));
    if (!vertex) break;
    // The member counts only vertices really held, while the bare name is the requested number. If
    // one cannot be made, the outline keeps those before it and the destructor releases exactly
    // these.
    vertices[this->count++] = vertex;
  }
}

BgrVertexOutline3D::~BgrVertexOutline3D() {
  // Gives back the hold taken on each vertex in the constructor, then frees the pointer array,
  // which must last until the loop is done.
  for (int32_t i = 0; i < count; ++i) bgrReleaseVertex(vertices[i]);
  shPoolFree(heap, vertices);
}

int16_t BgrVertexOutline3D::prepare(BgrProjection* view) {
  // Drawing, bounds and hit tests all read the projected points, so this has to run first after a
  // change of view.
  for (int32_t i = 0; i < count; ++i) bgrProjectVertex(vertices[i], view);
  return 0;
}

int16_t BgrVertexOutline3D::is3D() { return 1; }

std::vector<POINT> BgrVertexOutline3D::projectedPoints() const {
  return flatten(std::vector<BgrVertex*>(vertices, vertices + count));
}

int16_t BgrVertexOutline3D::computeBounds() {
  std::vector<const BgrPoint3D*> points;
  // Points go in as stored. A closing edge enters the plane only when the last point repeats the
  // first.
  for (int32_t i = 0; i < count; ++i) points.push_back(&vertices[i]->projected);
  boundOutline(points, &bounds);
  return 0;
}

int16_t BgrVertexOutline3D::hitTest(int32_t x, int32_t y) {
  std::vector<POINT> points = projectedPoints();
  // Two points enclose no area, so they are tested as a line. This comes before the box check,
  // which has no margin and would reject clicks just beside a level or upright line.
  if (count == 2) return bgrNearSegment({x, y}, points[0], points[1]);
  if (!bgrBoundsContains(bounds, x, y)) return 0;
  return bgrPointInPolygon(points.data(), count, x, y) ? 1 : 0;
}

BgrPolyline3D::BgrPolyline3D(PoolHeap* heap, uint32_t ownerTag, BgrShape* element, ShChainLink** list,
                             const BgrPoint3D* points, int32_t count, uint16_t penStyle, int16_t selector,
                             BgrAttributes* set, int16_t hidden, int32_t depthKey)
    : BgrVertexOutline3D(heap, ownerTag, element, list, points, count, selector, set, hidden, depthKey),
      penStyle(penStyle) {}

int16_t BgrPolyline3D::draw(HDC reference, HDC target, BgrDcState* state) {
  if (hidden) return 0;
  std::vector<POINT> points = projectedPoints();
  bgrStrokePolyline(reference, target, state, points.data(), count, selector, penStyle, attributes, element);
  return 0;
}

int16_t BgrPolyline3D::type() { return BGR_PRIMITIVE_POLYLINE; }

int16_t BgrPolyline3D::hitTest(int32_t x, int32_t y) {
  std::vector<POINT> points = projectedPoints();
  // Replaces the inherited interior test: an open line of three or more points is hit along its
  // segments, not in the area they span.
  return bgrNearPolyline({x, y}, points.data(), count);
}

int16_t BgrPolygon3D::draw(HDC reference, HDC target, BgrDcState* state) {
  if (hidden) return 0;
  std::vector<POINT> points = projectedPoints();
  bgrFillPolygon(reference, target, state, points.data(), count, selector, attributes, element);
  return 0;
}

int16_t BgrPolygon3D::type() { return BGR_PRIMITIVE_POLYGON; }

BgrFace::BgrFace(PoolHeap* heap, uint32_t ownerTag, BgrShape* element, ShChainLink** list, int32_t growthStep,
                 int16_t selector, BgrAttributes* set, int16_t hidden, int32_t depthKey)
    : BgrPrimitive(heap, ownerTag, element, list, selector, set, hidden, depthKey),
      edges(bgrAllocLike<ShPtrArray>(this, growthStep)) {}

// Deletes the array of edges; the edge objects are deleted one by one by the solid that lists
// them.
BgrFace::~BgrFace() { bgrDeleteObject(edges); }

int16_t BgrFace::prepare(BgrProjection* view) {
  projectEdges(edges, view);
  return 0;
}

int16_t BgrFace::draw(HDC reference, HDC target, BgrDcState* state) {
  // A positive c means the projected outline turns counterclockwise on the screen, so the face
  // looks away and is left out. An edge-on face with c = 0 is still drawn. The sign is only
  // current once computeBounds has run on the projected points.
  if (hidden || bounds.plane[2] > 0) return 0;
  std::vector<POINT> points = flatten(bgrFaceOutline(this));
  bgrFillPolygon(reference, target, state, points.data(), static_cast<int32_t>(points.size()), selector, attributes,
                 element);
  return 0;
}

int16_t BgrFace::type() { return BGR_PRIMITIVE_FACE; }

int16_t BgrFace::is3D() { return 1; }

int16_t BgrFace::computeBounds() {
  std::vector<const BgrPoint3D*> outline;
  for (const BgrVertex* vertex : bgrFaceOutline(this)) outline.push_back(&vertex->projected);
  boundOutline(outline, &bounds);
  // Saved because the reset below sets the plane back to -1.
  int64_t a = bounds.plane[0], b = bounds.plane[1], c = bounds.plane[2];
  // The plane stays that of the outline; the extent takes in every vertex.
  bgrBoundsReset(&bounds);
  for (int32_t i = 1; edges && i <= edges->count; ++i) {
    BgrEdge* edge = edgeAt(edges, i);
    for (int32_t j = 1; edge && j <= edge->vertices.count; ++j) {
      // The outline repeats its first point, which would weigh twice in the sums. Four edges of
      // two vertices add 8 points here, each corner twice, so the mean stays balanced.
      bgrBoundsAddPoint(bgrEdgeVertex(edge, j)->projected, &bounds);
    }
  }
  // Setting the plane again also restores inverseNormal, which the reset cleared. With no outline
  // the plane stays at -1.
  if (!outline.empty()) bgrBoundsSetPlane(a, b, c, outline[0]->x, outline[0]->y, outline[0]->z, &bounds);
  return 0;
}

int16_t BgrFace::hitTest(int32_t x, int32_t y) {
  if (!bgrBoundsContains(bounds, x, y)) return 0;
  std::vector<POINT> points = flatten(bgrFaceOutline(this));
  return bgrPointInPolygon(points.data(), static_cast<int32_t>(points.size()), x, y) ? 1 : 0;
}

int16_t bgrFaceAddEdge(BgrEdge* edge, BgrFace* face) {
  // The array is null when its allocation failed; the caller learns of this, or of a failed
  // insert, by -1.
  if (!face->edges) return -1;
  return shPtrArrayInsert(edge, 0, face->edges) ? 0 : -1;
}

// Chains the edges into one closed run of vertices, whichever way each edge is stored. For edges
// A-B, C-B, C-D and D-A the second is walked backward, giving A, B, C, D and then A again. The
// edges must already be in order around the face, since each is only compared with the one after
// it.
std::vector<BgrVertex*> bgrFaceOutline(const BgrFace* face) {
  std::vector<BgrVertex*> outline;
  int32_t count = face->edges ? face->edges->count : 0;
  for (int32_t i = 1; i <= count; ++i) {
    BgrEdge* edge = edgeAt(face->edges, i);
    // The edge after the last is the first, so the last edge finds its direction too.
    BgrEdge* next = edgeAt(face->edges, i == count ? 1 : i + 1);
    int32_t size = edge ? edge->vertices.count : 0;
    // An edge that is missing or empty, or is followed by such a one, adds nothing to the outline.
    if (size < 1 || !next || next->vertices.count < 1) continue;
    const BgrPoint3D& first = bgrEdgeVertex(edge, 1)->world;
    // An edge runs backward when its first vertex is the one it shares with the next edge. World
    // points are compared, because different corners may project onto the same pixel.
    bool backward = first == bgrEdgeVertex(next, 1)->world || first == bgrEdgeVertex(next, next->vertices.count)->world;
    // The vertex shared with the next edge is left for that edge to add, so corners are not
    // doubled. For a backward edge of 2, j = 1 picks vertex 2.
    for (int32_t j = 1; j < size; ++j) outline.push_back(bgrEdgeVertex(edge, backward ? size - j + 1 : j));
  }
  if (!outline.empty()) outline.push_back(outline.front());
  return outline;
}

BgrSolid::BgrSolid(PoolHeap* heap, uint32_t ownerTag, BgrShape* element, ShChainLink** list, int16_t selector,
                   BgrAttributes* set, int16_t hidden, int32_t depthKey)
    : BgrPrimitive(heap, ownerTag, element, list, selector, set, hidden, depthKey),
      faces(bgrAllocLike<ShPtrArray>(this, 6)),
      edges(bgrAllocLike<ShPtrArray>(this, 12)) {}

BgrSolid::~BgrSolid() {
  // The solid owns its edges: they are deleted while the array can still be read. Its faces are
  // not deleted one by one here.
  for (int32_t i = 1; edges && i <= edges->count; ++i) bgrDeleteObject(edgeAt(edges, i));
  bgrDeleteObject(edges);
  bgrDeleteObject(faces);
}

int16_t BgrSolid::prepare(BgrProjection* view) {
  projectEdges(edges, view);
  return 0;
}

// The solid has no picture of its own and is never hit; its faces are primitives that draw
// themselves and answer hit tests.
int16_t BgrSolid::draw(HDC, HDC, BgrDcState*) { return 0; }

int16_t BgrSolid::type() { return BGR_PRIMITIVE_SOLID; }

int16_t BgrSolid::is3D() { return 1; }

int16_t BgrSolid::computeBounds() {
  bgrBoundsReset(&bounds);
  for (int32_t i = 1; faces && i <= faces->count; ++i) {
    auto* face = static_cast<BgrFace*>(bgrArrayAt(i, faces));
    // Each face is bounded afresh before merging, so the edges must have been projected by then.
    // The solid's own plane stays at its reset value.
    face->computeBounds();
    bgrBoundsMerge(face->bounds, &bounds);
  }
  return 0;
}

int16_t BgrSolid::hitTest(int32_t, int32_t) { return 0; }

int16_t bgrSolidAddFace(BgrFace* face, BgrSolid* solid) {
  if (!solid->faces || !shPtrArrayInsert(face, 0, solid->faces)) return -1;
  // Faces are kept twice, in the array and in this chain, which is extended only after the insert
  // succeeded. nextFace is a single link, so a face can belong to one solid only.
  BgrFace** slot = &solid->firstFace;
  while (*slot) slot = &(*slot)->nextFace;
  *slot = face;
  return 0;
}

int16_t bgrSolidAddEdge(BgrEdge* edge, BgrSolid* solid) {
  if (!solid->edges) return -1;
  return shPtrArrayInsert(edge, 0, solid->edges) ? 0 : -1;
}

// The pen word carries two values: the high 16 bits are the selector and the low 16 the pen style,
// so 0x00010002 means selector 1 with style 2.
BgrLeaderLine::BgrLeaderLine(PoolHeap* heap, uint32_t ownerTag, BgrShape* element, ShChainLink** list, POINT start,
                             const BgrPoint3D& end, uint32_t pen, BgrAttributes* set, int16_t hidden,
                             int32_t depthKey)
    : BgrPrimitive2D(heap, ownerTag, element, list, static_cast<int16_t>(pen >> 16), set, hidden, depthKey),
      start(start),
      penStyle(static_cast<uint16_t>(pen & 0xFFFF)) {
  BgrDrawContext* context = bgrPrimitiveContext(this);
  // The parameter hides the member of the same name, hence this->end. Without a context it is
  // null, and drawing and hit testing then do nothing.
  this->end = context ? bgrHoldVertex(bgrNewVertex(&context->vertexList, end, this)) : nullptr;
}

BgrLeaderLine::~BgrLeaderLine() { bgrReleaseVertex(end); }

int16_t BgrLeaderLine::draw(HDC reference, HDC target, BgrDcState* state) {
  if (hidden || !end) return 0;
  // The start is fixed in graph pixels while the end follows the 3D view. The inherited prepare
  // projects nothing, so the end vertex must have been projected elsewhere before this.
  const POINT points[2] = {start, {end->projected.x, end->projected.y}};
  bgrStrokePolyline(reference, target, state, points, 2, selector, penStyle, attributes, element);
  return 0;
}

int16_t BgrLeaderLine::type() { return BGR_PRIMITIVE_LEADER; }

int16_t BgrLeaderLine::computeBounds() {
  bgrBoundsReset(&bounds);
  bgrBoundsAdd2D(start, &bounds);
  // Without an end vertex the box shrinks to the start point. No plane is set in either case, so
  // it keeps its reset values.
  if (end) bgrBoundsAdd2D({end->projected.x, end->projected.y}, &bounds);
  return 0;
}

int16_t BgrLeaderLine::hitTest(int32_t x, int32_t y) {
  if (!end) return 0;
  return bgrNearSegment({x, y}, start, {end->projected.x, end->projected.y});
}
