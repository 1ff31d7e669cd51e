// Building the 3D graph elements: the meshes of blocks, 3D wedges and
// prisms, and the 3D outlines, polygons and leader lines of the others.
#include "bgraph/render/elements/solid_elements.h"

#include <vector>

#include "bgraph/draw/attributes/attributes.h"
#include "bgraph/draw/context/draw_context.h"
#include "bgraph/draw/context/part.h"
#include "bgraph/draw/draw_objects.h"
#include "bgraph/draw/primitives/flat_primitives.h"
#include "bgraph/draw/primitives/solid_primitives.h"
#include "bgraph/render/elements/flat_elements.h"
#include "runtime/memory/pool_heap.h"

namespace {

// Builds one solid of an element: its vertices in the drawing context's
// vertex list, its edges (owned by the solid) and its faces (chained in
// creation order). Any allocation that fails marks the mesh incomplete.
// The builder holds every vertex it made until it is done, so that a
// vertex no edge took is deleted with it.
class MeshBuilder {
 public:
  // The solid is made with the element as owner and on the context's primitive list, using the
  // element's hidden flag. Construction cannot report failure by itself, so callers learn of it
  // from complete() at the end. A solid without its face or edge array counts as failed, because
  // every later step adds to one of them.
  MeshBuilder(BgrElement* element, BgrDrawContext* context, BgrAttributes* set, int32_t depthKey)
      : element_(element), context_(context), set_(set) {
    solid_ = bgrAllocLike<BgrSolid>(element, element, &context->primitiveList, BGR_SELECT_FORE, set,
                                    element->hidden, depthKey);
    complete_ = solid_ && solid_->faces && solid_->edges;
  }
  // Dropping the holds here is why the build methods keep the builder in an inner block: the
  // references are gone before bgrEndElementBuild runs. The solid is left alone, since it stays on
  // the primitive list.
  ~MeshBuilder() {
    for (BgrVertex* vertex : held_) bgrReleaseVertex(vertex);
  }

  // Makes a vertex on the context's vertex list and takes a reference at once, which the
  // destructor gives back. After an earlier failure it makes nothing and returns null. A null
  // vertex therefore implies that complete_ is false, so callers may pass the result on to edge()
  // without testing it.
  BgrVertex* vertex(const BgrPoint3D& point) {
    BgrVertex* made = complete_ ? bgrHoldVertex(bgrNewVertex(&context_->vertexList, point, element_)) : nullptr;
    if (made) held_.push_back(made);
    complete_ = complete_ && made;
    return made;
  }

  // Joins two vertices and hands the edge to the solid. The early return comes before the vertices
  // are used, so null ones from a failed vertex() never reach bgrNewEdge. The solid owns the edge
  // only once bgrSolidAddEdge has returned 0; until then it must be deleted here.
  BgrEdge* edge(BgrVertex* first, BgrVertex* second) {
    if (!complete_) return nullptr;
    BgrEdge* made = bgrNewEdge(first, second, true);
    if (made && bgrSolidAddEdge(made, solid_) == 0) return made;
    bgrDeleteObject(made);
    complete_ = false;
    return nullptr;
  }

  // A face of the edges in order around it, chained after the solid's
  // faces.
  BgrFace* face(int16_t selector, int32_t depthKey, const std::vector<BgrEdge*>& edges) {
    // The number of edges is passed as the growth step. If newFace fails, complete_ is already
    // false and the addEdge calls return before they touch the null face.
    BgrFace* made = newFace(selector, depthKey, static_cast<int32_t>(edges.size()));
    for (BgrEdge* edge : edges) addEdge(edge, made, false);
    return made;
  }

