// The 3D elements: the block's mesh with its face keys and fills, the
// prism's closed outline and side fills, the 3D wedge's faces and private
// colours, and the 3D outlines, ribbons and leader lines.
#include <gtest/gtest.h>

#include <vector>

#include "bgraph/render/elements/flat_elements.h"
#include "bgraph/render/elements/solid_elements.h"
#include "bgraph/render/elements/tests/elements_fixture.h"

namespace {

using SolidElementTest = ElementTest;

// What one face of the block must look like: its corners in the order the face runs through them,
// its fill and its key.
struct FaceExpect {
  const char* name;
  std::vector<BgrPoint3D> outline;  // closed
  int16_t selector;
  int32_t depthKey;
};

TEST_F(SolidElementTest, BlockIsASolidOfSixFacesOverTwelveEdges) {
  // The box spans x 10 to 30 and z 0 to 40. Since y grows downwards, rising by 30 takes it from 50
  // up to 20.
  auto* block = make<BgrBlockElement>(10, 50, 0, 20, 30, 40, bgrElementCode(2, 2), nullptr, 1, nullptr, 0, 75000);
  ASSERT_EQ(block->build(0), 0);
  auto* solid = dynamic_cast<BgrSolid*>(block->primitives);
  ASSERT_NE(solid, nullptr);
  // The solid itself has no key. The element's 75000 goes to the faces, unlike the prism and the
  // wedge, whose solids are keyed as well.
  EXPECT_EQ(solid->depthKey, BGR_NO_DEPTH_KEY);
  // Neighbouring faces share their edges and corners: 6 faces x 4 edges / 2 = 12, and 8 vertices
  // instead of 24.
  EXPECT_EQ(solid->edges->count, 12);
  EXPECT_EQ(solid->faces->count, 6);
  EXPECT_EQ(chainLength(context->vertexList), 8);
  // A to D are the front corners, clockwise on the screen from the lower left. E to H are the same
  // corners 40 further back.
  const BgrPoint3D A{10, 50, 0}, B{10, 20, 0}, C{30, 20, 0}, D{30, 50, 0};
  const BgrPoint3D E{10, 50, 40}, F{10, 20, 40}, G{30, 20, 40}, H{30, 50, 40};
  // The rows follow the order in which the faces are chained, which is not that of the keys. By
  // key the order is front, top, right, left, bottom and back, at offsets 0 to 5.
  const FaceExpect faces[] = {
      {"front", {A, B, C, D, A}, BGR_SELECT_FORE, 75000},   {"back", {H, G, F, E, H}, BGR_SELECT_SHADE, 75005},
      {"left", {E, F, B, A, E}, BGR_SELECT_FORE, 75003},    {"right", {C, G, H, D, C}, BGR_SELECT_SHADE, 75002},
      {"top", {F, G, C, B, F}, BGR_SELECT_FORE, 75001},     {"bottom", {A, D, H, E, A}, BGR_SELECT_BACK, 75004},
  };
  std::vector<BgrFace*> chained = facesOf(solid);
  ASSERT_EQ(chained.size(), 6u);
  EXPECT_EQ(primitivesOf(block).size(), 7u);  // the solid, then its faces
  for (std::size_t i = 0; i < chained.size(); ++i) {
    SCOPED_TRACE(faces[i].name);
    EXPECT_EQ(primitivesOf(block)[i + 1], chained[i]);
    EXPECT_EQ(worldOf(chained[i]), faces[i].outline);
    EXPECT_EQ(chained[i]->selector, faces[i].selector);
    EXPECT_EQ(chained[i]->depthKey, faces[i].depthKey);
  }
}

// The missing key must not take part in the face offsets. Adding 5 to -99999 would give -99994,
// which would pass for a real key.
TEST_F(SolidElementTest, BlockWithoutKeyKeepsEveryFaceUnkeyed) {
  auto* block = make<BgrBlockElement>(0, 10, 0, 5, 5, 5, 0u, nullptr, 1, nullptr, 1, BGR_NO_DEPTH_KEY);
  ASSERT_EQ(block->build(0), 0);
  for (BgrFace* face : facesOf(dynamic_cast<BgrSolid*>(block->primitives))) {
    EXPECT_EQ(face->depthKey, BGR_NO_DEPTH_KEY);
    EXPECT_EQ(face->hidden, 1);
  }
}

TEST_F(SolidElementTest, RebuildingAndDeletingGiveBackEveryVertex) {
  auto* block = make<BgrBlockElement>(0, 10, 0, 5, 5, 5, 0u, nullptr, 1, nullptr, 0, 0);
  block->build(0);
  block->build(0);
  // A second build that kept the first one's vertices would leave 16 in the context's list.
  EXPECT_EQ(chainLength(context->vertexList), 8);
  bgrDeleteObject(block);
  // Vertices hang in a list of the context, apart from the primitives, so both lists must be empty
  // once the element is gone.
  EXPECT_EQ(context->vertexList, nullptr);
  EXPECT_EQ(context->primitiveList, nullptr);
}

TEST_F(SolidElementTest, QuadsCloseTheirFourCorners) {
  const BgrPoint3D p1{0, 0, 0}, p2{10, 0, 0}, p3{10, 0, 30}, p4{0, 0, 30};
  auto* outline = make<BgrQuadOutline3DElement>(p1, p2, p3, p4, 2, BGR_SELECT_FORE, bgrElementCode(51, 51), nullptr, 0,
                                                nullptr, 0, 25);
  // The filled quadrilateral takes one fill selector where the outline takes a pen style and a
  // colour selector. The corners are handed over alike.
  auto* quad =
      make<BgrQuad3DElement>(p1, p2, p3, p4, BGR_SELECT_SHADE, bgrElementCode(51, 51), nullptr, 0, nullptr, 0, 26);
  ASSERT_EQ(outline->build(0), 0);
  ASSERT_EQ(quad->build(0), 0);
  auto* line = dynamic_cast<BgrPolyline3D*>(outline->primitives);
  auto* polygon = dynamic_cast<BgrPolygon3D*>(quad->primitives);
  ASSERT_NE(line, nullptr);
  ASSERT_NE(polygon, nullptr);
  // Four corners give five points: both elements repeat p1 at the end, so callers pass each corner
  // once.
  const std::vector<BgrPoint3D> closed{p1, p2, p3, p4, p1};
  EXPECT_EQ(worldOf(line), closed);
  EXPECT_EQ(worldOf(polygon), closed);
  EXPECT_EQ(line->penStyle, 2);
  EXPECT_EQ(line->depthKey, 25);
  EXPECT_EQ(polygon->selector, BGR_SELECT_SHADE);
  EXPECT_EQ(polygon->depthKey, 26);
}

TEST_F(SolidElementTest, LineAndRibbonAndLeader) {
  auto* line = make<BgrLine3DElement>(1, 2, 3, 4, 5, 6, 1, BGR_SELECT_BACK, nullptr, bgrElementCode(1, 1), nullptr, -1,
                                      0, 40);
  ASSERT_EQ(line->build(0), 0);
  auto* polyline = dynamic_cast<BgrPolyline3D*>(line->primitives);
  ASSERT_NE(polyline, nullptr);
  // An open line: its two ends stay two points, with no closing one.
  EXPECT_EQ(worldOf(polyline), (std::vector<BgrPoint3D>{{1, 2, 3}, {4, 5, 6}}));
  EXPECT_EQ(polyline->selector, BGR_SELECT_BACK);

  struct RibbonCase {
    int32_t y1, y2;
    int16_t selector;
  };
  // y grows downwards, so 10 to 20 is a falling strip and gets the shade fill. A level strip
  // counts as not falling and keeps the fore fill.
  for (RibbonCase c : {RibbonCase{10, 20, BGR_SELECT_SHADE}, RibbonCase{20, 10, BGR_SELECT_FORE},
                       RibbonCase{10, 10, BGR_SELECT_FORE}}) {
    auto* ribbon = make<BgrRibbonElement>(0, c.y1, 5, 30, c.y2, 8, bgrElementCode(1, 1), nullptr, -1, nullptr, 0, 70);
    ASSERT_EQ(ribbon->build(0), 0);
    auto* strip = dynamic_cast<BgrPolygon3D*>(ribbon->primitives);
    ASSERT_NE(strip, nullptr);
    // The outline goes back in depth at the first end, from z = 5 to 5 + 8 = 13, crosses to the
    // second end there and returns to the front.
    EXPECT_EQ(worldOf(strip), (std::vector<BgrPoint3D>{{0, c.y1, 5}, {0, c.y1, 13}, {30, c.y2, 13}, {30, c.y2, 5},
                                                       {0, c.y1, 5}}));
    EXPECT_EQ(strip->selector, c.selector);
  }

  auto* leader = make<BgrLeader3DElement>(100, 20, 60, 50, 7, 0, BGR_SELECT_SHADE, nullptr, bgrElementCode(2, 2),
                                          nullptr, 1, 0, 6);
  ASSERT_EQ(leader->build(0), 0);
  auto* primitive = dynamic_cast<BgrLeaderLine*>(leader->primitives);
  ASSERT_NE(primitive, nullptr);
  // The two ends live in different spaces: the start is a plain screen point, while the end is a
  // vertex with world coordinates, which the view projects.
  EXPECT_EQ(primitive->start, (POINT{100, 20}));
  EXPECT_EQ(primitive->end->world, (BgrPoint3D{60, 50, 7}));
  EXPECT_EQ(primitive->selector, BGR_SELECT_SHADE);
  EXPECT_EQ(primitive->depthKey, 6);
}

TEST_F(SolidElementTest, PrismClosesAnOpenOutline) {
  const POINT open[4] = {{0, 50}, {0, 20}, {40, 10}, {40, 50}};
  auto* prism = make<BgrPrismElement>(4, open, 10, 20, bgrElementCode(1, 1), nullptr, 0, BGR_SELECT_FORE, nullptr, 0, 300);
  // The last point (40, 50) differs from the first, so the constructor adds a copy and counts 5.
  // No build is needed for this.
  ASSERT_EQ(prism->count, 5);
  EXPECT_EQ(prism->points[4], (POINT{0, 50}));
  const POINT closed[5] = {{0, 50}, {0, 20}, {40, 10}, {40, 50}, {0, 50}};
  auto* same = make<BgrPrismElement>(5, closed, 10, 20, bgrElementCode(1, 1), nullptr, 0, BGR_SELECT_FORE, nullptr, 0, 300);
  // An outline already closed gets no second closing point, which would add a side of no length.
  EXPECT_EQ(same->count, 5);
}

TEST_F(SolidElementTest, PrismSidesAreFilledByTheirDirection) {
  // Up the left side, along the top to the right, down, back left.
  const POINT outline[4] = {{0, 50}, {0, 20}, {40, 10}, {40, 50}};
  auto* prism = make<BgrPrismElement>(4, outline, 10, 20, bgrElementCode(1, 1), nullptr, 0, BGR_SELECT_FORE, nullptr, 0,
                                      300);
  ASSERT_EQ(prism->build(0), 0);
  auto* solid = dynamic_cast<BgrSolid*>(prism->primitives);
  ASSERT_NE(solid, nullptr);
  // Unlike the block, the solid carries the key itself, and the front face repeats it.
  EXPECT_EQ(solid->depthKey, 300);
  std::vector<BgrFace*> faces = facesOf(solid);
  // One front face and four sides. The prism has no back face.
  ASSERT_EQ(faces.size(), 5u);
  // Thirteen edges: four segments in front, four behind, and one edge in depth for each of the
  // five points, the repeated first point included.
  EXPECT_EQ(solid->edges->count, 5 + 2 * 4);
  // The first segment runs up the screen: the front edges are appended.
  EXPECT_EQ(worldOf(faces[0]), (std::vector<BgrPoint3D>{{0, 50, 10}, {0, 20, 10}, {40, 10, 10}, {40, 50, 10}, {0, 50, 10}}));
  EXPECT_EQ(faces[0]->selector, BGR_SELECT_FORE);
  EXPECT_EQ(faces[0]->depthKey, 300);
  // Up (as the first), right, down (against the first), left.
  const int16_t sides[4] = {BGR_SELECT_FORE, BGR_SELECT_FORE, BGR_SELECT_SHADE, BGR_SELECT_BACK};
  // Face 0 is the front, so side i is face i + 1. All sides share one key, one above the front's.
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(faces[i + 1]->selector, sides[i]);
    EXPECT_EQ(faces[i + 1]->depthKey, 301);
    EXPECT_EQ(faces[i + 1]->edges->count, 4);
  }
  // The top runs back to front as the outline runs left to right, so that
  // it turns upwards, to a viewer above.
  EXPECT_EQ(worldOf(faces[2]), (std::vector<BgrPoint3D>{{0, 20, 30}, {40, 10, 30}, {40, 10, 10}, {0, 20, 10}, {0, 20, 30}}));
}

