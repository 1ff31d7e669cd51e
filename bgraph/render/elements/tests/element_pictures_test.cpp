// Elements drawn through the display list and the 3D view into a real
// surface, held to checked-in pictures: 3D columns on a floor with a 3D
// area behind them, and a 3D pie beside a flat one. These show that the
// faces turned to the viewer are the ones drawn.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "bgraph/draw/context/display_list.h"
#include "bgraph/draw/layout/layout.h"
#include "bgraph/draw/view3d/view_3d.h"
#include "bgraph/render/elements/flat_elements.h"
#include "bgraph/render/elements/solid_elements.h"
#include "bgraph/render/elements/tests/elements_fixture.h"
#include "platform/gdi/region.h"
#include "platform/gdi/surface.h"
#include "platform/gdi/surface_dc.h"
#include "platform/gdi/tests/picture_match.h"

namespace {

class ElementPictureTest : public ElementTest {
 protected:
  // Lays the graph out as a chart of width x height centred in it, with a
  // depth of `depthPixels`, and points its context at a new white surface.
  void lay(int width, int height, int depthPixels, int16_t family) {
    graph->family = family;
    graph->layout->width[2] = width;
    graph->layout->height[2] = height;
    graph->layout->width[6] = depthPixels;
    graph->depth = 1.0;
    graph->plotCentreXValue = width / 2;
    graph->plotCentreYValue = height / 2;
    graph->elevationDegrees = 20;
    graph->rotationDegrees = -20;
    graph->perspectiveValue = 2;
    surface = makeSurface(width, height, 24, 0xFFFFFF);
    dc = createSurfaceDC(surface, {0, 0}, Region(RECT{0, 0, width, height}));
    context->reference = dc;
    context->target = dc;
    bgrBuildViewMatrix(context->view);
  }
  void TearDown() override {
    bgrResetDrawContext(context);
    if (dc) DeleteDC(dc);
    ElementTest::TearDown();
  }
  void draw() { ASSERT_EQ(bgrRunDrawStages(BGR_STAGE_BUILD, context), 0); }
  std::string picture(const char* name) { return std::string(GF_TESTDATA) + "/bgraph/" + name; }

  std::shared_ptr<Surface> surface;
  HDC dc = 0;
};

TEST_F(ElementPictureTest, ColumnsAndAreaIn3D) {
  lay(240, 180, 90, BGR_FAMILY_COLUMN);
  const uint32_t code = bgrElementCode(2, 2);
  make<BgrQuad3DElement>(BgrPoint3D{30, 150, 0}, BgrPoint3D{210, 150, 0}, BgrPoint3D{210, 150, 90},
                         BgrPoint3D{30, 150, 90}, BGR_SELECT_SHADE, bgrElementCode(51, 51), nullptr, 0,
                         colors(RGB(192, 192, 192), RGB(0, 0, 0), RGB(160, 160, 160)), 0, 99999);
  make<BgrQuad3DElement>(BgrPoint3D{30, 150, 90}, BgrPoint3D{210, 150, 90}, BgrPoint3D{210, 30, 90},
                         BgrPoint3D{30, 30, 90}, BGR_SELECT_FORE, bgrElementCode(51, 51), nullptr, 0,
                         colors(RGB(224, 224, 224), RGB(0, 0, 0), RGB(160, 160, 160)), 0, 99998);
  const POINT area[6] = {{30, 150}, {30, 100}, {90, 70}, {150, 110}, {210, 80}, {210, 150}};
  make<BgrPrismElement>(6, area, 55, 30, bgrElementCode(1, 1), nullptr, 0, BGR_SELECT_FORE,
                        colors(RGB(0, 160, 0), RGB(0, 0, 0), RGB(0, 90, 0)), 0, 90000);
  const int32_t heights[3] = {60, 100, 40};
  for (int i = 0; i < 3; ++i) {
    make<BgrBlockElement>(45 + 60 * i, 150, 10, 30, heights[i], 30, code, nullptr, i + 1,
                          colors(RGB(200, 0, 0), RGB(0, 0, 0), RGB(110, 0, 0)), 0, 75000 - 6 * i);
  }
  draw();
  expectMatchesPicture(*surface, picture("elements_columns_3d.png"));
}

TEST_F(ElementPictureTest, PieIn3DBesideAFlatPie) {
  lay(320, 160, 100, BGR_FAMILY_PIE);
  graph->plotCentreXValue = 90;
  bgrBuildViewMatrix(context->view);
  const COLORREF fills[3] = {RGB(220, 0, 0), RGB(0, 170, 0), RGB(0, 0, 220)};
  const double angles[4] = {1.570796, 3.141592, 4.712388, 7.853980};  // values 1, 1, 2
  for (int m = 0; m < 3; ++m) {
    const COLORREF shade = (fills[m] & 0xFEFEFE) >> 1;
    make<BgrWedge3DElement>(90, 80, 0, 20, 60, angles[m + 1], angles[m], colors(fills[m], RGB(255, 255, 255), shade),
                            bgrElementCode(2, 2), nullptr, m + 1, 0, 0);
    make<BgrWedgeElement>(99999, 240, 80, 60, angles[m + 1], angles[m], colors(fills[m], RGB(0, 0, 0), shade),
                          bgrElementCode(2, 2), nullptr, m + 1, 0);
  }
  draw();
  expectMatchesPicture(*surface, picture("elements_pies.png"));
}

}  // namespace