  // Makes a face without edges and chains it to the solid, for callers that collect the edges one
  // at a time. The face takes the builder's attribute set, which may differ from the element's
  // own, as it does for the 3D wedge. A face without an edge array, or one the solid did not take,
  // is deleted and fails the mesh.
  BgrFace* newFace(int16_t selector, int32_t depthKey, int32_t growthStep) {
    if (!complete_) return nullptr;
    auto* made = bgrAllocLike<BgrFace>(element_, element_, &context_->primitiveList, growthStep, selector, set_,
                                       element_->hidden, depthKey);
    if (made && made->edges && bgrSolidAddFace(made, solid_) == 0) return made;
    bgrDeleteObject(made);
    complete_ = false;
    return nullptr;
  }

  // Adds the edge to the face, at the end or, with `atFront`, before its
  // first edge.
  void addEdge(BgrEdge* edge, BgrFace* face, bool atFront) {
    if (!complete_) return;
    // Position 1 puts the edge before the first one and 0 appends it. Here a nonzero result means
    // success, the opposite of bgrSolidAddEdge and bgrSolidAddFace, where 0 does.
    complete_ = shPtrArrayInsert(edge, atFront ? 1 : 0, face->edges) != 0;
  }

  bool complete() const { return complete_; }

 private:
  BgrElement* element_;
  BgrDrawContext* context_;
  BgrAttributes* set_;
  // Not owned by the builder: it outlives it on the context's primitive list, even when the mesh
  // is incomplete.
  BgrSolid* solid_ = nullptr;
  // Once false it never becomes true again. Each building step tests it first, so a build method
  // can run straight through and ask once at the end.
  bool complete_ = false;
  std::vector<BgrVertex*> held_;
};

// A 3D polyline or polygon primitive over `count` points made completely.
bool addOutline3D(BgrElement* element, BgrDrawContext* context, const BgrPoint3D* points, int32_t count,
                  uint16_t penStyle, int16_t selector, bool filled) {
  // Both primitive types are handled through their common base. The pen style is used only for the
  // polyline; filled callers pass 0 for it.
  BgrVertexOutline3D* outline = nullptr;
  if (filled) {
    outline = bgrAllocLike<BgrPolygon3D>(element, element, &context->primitiveList, points, count, selector,
                                         element->attributes, element->hidden, element->depthKey);
  } else {
    outline = bgrAllocLike<BgrPolyline3D>(element, element, &context->primitiveList, points, count, penStyle,
                                          selector, element->attributes, element->hidden, element->depthKey);
  }
  // A primitive can exist with fewer points than asked for, so its own count is compared as well;
  // a shortfall is reported as a failed build.
  return outline && outline->count == count;
}

// Lifts a screen point into the plane at depth z, keeping x and y.
BgrPoint3D at(POINT point, int32_t z) { return {point.x, point.y, z}; }

}  // namespace

// BGR_NO_DEPTH_KEY is a marker and not a position, so it passes through unchanged; adding an
// offset would turn it into an ordinary key. A real key of 40 with offset 3 gives 43.
int32_t bgrOffsetDepthKey(int32_t depthKey, int32_t offset) {
  return depthKey == BGR_NO_DEPTH_KEY ? depthKey : depthKey + offset;
}

BgrBlockElement::BgrBlockElement(PoolHeap* heap, uint32_t ownerTag, BgrPart* part, ShChainLink** list, int32_t x,
                                 int32_t y, int32_t z, int32_t width, int32_t height, int32_t depth, uint32_t code,
                                 BgrSeries* series, int32_t pointNumber, BgrAttributes* attributes, int16_t hidden,
                                 int32_t depthKey)
    : BgrElement(heap, ownerTag, part, list, code, series, pointNumber, attributes, hidden, depthKey),
      x(x),
      y(y),
      z(z),
      width(width),
      height(height),
      depth(depth) {}

