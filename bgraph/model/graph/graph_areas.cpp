// Outlines of the graph's layout areas, the axis-area hit test and the
// highlight of an area on the graph's window.
#include "bgraph/model/graph/graph_areas.h"

#include <cmath>

#include "bgraph/draw/context/draw_context.h"
#include "bgraph/draw/context/shape.h"
#include "bgraph/draw/layout/layout.h"
#include "bgraph/draw/primitives/primitive.h"
#include "bgraph/draw/primitives/vertex.h"
#include "bgraph/draw/view3d/view_3d.h"
#include "bgraph/model/axes/axis.h"
#include "bgraph/model/graph/graph.h"
#include "platform/gdi/gdi.h"
#include "platform/user/paint/paint.h"

namespace {

// Title element codes of the axis titles.
constexpr int16_t kDepthTitleCode = 5;
constexpr int16_t kHorizontalTitleCode = 6;
constexpr int16_t kVerticalTitleCode = 7;

void closedBox(int32_t left, int32_t top, int32_t right, int32_t bottom, POINT points[5]) {
  points[0] = {left, top};
  points[1] = {right, top};
  points[2] = {right, bottom};
  points[3] = {left, bottom};
  points[4] = points[0];
}

void offset(int32_t dx, int32_t dy, POINT points[5]) {
  for (int i = 0; i < 5; ++i) {
    points[i].x += dx;
    points[i].y += dy;
  }
}

bool bar(const BgrGraph* graph) { return graph->family == BGR_FAMILY_BAR; }

// The box of the first primitive of the title element of `code`.
int16_t titleBox(int16_t code, BgrGraph* graph, POINT points[5]) {
  BgrShape* element = bgrFindElement(code, graph);
  if (!element || !element->primitives) return -1;
  const BgrBounds& bounds = element->primitives->bounds;
  closedBox(bounds.least[0], bounds.least[1], bounds.greatest[0], bounds.greatest[1], points);
  return 0;
}

BgrPoint3D projected(BgrView3D* view, int32_t x, int32_t y, int32_t z) {
  BgrPoint3D point{x, y, z};
  view->project(&point);
  return point;
}

// The depth at which a label area lies: the back of the plot box for the
// horizontal labels when the view looks at the box from below with a
// negative elevation, and for the vertical labels when the box is seen
// from the right with a positive rotation (the tests that move these areas
// in the 3D layout); else the front.
int32_t labelDepth(int16_t area, BgrGraph* graph, BgrView3D* view) {
  const int32_t back = static_cast<int32_t>(std::trunc(graph->layout->width[6] * graph->depth + 0.5)) - 2;
  if (area == 6 && graph->elevationDegrees < 0) {
    const int32_t x = graph->width / 2, y = graph->marginY;
    if (projected(view, x, y, 0).y <= projected(view, x, y, back).y) return back;
  }
  if (area == 7 && graph->rotationDegrees > 0) {
    const int32_t x = graph->width - graph->marginX, y = graph->height / 2;
    if (projected(view, x, y, 0).x >= projected(view, x, y, back).x) return back;
  }
  return 0;
}

// The label area's corners projected through the 3D view at its depth.
int16_t projectedArea(int16_t area, BgrGraph* graph, POINT points[5]) {
  const BgrLayout* layout = graph->layout;
  BgrView3D* view = graph->drawContext ? graph->drawContext->view : nullptr;
  if (!view) return -1;
  const int32_t left = layout->x[area], top = layout->y[area];
  const int32_t right = left + layout->width[area], bottom = top + layout->height[area];
  const POINT corners[4] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
  const int32_t depth = labelDepth(area, graph, view);
  for (int i = 0; i < 4; ++i) {
    const BgrPoint3D point = projected(view, corners[i].x, corners[i].y, depth);
    points[i] = {point.x, point.y};
  }
  points[4] = points[0];
  return 0;
}

// The layout area of an object code, -1 for none.
int16_t areaOfCode(int16_t code, const BgrGraph* graph) {
  switch (code) {
    case 4: return 0;
    case 5: return 5;
    case 6: return bar(graph) ? 4 : 3;
    case 7: return bar(graph) ? 3 : 4;
    case 8: return 1;
    case 9: return 8;
    case 10: return bar(graph) ? 7 : 6;
    case 11: return bar(graph) ? 6 : 7;
    default: return -1;
  }
}

}  // namespace

int16_t bgrAreaPolygon(int16_t area, int32_t dx, int32_t dy, POINT points[5], BgrGraph* graph) {
  if (!graph->layout || area < 0 || area >= BGR_LAYOUT_AREAS) return -1;
  int16_t result = 0;
  if (!graph->is3D || area <= 1) {
    const BgrLayout* layout = graph->layout;
    closedBox(layout->x[area], layout->y[area], layout->x[area] + layout->width[area],
              layout->y[area] + layout->height[area], points);
  } else if (area >= 3 && area <= 5) {
    const int16_t horizontal = bar(graph) ? kVerticalTitleCode : kHorizontalTitleCode;
    const int16_t vertical = bar(graph) ? kHorizontalTitleCode : kVerticalTitleCode;
    result = titleBox(area == 3 ? horizontal : area == 4 ? vertical : kDepthTitleCode, graph, points);
  } else if (area >= 6 && area <= 8) {
    result = projectedArea(area, graph, points);
  } else {
    result = -1;
  }
  if (result == 0) offset(dx, dy, points);
  return result;
}

int16_t bgrAxisAt(HWND, int32_t x, int32_t y, int16_t* kind, BgrGraph* graph) {
  if (graph->family == BGR_FAMILY_PIE) return 0;
  BgrAxis* owners[3] = {bar(graph) ? graph->valuesAxis : graph->categoryAxis,
                              bar(graph) ? graph->categoryAxis : graph->valuesAxis, graph->seriesAxis};
  const int areas = graph->is3D ? 3 : 2;
  for (int i = 0; i < areas; ++i) {
    POINT points[5];
    if (bgrAreaPolygon(static_cast<int16_t>(6 + i), 0, 0, points, graph) != 0) continue;
    if (bgrPointInPolygon(points, 5, x, y)) {
      if (kind && owners[i]) *kind = owners[i]->partKind();
      return 0;
    }
  }
  return 0;
}

int16_t bgrHighlightArea(HWND window, int32_t dx, int32_t dy, int16_t code, BgrGraph* graph) {
  if (code == 12) return 0;
  const int16_t area = areaOfCode(code, graph);
  if (area < 0) return -1;
  POINT points[5];
  if (bgrAreaPolygon(area, dx, dy, points, graph) != 0) return -1;
  HDC dc = GetDC(window);
  if (!dc) return -1;
  HRGN region = CreatePolygonRgn(points, 5, WINDING);
  if (region) {
    InvertRgn(dc, region);
    DeleteObject(region);
  }
  ReleaseDC(window, dc);
  return 0;
}