TEST_F(SolidElementTest, PrismStartingDownwardsCollectsItsFrontFromTheFront) {
  // The first segment runs down the screen here, from y = 20 to 50, so the outline is given
  // counterclockwise, the opposite way to the test above.
  const POINT outline[4] = {{0, 20}, {0, 50}, {40, 50}, {40, 10}};
  auto* prism = make<BgrPrismElement>(4, outline, 0, 20, bgrElementCode(1, 1), nullptr, 0, BGR_SELECT_FORE, nullptr, 0,
                                      BGR_NO_DEPTH_KEY);
  ASSERT_EQ(prism->build(0), 0);
  // Collected in reverse, the front again runs clockwise on the screen, as the block's front does.
  // Kept in the given order it would face the other way.
  std::vector<BgrFace*> faces = facesOf(dynamic_cast<BgrSolid*>(prism->primitives));
  ASSERT_EQ(faces.size(), 5u);
  // Inserted at the front, the edges run the outline backwards.
  EXPECT_EQ(worldOf(faces[0]), (std::vector<BgrPoint3D>{{0, 20, 0}, {40, 10, 0}, {40, 50, 0}, {0, 50, 0}, {0, 20, 0}}));
  // Down (as the first), right, up (against the first), left.
  const int16_t sides[4] = {BGR_SELECT_FORE, BGR_SELECT_FORE, BGR_SELECT_SHADE, BGR_SELECT_BACK};
  // The closing segment from (40, 10) to (0, 20) runs left and also down. Down would match the
  // first segment and give the fore fill, so the back fill shows that left decides.
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(faces[i + 1]->selector, sides[i]);
    EXPECT_EQ(faces[i + 1]->depthKey, BGR_NO_DEPTH_KEY);
  }
}

