// A graph of its own with a canvas as its drawing surfaces for the element
// tests, and readers that list what an element built: its primitives, their
// points, keys and selectors, and the world corners of a face.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "bgraph/draw/attributes/attributes.h"
#include "bgraph/draw/context/draw_context.h"
#include "bgraph/draw/draw_objects.h"
#include "bgraph/draw/primitives/flat_primitives.h"
#include "bgraph/draw/primitives/solid_primitives.h"
#include "bgraph/draw/primitives/text_primitives.h"
#include "bgraph/draw/tests/draw_fixture.h"
#include "bgraph/model/graph/graph.h"
#include "bgraph/render/elements/element.h"
#include "bgraph/text/tests/graph_text_fixture.h"
#include "platform/gdi/tests/canvas.h"

inline bool operator==(const POINT& a, const POINT& b) { return a.x == b.x && a.y == b.y; }

inline std::ostream& operator<<(std::ostream& out, const POINT& p) { return out << "(" << p.x << "," << p.y << ")"; }

inline std::ostream& operator<<(std::ostream& out, const BgrPoint3D& p) {
  return out << "(" << p.x << "," << p.y << "," << p.z << ")";
}

class ElementTest : public GraphTextTest {
 protected:
  void SetUp() override {
    GraphTextTest::SetUp();
    graph = bgrCreateGraph(nullptr, heap, 0, 400, 300);
    ASSERT_NE(graph, nullptr);
    context = graph->drawContext;
    context->reference = canvas.dc();
    context->target = canvas.dc();
  }
  void TearDown() override {
    bgrDestroyGraph(graph);
    GraphTextTest::TearDown();
  }

  // A new element of kind T owned by the graph, in the element list.
  template <typename T, typename... Arguments>
  T* make(Arguments&&... arguments) {
    return bgrAllocLike<T>(graph, static_cast<BgrPart*>(graph), &context->elementList,
                           std::forward<Arguments>(arguments)...);
  }

  // An attribute set of the graph's context, as plot routines hand over.
  BgrAttributes* colors(uint32_t fore = RGB(255, 0, 0), uint32_t back = RGB(0, 0, 255),
                        uint32_t shade = RGB(0, 128, 0)) {
    return bgrAllocLike<BgrAttributes>(graph, context, fore, back, shade, 0);
  }

  BgrGraph* graph = nullptr;
  BgrDrawContext* context = nullptr;
  Canvas canvas{120, 100};
};

inline std::vector<BgrPrimitive*> primitivesOf(const BgrShape* element) {
  std::vector<BgrPrimitive*> list;
  for (BgrPrimitive* p = element->primitives; p; p = p->nextInElement) list.push_back(p);
  return list;
}

// The points of a 2D polyline or polygon primitive.
inline std::vector<POINT> pointsOf(BgrPrimitive* primitive) {
  if (auto* line = dynamic_cast<BgrPolyline*>(primitive)) return {line->points, line->points + line->count};
  if (auto* polygon = dynamic_cast<BgrPolygon*>(primitive)) return {polygon->points, polygon->points + polygon->count};
  return {};
}

// The world points of a 3D outline primitive's vertices.
inline std::vector<BgrPoint3D> worldOf(const BgrVertexOutline3D* outline) {
  std::vector<BgrPoint3D> points;
  for (int32_t i = 0; i < outline->count; ++i) points.push_back(outline->vertices[i]->world);
  return points;
}

// The world points of a face's joined outline, closed.
inline std::vector<BgrPoint3D> worldOf(const BgrFace* face) {
  std::vector<BgrPoint3D> points;
  for (const BgrVertex* vertex : bgrFaceOutline(face)) points.push_back(vertex->world);
  return points;
}

inline std::vector<BgrFace*> facesOf(const BgrSolid* solid) {
  std::vector<BgrFace*> faces;
  for (BgrFace* face = solid->firstFace; face; face = face->nextFace) faces.push_back(face);
  return faces;
}
