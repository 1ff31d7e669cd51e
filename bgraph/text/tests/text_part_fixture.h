// Text parts in the fixed-metric test face (characters half as wide as
// the font is high, no external leading) measured on a memory DC, with a
// drawing context and an attribute set for the drawing tests.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "bgraph/draw/attributes/attributes.h"
#include "bgraph/draw/context/draw_context.h"
#include "bgraph/draw/draw_objects.h"
#include "bgraph/draw/tests/draw_fixture.h"
#include "bgraph/text/tests/graph_text_fixture.h"
#include "bgraph/text/text_part.h"
#include "platform/gdi/gdi.h"

class TextPartTest : public GraphTextTest {
 protected:
  void SetUp() override {
    GraphTextTest::SetUp();
    dc = CreateCompatibleDC(0);
    graph = shObjectNew<FakeGraph>(heap, tag);
    context = shObjectNew<BgrDrawContext>(heap, tag, graph);
  }
  void TearDown() override {
    for (BgrTextPart* part : parts) bgrDeleteObject(part);
    bgrDeleteObject(context);
    bgrDeleteObject(graph);
    DeleteDC(dc);
    GraphTextTest::TearDown();
  }

  // A part in the test face `height` pixels high at `escapement`, without
  // auto-size; deleted by the fixture.
  BgrTextPart* testPart(int16_t height = 20, int16_t escapement = 0) {
    auto* part = shObjectNew<BgrTextPart>(heap, tag);
    strcpy(part->logFont.lfFaceName, TEST_FONT_FACE);
    part->logFont.lfHeight = height;
    part->logFont.lfEscapement = escapement;
    part->autoSize = 0;
    parts.push_back(part);
    return part;
  }

  // Gives `part` an attribute set of its own in the fixture's context.
  static void giveColors(BgrTextPart* part, BgrDrawContext* context, uint32_t fore, uint32_t back) {
    part->context = context;
    part->attributes = bgrAllocLike<BgrAttributes>(context, context, fore, back, RGB(0, 128, 0), 0);
    part->ownsAttributes = 1;
  }

  HDC dc = 0;
  FakeGraph* graph = nullptr;
  BgrDrawContext* context = nullptr;
  std::vector<BgrTextPart*> parts;
};
