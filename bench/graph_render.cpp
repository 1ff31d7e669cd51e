// Business graph rendering speed: whole renderings of a column graph into
// its cached bitmap, from the fonts and layout to the drawn display list,
// for 12 and up to 1,000 categories of 3 series. The time per element
// should stay flat as the categories grow.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/support/copy_labels.h"
#include "bgraph/draw/context/draw_context.h"
#include "bgraph/model/graph/graph.h"
#include "bgraph/model/graph/graph_types.h"
#include "bgraph/model/labels/label_expressions.h"
#include "bgraph/model/labels/label_texts.h"
#include "bgraph/model/scale/tick_labels.h"
#include "bgraph/model/series/series.h"
#include "bgraph/render/pipeline/graph_bitmap.h"
#include "bgraph/values/string_value.h"
#include "bgraph/values/value_text.h"
#include "platform/gdi/gdi.h"
#include "runtime/memory/pool_heap.h"

namespace {

// The texts of the display items: fixed words, so that no label report is
// needed.
BgrValue* fixedText(BgrGraph* graph, int16_t item, int32_t series, int32_t) {
  const std::string text = item == 1 ? "Sales" : "Series " + std::to_string(series);
  return shObjectNew<BgrStringValue>(graph->heap, graph->ownerTag, bgrDisplayItemPart(item, graph), text.c_str());
}

constexpr BgrLabelTexts kFixedTexts = {fixedText};

int64_t elementCount(const BgrGraph* graph) {
  int64_t count = 0;
  for (ShChainLink* link = graph->drawContext->elementList; link; link = link->next) ++count;
  return count;
}

void BM_RenderColumnsToBitmap(benchmark::State& state) {
  bgrInstallTextDrawer();
  CopyLabels labels;
  bgrSetLabelSource(&labels);
  bgrSetLabelTexts(&kFixedTexts);
  PoolHeap* heap = shPoolCreate(0);
  BgrGraph* graph = bgrCreateGraph(nullptr, heap, 0, 600, 400);
  bgrSetGraphType(BGR_TYPE_COLUMN, 0, graph);
  for (int s = 1; s <= 3; ++s) {
    BgrSeries* series = bgrGraphSeries(bgrAddSeries(("Series " + std::to_string(s)).c_str(), 0, graph), graph);
    for (int64_t c = 1; c <= state.range(0); ++c)
      bgrSeriesAddPointText(series, 0, ("C" + std::to_string(c)).c_str(), static_cast<double>((c * 37 + s) % 100));
  }
  HDC reference = CreateCompatibleDC(0);
  for (auto _ : state) {
    graph->changed = 1;
    benchmark::DoNotOptimize(bgrRenderToBitmap(reference, graph));
  }
  const int64_t elements = elementCount(graph);
  state.counters["elements"] = static_cast<double>(elements);
  state.counters["per_element"] = benchmark::Counter(static_cast<double>(elements * state.iterations()),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.SetComplexityN(state.range(0));
  DeleteDC(reference);
  bgrDestroyGraph(graph);
  shPoolDestroy(heap);
  bgrSetLabelTexts(nullptr);
  bgrSetLabelSource(nullptr);
}
BENCHMARK(BM_RenderColumnsToBitmap)->Arg(12)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