// Makes 8 vertices, 12 edges and 6 faces. No step is checked on its own, because the builder turns
// the rest into no-ops after the first failure. Without a context nothing is built and the result
// is 0.
int16_t BgrBlockElement::build(int16_t drawNow) {
  BgrDrawContext* context = bgrBeginElementBuild(this);
  if (!context) return 0;
  bool complete = false;
  {
    // The solid itself gets no depth key; the faces carry their own keys instead, derived from the
    // element's.
    MeshBuilder mesh(this, context, attributes, BGR_NO_DEPTH_KEY);
    // y is the bottom edge and the height goes up the screen, towards smaller y. With x 10, y 100,
    // z 0, width 20, height 30 and depth 5 the block spans x 10 to 30, y 70 to 100 and z 0 to 5.
    const int32_t top = y - height, right = x + width, back = z + depth;
    // a to d go round the front from the bottom left corner: up, right, down. e to h are the same
    // corners at the back, so a lies in front of e, b of f, c of g and d of h.
    BgrVertex* a = mesh.vertex({x, y, z});
    BgrVertex* b = mesh.vertex({x, top, z});
    BgrVertex* c = mesh.vertex({right, top, z});
    BgrVertex* d = mesh.vertex({right, y, z});
    BgrVertex* e = mesh.vertex({x, y, back});
    BgrVertex* f = mesh.vertex({x, top, back});
    BgrVertex* g = mesh.vertex({right, top, back});
    BgrVertex* h = mesh.vertex({right, y, back});
    // Each of the 12 edges is made once and used by exactly two faces; bc, for instance, borders
    // the front and the top. An edge's own direction need not match the walk round a face: the
    // front goes a, b, c, d and then takes ad from d back to a.
    BgrEdge* ab = mesh.edge(a, b);
    BgrEdge* bc = mesh.edge(b, c);
    BgrEdge* cd = mesh.edge(c, d);
    BgrEdge* ad = mesh.edge(a, d);
    BgrEdge* ef = mesh.edge(e, f);
    BgrEdge* fg = mesh.edge(f, g);
    BgrEdge* gh = mesh.edge(g, h);
    BgrEdge* eh = mesh.edge(e, h);
    BgrEdge* bf = mesh.edge(b, f);
    BgrEdge* cg = mesh.edge(c, g);
    BgrEdge* ae = mesh.edge(a, e);
    BgrEdge* dh = mesh.edge(d, h);
    const int32_t k = depthKey;
    // All six edge lists run clockwise when their face is seen from outside the block, so
    // reordering one would turn that face inwards. The keys rise in the order front, top, right,
    // left, bottom, back: a depthKey of 40 gives 40, 41, 42, 43, 44 and 45. Without a depth key
    // all six stay without one.
    mesh.face(BGR_SELECT_FORE, k, {ab, bc, cd, ad});                            // front
    mesh.face(BGR_SELECT_SHADE, bgrOffsetDepthKey(k, 5), {gh, fg, ef, eh});     // back
    mesh.face(BGR_SELECT_FORE, bgrOffsetDepthKey(k, 3), {ef, bf, ab, ae});      // left
    mesh.face(BGR_SELECT_SHADE, bgrOffsetDepthKey(k, 2), {cg, gh, dh, cd});     // right
    mesh.face(BGR_SELECT_FORE, bgrOffsetDepthKey(k, 1), {fg, cg, bc, bf});      // top
    mesh.face(BGR_SELECT_BACK, bgrOffsetDepthKey(k, 4), {ad, dh, eh, ae});      // bottom
    complete = mesh.complete();
  }
  return bgrEndElementBuild(this, complete, drawNow);
}

int16_t BgrBlockElement::kind() { return BGR_ELEMENT_BLOCK; }

BgrQuadOutline3DElement::BgrQuadOutline3DElement(PoolHeap* heap, uint32_t ownerTag, BgrPart* part,
                                                 ShChainLink** list, const BgrPoint3D& p1, const BgrPoint3D& p2,
                                                 const BgrPoint3D& p3, const BgrPoint3D& p4, uint16_t penStyle,
                                                 int16_t colorSelector, uint32_t code, BgrSeries* series,
                                                 int32_t pointNumber, BgrAttributes* attributes, int16_t hidden,
                                                 int32_t depthKey)
    : BgrElement(heap, ownerTag, part, list, code, series, pointNumber, attributes, hidden, depthKey),
      corners{p1, p2, p3, p4},
      penStyle(penStyle),
      colorSelector(colorSelector) {}

