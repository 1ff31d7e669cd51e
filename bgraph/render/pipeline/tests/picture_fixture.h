// Whole graphs painted through the paint entry at 400 x 300 into a white
// surface and compared with a checked-in picture of testdata/bgraph/.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "bgraph/render/layout/tests/layout_fixture.h"
#include "bgraph/render/pipeline/graph_bitmap.h"
#include "platform/gdi/surface.h"
#include "platform/gdi/surface_dc.h"
#include "platform/gdi/tests/picture_match.h"

class PictureTest : public LayoutTest {
 protected:
  // Paints the graph into a new white surface and compares it with
  // testdata/bgraph/`name`.
  void expectPicture(const std::string& name) {
    std::shared_ptr<Surface> drawn = makeSurface(400, 300, 24, 0xFFFFFF);
    HDC target = createSurfaceDC(drawn, {0, 0}, Region(RECT{0, 0, 400, 300}));
    ASSERT_EQ(bgrPaintGraph(target, target, 0, 0, 400, 300, graph), 0);
    DeleteDC(target);
    expectMatchesPicture(*drawn, std::string(GF_TESTDATA) + "/bgraph/" + name);
  }
};
