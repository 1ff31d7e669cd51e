// Business graph drawing speed: projecting points through the 3D view, and
// ordering and drawing a display list of 3D bars (one polygon each, keyed as
// a column graph keys them) into a 600 x 400 page, whose draw-list insertion
// is a linear walk per primitive.
#include <benchmark/benchmark.h>

#include "bgraph/draw/attributes/attributes.h"
#include "bgraph/draw/context/display_list.h"
#include "bgraph/draw/context/draw_context.h"
#include "bgraph/draw/context/part.h"
#include "bgraph/draw/context/shape.h"
#include "bgraph/draw/draw_objects.h"
#include "bgraph/draw/primitives/solid_primitives.h"
#include "bgraph/draw/view3d/view_3d.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/surface.h"
#include "platform/gdi/surface_dc.h"

namespace {

// Answers the drawing code's questions with constants, so that a scene needs no real graph model.
// The plot centre (300, 200) is the middle of the 600 x 400 chart.
class BenchGraph : public BgrGraphItem {
 public:
  using BgrGraphItem::BgrGraphItem;
  int16_t partKind() override { return 0; }
  int32_t chartWidth() override { return 600; }
  int32_t chartHeight() override { return 400; }
  int32_t depthExtent() override { return 100; }
  int32_t plotCentreX() override { return 300; }
  int32_t plotCentreY() override { return 200; }
  int16_t elevation() override { return 20; }
  int16_t rotation() override { return -20; }
  int16_t perspective() override { return 2; }
  int16_t hasAxes() override { return 1; }
  int16_t hasAxes2() override { return 1; }
};

class BenchPart : public BgrPart {
 public:
  using BgrPart::BgrPart;
  int16_t partKind() override { return 9; }
};

// An element building `count` bars as 3D polygons with falling keys.
class Bars : public BgrShape {
 public:
  Bars(PoolHeap* heap, uint32_t tag, BgrPart* part, ShChainLink** list, int32_t count)
      : BgrShape(heap, tag, part, list, 0x00330033, 0, 75000), count(count) {}
  int16_t build(int16_t) override {
    // Each build starts from nothing; otherwise repeated renderings would pile new bars on top of
    // those from the pass before.
    bgrFreeElementPrimitives(this);
    BgrDrawContext* context = part->context;
    for (int32_t i = 0; i < count; ++i) {
      // Spreads the bars over the page: x stays within 20 to 573, the height within 20 to 319, and
      // z takes the five depths 0 to 80. Bar 100 gets x = 20 + 700 % 560 = 160, h = 20 + 1300 %
      // 300 = 120 and z = 0.
      int32_t x = 20 + (i * 7) % 560, h = 20 + (i * 13) % 300, z = (i % 5) * 20;
      // Walks round the front face from the lower left corner. All bars stand on y = 380 and grow
      // towards smaller y.
      const BgrPoint3D corners[] = {{x, 380, z}, {x, 380 - h, z}, {x + 6, 380 - h, z}, {x + 6, 380, z}};
      // The key falls by 6 a bar and starts over after 50, so it ranges from 75000 down to 74706.
      // With 1,000 bars each key is shared by 20, which makes the ordering deal with ties too.
      bgrAllocLike<BgrPolygon3D>(context, this, &context->primitiveList, corners, 4, BGR_SELECT_FORE, nullptr,
                                 static_cast<int16_t>(0), 75000 - 6 * (i % 50));
    }
    return 0;
  }
  int32_t count;
};

struct Scene {
  // The surface and DC have initialisers of their own and exist before this body runs, so the
  // context can be given the DC here.
  explicit Scene(int32_t bars) {
    heap = shPoolCreate(0);
    tag = shPoolNewTag(heap);
    graph = shObjectNew<BenchGraph>(heap, tag);
    context = shObjectNew<BgrDrawContext>(heap, tag, graph);
    part = shObjectNew<BenchPart>(heap, tag);
    part->context = context;
    part->attributes = bgrAllocLike<BgrAttributes>(context, context, RGB(200, 0, 0), RGB(0, 0, 0), RGB(90, 0, 0), 0);
    // Hands the attributes to the part; the destructor below does not delete them itself.
    part->ownsAttributes = 1;
    context->reference = context->target = dc;
    // The view must be built before points are projected, and the projection benchmark runs no
    // draw stage that could do it.
    context->view->build();
    // This only registers the element. Its polygons are made when the build stage calls build().
    bgrAllocLike<Bars>(context, part, &context->elementList, bars);
  }
  // Goes from user to used: the part points to the context and the context to the graph. The heap
  // they were allocated from follows after them.
  ~Scene() {
    bgrDeleteObject(part);
    bgrDeleteObject(context);
    bgrDeleteObject(graph);
    shPoolDestroy(heap);
    DeleteDC(dc);
  }
  std::shared_ptr<Surface> surface = makeSurface(600, 400, 24, RGB(255, 255, 255));
  HDC dc = createSurfaceDC(surface, {0, 0}, Region(RECT{0, 0, 600, 400}));
  PoolHeap* heap;
  uint32_t tag;
  BenchGraph* graph;
  BgrDrawContext* context;
  BenchPart* part;
};

void BM_ProjectPoint(benchmark::State& state) {
  Scene scene(0);
  BgrPoint3D point{0, 0, 0};
  int32_t i = 0;
  for (auto _ : state) {
    // Set again in each pass because the projection overwrites the point in place. The coordinates
    // stay inside the 600 x 400 x 100 box and repeat after 1,200 passes.
    point = {i % 600, i % 400, i % 100};
    scene.context->view->project(&point);
    benchmark::DoNotOptimize(point);
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ProjectPoint);

// Builds, orders and draws the bars once an iteration.
void BM_RenderBars(benchmark::State& state) {
  Scene scene(static_cast<int32_t>(state.range(0)));
  for (auto _ : state) bgrRunDrawStages(BGR_STAGE_BUILD, scene.context);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RenderBars)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// Orders the built bars again (projection and insertion only).
void BM_OrderBars(benchmark::State& state) {
  Scene scene(static_cast<int32_t>(state.range(0)));
  // Runs once, untimed, so that the primitives exist before the loop orders them.
  bgrRunDrawStages(BGR_STAGE_BUILD, scene.context);
  for (auto _ : state) bgrOrderPrimitives(scene.context);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_OrderBars)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