int16_t BgrQuadOutline3DElement::build(int16_t drawNow) {
  BgrDrawContext* context = bgrBeginElementBuild(this);
  if (!context) return 0;
  // The polyline does not close itself, so the first corner is repeated as a fifth point. The
  // corners must be stored in order around the quad, or the outline crosses itself.
  const BgrPoint3D closed[5] = {corners[0], corners[1], corners[2], corners[3], corners[0]};
  return bgrEndElementBuild(this, addOutline3D(this, context, closed, 5, penStyle, colorSelector, false), drawNow);
}

int16_t BgrQuadOutline3DElement::kind() { return BGR_ELEMENT_QUAD_OUTLINE_3D; }

// The end angle comes before the start angle. Both are doubles, so swapped arguments compile
// without a warning.
BgrWedge3DElement::BgrWedge3DElement(PoolHeap* heap, uint32_t ownerTag, BgrPart* part, ShChainLink** list,
                                     int32_t centreX, int32_t centreY, int32_t z, int32_t depth, int32_t radius,
                                     double endAngle, double startAngle, BgrAttributes* attributes, uint32_t code,
                                     BgrSeries* series, int32_t pointNumber, int16_t hidden, int32_t depthKey)
    : BgrElement(heap, ownerTag, part, list, code, series, pointNumber, attributes, hidden, depthKey),
      centreX(centreX),
      centreY(centreY),
      z(z),
      depth(depth),
      radius(radius),
      endAngle(endAngle),
      startAngle(startAngle) {}

// The faces were built with faceAttributes, so the primitives must go before the set they refer
// to.
BgrWedge3DElement::~BgrWedge3DElement() {
  bgrFreeElementPrimitives(this);
  bgrDeleteObject(faceAttributes);
}

namespace {

// The private copy of a 3D wedge's set: its shade resolved again, and its
// background (the outline of every face) in the shade colour. Null when
// there is no set to copy or no memory.
BgrAttributes* wedgeFaceAttributes(BgrWedge3DElement* wedge) {
  // An element without a set of its own falls back to its part's. The copy is needed because the
  // background colour is changed below, which would otherwise show in everything else that uses
  // the source set.
  BgrAttributes* source = wedge->attributes ? wedge->attributes : wedge->part->attributes;
  if (!source) return nullptr;
  auto* copy = bgrAllocLike<BgrAttributes>(wedge, source, static_cast<BgrDrawContext*>(nullptr));
  if (!copy || !copy->back || !copy->shade) {
    bgrDeleteObject(copy);
    return nullptr;
  }
  uint32_t shade = bgrBrushColor(copy->shade);
  if (bgrBrushColor(copy->back) != shade) bgrSetBrushColor(shade, copy->back);
  return copy;
}

}  // namespace