TEST_F(SolidElementTest, Wedge3DMeshAndItsShadeOutlines) {
  constexpr double kUp = 1.570796;
  BgrAttributes* colours = colors(RGB(200, 0, 0), RGB(255, 255, 255), RGB(100, 0, 0));
  // Four segments: the arc has three positions and the start.
  auto* wedge = make<BgrWedge3DElement>(60, 50, 10, 15, 20, kUp + 1.0, kUp, colours, bgrElementCode(2, 2), nullptr, 1,
                                        0, 10);
  ASSERT_EQ(wedge->build(0), 0);
  auto* solid = dynamic_cast<BgrSolid*>(wedge->primitives);
  ASSERT_NE(solid, nullptr);
  EXPECT_EQ(solid->depthKey, 10);
  // The faces come in a fixed order: the triangles of the rim, then the front, then the two radial
  // sides. There is no back face.
  std::vector<BgrFace*> faces = facesOf(solid);
  // 3 arc segments x 2 triangles, the front face and two radial sides.
  ASSERT_EQ(faces.size(), 9u);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(faces[i]->selector, BGR_SELECT_SHADE);
    EXPECT_EQ(faces[i]->depthKey, 11);
    EXPECT_EQ(faces[i]->edges->count, 3);
  }
  const BgrPoint3D centre{60, 50, 10};
  auto atFront = [](POINT p) { return BgrPoint3D{p.x, p.y, 10}; };
  // The front leaves out the arc point one step after the start, at 0.25, where the flat wedge
  // leaves out the one before the end, at 0.75. The two outlines therefore differ slightly for the
  // same angles.
  EXPECT_EQ(worldOf(faces[6]),
            (std::vector<BgrPoint3D>{centre, atFront(bgrCirclePoint(60, 50, 20, kUp)),
                                     atFront(bgrCirclePoint(60, 50, 20, kUp + 0.5)),
                                     atFront(bgrCirclePoint(60, 50, 20, kUp + 0.75)),
                                     atFront(bgrCirclePoint(60, 50, 20, kUp + 1.0)), centre}));
  EXPECT_EQ(faces[6]->selector, BGR_SELECT_FORE);
  EXPECT_EQ(faces[6]->depthKey, 10);
  for (int i = 7; i < 9; ++i) {
    EXPECT_EQ(faces[i]->selector, BGR_SELECT_SHADE);
    // The radial sides stay without a key although the wedge has one, while the rim is keyed 11
    // and the front 10.
    EXPECT_EQ(faces[i]->depthKey, BGR_NO_DEPTH_KEY);
    EXPECT_EQ(faces[i]->edges->count, 4);
  }
  // Every face is outlined in the shade colour of a private copy.
  ASSERT_NE(wedge->faceAttributes, nullptr);
  EXPECT_NE(wedge->faceAttributes, colours);
  // The copy's back colour is replaced by the shade, 100, 0, 0. The set that was passed in must
  // keep its white, which the next line checks.
  EXPECT_EQ(bgrBrushColor(wedge->faceAttributes->back), RGB(100, 0, 0));
  EXPECT_EQ(bgrBrushColor(colours->back), RGB(255, 255, 255));
  for (BgrFace* face : faces) EXPECT_EQ(face->attributes, wedge->faceAttributes);
}

TEST_F(SolidElementTest, Wedge3DOfOneSegmentStillHasItsSides) {
  // A span of 0.3 at radius 20 gives trunc(1.7) = 1 segment. No attribute set is passed, and the
  // build must still succeed.
  auto* wedge = make<BgrWedge3DElement>(60, 50, 0, 10, 20, 1.570796 + 0.3, 1.570796, nullptr, bgrElementCode(2, 2),
                                        nullptr, 1, 0, 0);
  ASSERT_EQ(wedge->build(0), 0);
  std::vector<BgrFace*> faces = facesOf(dynamic_cast<BgrSolid*>(wedge->primitives));
  EXPECT_EQ(faces.size(), 5u);  // one segment's two triangles, front, two sides
  // Three corners and the closing centre make four points.
  EXPECT_EQ(worldOf(faces[2]).size(), 4u);  // a triangle front: centre, start, end
}

}  // namespace