// Builds the curved side first, then the front face and the two radial sides, all from shared
// vertices and edges. The back at z + depth gets no face of its own.
int16_t BgrWedge3DElement::build(int16_t drawNow) {
  BgrDrawContext* context = bgrBeginElementBuild(this);
  if (!context) return 0;
  // The private set is copied afresh on each build, so that changes made to the source set since
  // the last one reach the faces.
  bgrDeleteObject(faceAttributes);
  faceAttributes = wedgeFaceAttributes(this);
  if (!faceAttributes) return bgrEndElementBuild(this, false, drawNow);
  bool complete = false;
  {
    MeshBuilder mesh(this, context, faceAttributes, depthKey);
    const int32_t back = z + depth;
    // Returns the front and back vertex for one angle, at the same screen position. Braced
    // initialisation evaluates from left to right, so the front vertex is always made first.
    auto pair = [&](double angle) {
      POINT point = bgrCirclePoint(centreX, centreY, radius, angle);
      return std::pair{mesh.vertex(at(point, z)), mesh.vertex(at(point, back))};
    };
    auto [centreFront, centreBack] = std::pair{mesh.vertex({centreX, centreY, z}), mesh.vertex({centreX, centreY, back})};
    // The end and start pairs are made once here and reused for the arc's ends and the radial
    // sides, so that those faces meet in the same vertices.
    auto [endFront, endBack] = pair(endAngle);
    auto [startFront, startBack] = pair(startAngle);

    // The arc from the end angle towards the start angle; as in the flat
    // wedge the position one step before the last is left out, so the
    // last segment spans two steps.
    const int32_t n = bgrWedgeSegments(startAngle, endAngle, radius);
    // The test keeps a very short arc from dividing by zero. For angles 0 to 1.570796 and radius
    // 20, n is trunc(6.28 + 0.5) = 6 and step about 0.262. The loop adds i = 1 to 4, so arc holds
    // 6 pairs and gives 5 segments, the last from start + 2 x step to the start. For n of 2 or
    // less only the end and start pairs remain, which still make one segment.
    const double step = n > 0 ? (endAngle - startAngle) / n : endAngle - startAngle;
    std::vector<std::pair<BgrVertex*, BgrVertex*>> arc{{endFront, endBack}};
    for (int32_t i = 1; i <= n - 2; ++i) arc.push_back(pair(endAngle - i * step));
    arc.push_back({startFront, startBack});

    // The curved side, two triangles per segment, wound so that they face
    // outwards; the edges along the front arc go to the front face too.
    const int32_t sideKey = bgrOffsetDepthKey(depthKey, 1);
    std::vector<BgrEdge*> frontArc;
    // The depth edge at the end angle is kept under its own name because previousDepth moves on in
    // the loop, while the radial side at the end still needs it.
    BgrEdge* endDepth = mesh.edge(endFront, endBack);
    BgrEdge* previousDepth = endDepth;
    // Each pass turns one strip of the curved side into two triangles that share the diagonal from
    // the previous back vertex to the next front vertex. The next depth edge is handed on, so
    // neighbouring strips share it too. arc has at least two pairs, so the loop runs at least
    // once.
    for (std::size_t j = 1; j < arc.size(); ++j) {
      auto [previousFront, previousBack] = arc[j - 1];
      auto [nextFront, nextBack] = arc[j];
      BgrEdge* front = mesh.edge(previousFront, nextFront);
      BgrEdge* diagonal = mesh.edge(previousBack, nextFront);
      BgrEdge* nextDepth = mesh.edge(nextFront, nextBack);
      BgrEdge* backEdge = mesh.edge(previousBack, nextBack);
      mesh.face(BGR_SELECT_SHADE, sideKey, {front, diagonal, previousDepth});
      mesh.face(BGR_SELECT_SHADE, sideKey, {diagonal, nextDepth, backEdge});
      frontArc.push_back(front);
      previousDepth = nextDepth;
    }

    // The front face runs from the centre along the arc the other way, so
    // that it turns to the viewer like the front of a block.
    BgrEdge* toStart = mesh.edge(centreFront, startFront);
    BgrEdge* toEnd = mesh.edge(centreFront, endFront);
    std::vector<BgrEdge*> frontEdges{toStart};
    frontEdges.insert(frontEdges.end(), frontArc.rbegin(), frontArc.rend());
    frontEdges.push_back(toEnd);
    mesh.face(BGR_SELECT_FORE, depthKey, frontEdges);

    // The two radial sides.
    BgrEdge* centreDepth = mesh.edge(centreFront, centreBack);
    // After the loop previousDepth is the depth edge of the last pair, which is the start pair.
    BgrEdge* startDepth = previousDepth;
    // Both radial sides reuse the front face's edges to the centre and share centreDepth; only
    // their back edges are new. They take no depth key, unlike the front and the curved side.
    mesh.face(BGR_SELECT_SHADE, BGR_NO_DEPTH_KEY,
              {toEnd, endDepth, mesh.edge(endBack, centreBack), centreDepth});
    mesh.face(BGR_SELECT_SHADE, BGR_NO_DEPTH_KEY,
              {centreDepth, mesh.edge(centreBack, startBack), startDepth, toStart});
    complete = mesh.complete();
  }
  return bgrEndElementBuild(this, complete, drawNow);
}

int16_t BgrWedge3DElement::kind() { return BGR_ELEMENT_WEDGE_3D; }

BgrLine3DElement::BgrLine3DElement(PoolHeap* heap, uint32_t ownerTag, BgrPart* part, ShChainLink** list,
                                   int32_t x1, int32_t y1, int32_t z1, int32_t x2, int32_t y2, int32_t z2,
                                   uint16_t penStyle, int16_t colorSelector, BgrAttributes* attributes,
                                   uint32_t code, BgrSeries* series, int32_t pointNumber, int16_t hidden,
                                   int32_t depthKey)
    : BgrElement(heap, ownerTag, part, list, code, series, pointNumber, attributes, hidden, depthKey),
      from{x1, y1, z1},
      to{x2, y2, z2},
      penStyle(penStyle),
      colorSelector(colorSelector) {}

int16_t BgrLine3DElement::build(int16_t drawNow) {
  BgrDrawContext* context = bgrBeginElementBuild(this);
  if (!context) return 0;
  const BgrPoint3D points[2] = {from, to};
  return bgrEndElementBuild(this, addOutline3D(this, context, points, 2, penStyle, colorSelector, false), drawNow);
}

int16_t BgrLine3DElement::kind() { return BGR_ELEMENT_LINE_3D; }

BgrQuad3DElement::BgrQuad3DElement(PoolHeap* heap, uint32_t ownerTag, BgrPart* part, ShChainLink** list,
                                   const BgrPoint3D& p1, const BgrPoint3D& p2, const BgrPoint3D& p3,
                                   const BgrPoint3D& p4, int16_t fillSelector, uint32_t code, BgrSeries* series,
                                   int32_t pointNumber, BgrAttributes* attributes, int16_t hidden, int32_t depthKey)
    : BgrElement(heap, ownerTag, part, list, code, series, pointNumber, attributes, hidden, depthKey),
      corners{p1, p2, p3, p4},
      fillSelector(fillSelector) {}

int16_t BgrQuad3DElement::build(int16_t drawNow) {
  BgrDrawContext* context = bgrBeginElementBuild(this);
  if (!context) return 0;
  const BgrPoint3D closed[5] = {corners[0], corners[1], corners[2], corners[3], corners[0]};
  // The pen style of 0 is a filler, as the filled branch of addOutline3D does not use it.
  return bgrEndElementBuild(this, addOutline3D(this, context, closed, 5, 0, fillSelector, true), drawNow);
}

int16_t BgrQuad3DElement::kind() { return BGR_ELEMENT_QUAD_3D; }

// The first two coordinates form a flat screen point, the next three the anchor in 3D space. All
// five have the same type, so their order matters.
BgrLeader3DElement::BgrLeader3DElement(PoolHeap* heap, uint32_t ownerTag, BgrPart* part, ShChainLink** list,
                                       int32_t screenX, int32_t screenY, int32_t anchorX, int32_t anchorY,
                                       int32_t anchorZ, uint16_t penStyle, int16_t colorSelector,
                                       BgrAttributes* attributes, uint32_t code, BgrSeries* series,
                                       int32_t pointNumber, int16_t hidden, int32_t depthKey)
    : BgrElement(heap, ownerTag, part, list, code, series, pointNumber, attributes, hidden, depthKey),
      screen{screenX, screenY},
      anchor{anchorX, anchorY, anchorZ},
      penStyle(penStyle),
      colorSelector(colorSelector) {}

int16_t BgrLeader3DElement::build(int16_t drawNow) {
  BgrDrawContext* context = bgrBeginElementBuild(this);
  if (!context) return 0;
  // Packs both pen values into one word, the colour selector in the upper 16 bits and the style in
  // the lower. Selector 2 with style 1 gives 0x00020001.
  const uint32_t pen = (static_cast<uint32_t>(static_cast<uint16_t>(colorSelector)) << 16) | penStyle;
  auto* leader =
      bgrAllocLike<BgrLeaderLine>(this, this, &context->primitiveList, screen, anchor, pen, attributes, hidden, depthKey);
  // A leader line whose end is null counts as incomplete, even though the object itself was made.
  return bgrEndElementBuild(this, leader && leader->end, drawNow);
}

int16_t BgrLeader3DElement::kind() { return BGR_ELEMENT_LEADER_3D; }

// z stands between the two points in the argument list but applies to both; the ribbon runs from z
// to z + depth along its whole length.
BgrRibbonElement::BgrRibbonElement(PoolHeap* heap, uint32_t ownerTag, BgrPart* part, ShChainLink** list,
                                   int32_t x1, int32_t y1, int32_t z, int32_t x2, int32_t y2, int32_t depth,
                                   uint32_t code, BgrSeries* series, int32_t pointNumber, BgrAttributes* attributes,
                                   int16_t hidden, int32_t depthKey)
    : BgrElement(heap, ownerTag, part, list, code, series, pointNumber, attributes, hidden, depthKey),
      x1(x1),
      y1(y1),
      z(z),
      x2(x2),
      y2(y2),
      depth(depth) {}

int16_t BgrRibbonElement::build(int16_t drawNow) {
  BgrDrawContext* context = bgrBeginElementBuild(this);
  if (!context) return 0;
  // The strip goes back in depth at the first point, across to the second, forward again and
  // closes at the first.
  const BgrPoint3D strip[5] = {{x1, y1, z}, {x1, y1, z + depth}, {x2, y2, z + depth}, {x2, y2, z}, {x1, y1, z}};
  // Screen y grows downwards, so a segment that falls from the first point to the second, such as
  // y 50 to 80, is shaded. A level or rising one takes the fore selector. Swapping the two points
  // therefore changes the colour of a sloping ribbon.
  const int16_t selector = y1 < y2 ? BGR_SELECT_SHADE : BGR_SELECT_FORE;
  return bgrEndElementBuild(this, addOutline3D(this, context, strip, 5, 0, selector, true), drawNow);
}

int16_t BgrRibbonElement::kind() { return BGR_ELEMENT_RIBBON; }

namespace {

// A copy of the outline, closed by a copy of its first point when its last
// point differs; null for no points or no memory.
POINT* closedOutline(const POINT* points, int32_t count, int32_t* closedCount, const ShObject* owner) {
  *closedCount = 0;
  // The count was set to 0 before this return, so null points go together with a zero count.
  if (!points || count < 1) return nullptr;
  // Compares the last point with the first. Four corners of a square become five points, while an
  // outline that already ends where it began keeps its length. A single point equals itself and
  // stays one point.
  const bool open = points[count - 1].x != points[0].x || points[count - 1].y != points[0].y;
  std::vector<POINT> closed(points, points + count);
  if (open) closed.push_back(points[0]);
  POINT* copy = bgrCopyPoints(closed.data(), static_cast<int32_t>(closed.size()), owner);
  // The count is stored only once the copy exists, so it never promises points that are not there.
  if (copy) *closedCount = static_cast<int32_t>(closed.size());
  return copy;
}

}  // namespace

// The parameter count is the caller's number of points; this->count receives the closed number,
// written by closedOutline while points is being initialised. An initialiser for the member count
// that ran after that of points would overwrite it.
BgrPrismElement::BgrPrismElement(PoolHeap* heap, uint32_t ownerTag, BgrPart* part, ShChainLink** list,
                                 int32_t count, const POINT* points, int32_t z, int32_t depth, uint32_t code,
                                 BgrSeries* series, int32_t pointNumber, int16_t fillSelector,
                                 BgrAttributes* attributes, int16_t hidden, int32_t depthKey)
    : BgrElement(heap, ownerTag, part, list, code, series, pointNumber, attributes, hidden, depthKey),
      z(z),
      depth(depth),
      points(closedOutline(points, count, &this->count, this)),
      fillSelector(fillSelector) {}

// The closed copy of the outline belongs to the element and goes back to its pool heap here.
BgrPrismElement::~BgrPrismElement() { shPoolFree(heap, points); }

int16_t BgrPrismElement::build(int16_t drawNow) {
  BgrDrawContext* context = bgrBeginElementBuild(this);
  // The direction test below reads points[1], so at least two stored points are needed. A missing
  // copy has count 0 and a lone point count 1; neither is built.
  if (!context || count < 2) return 0;
  bool complete = false;
  {
    MeshBuilder mesh(this, context, attributes, depthKey);
    // The front face is made before the sides, so it comes first in the solid's chain of faces. It
    // is filled edge by edge in the loop and ends up with count - 1 edges.
    BgrFace* front = mesh.newFace(fillSelector, depthKey, count);
    // The front face's edges wind the same way whichever way the outline
    // starts: an outline whose first segment runs down the screen is
    // collected from the front.
    const bool firstDown = points[0].y < points[1].y;
    const int32_t sideKey = bgrOffsetDepthKey(depthKey, 1);
    BgrVertex* previousFront = nullptr;
    BgrVertex* previousBack = nullptr;
    BgrEdge* previousDepth = nullptr;
    // Each point gets a front and a back vertex and the depth edge between them; from the second
    // point on, a side face joins them to the previous pair. The closing point gets vertices of
    // its own at the first point's position, so a square stored as 5 points makes 10 vertices, 5
    // depth edges and 4 sides.
    for (int32_t i = 0; i < count; ++i) {
      BgrVertex* pointFront = mesh.vertex(at(points[i], z));
      BgrVertex* pointBack = mesh.vertex(at(points[i], z + depth));
      BgrEdge* depthEdge = mesh.edge(pointFront, pointBack);
      if (i > 0) {
        BgrEdge* frontEdge = mesh.edge(previousFront, pointFront);
        BgrEdge* backEdge = mesh.edge(previousBack, pointBack);
        if (front) mesh.addEdge(frontEdge, front, firstDown);
        const POINT from = points[i - 1], to = points[i];
        // Sides that run left are drawn as undersides; the others are shaded when they go
        // vertically against the first segment. For (0,100), (0,60), (50,40), (50,100), (0,100)
        // the first segment goes up, so the left side and the sloping top take fore, the right
        // side going down takes shade, and the base running left takes back.
        const bool againstFirst = firstDown ? to.y < from.y : from.y < to.y;
        const int16_t selector = to.x < from.x ? BGR_SELECT_BACK : againstFirst ? BGR_SELECT_SHADE : BGR_SELECT_FORE;
        // The sides turn outwards as the front face does: an outline that
        // starts upwards (the usual area above its baseline) runs clockwise
        // on the screen, and its sides are collected the other way round.
        if (firstDown) {
          mesh.face(selector, sideKey, {previousDepth, frontEdge, depthEdge, backEdge});
        } else {
          mesh.face(selector, sideKey, {backEdge, depthEdge, frontEdge, previousDepth});
        }
      }
      // The current pair and its depth edge become the previous ones, so neighbouring sides share
      // that edge and leave no gap.
      previousFront = pointFront;
      previousBack = pointBack;
      previousDepth = depthEdge;
    }
    complete = mesh.complete();
  }
  return bgrEndElementBuild(this, complete, drawNow);
}

int16_t BgrPrismElement::kind() { return BGR_ELEMENT_PRISM; }
