// Business graph axis scaling speed: the axis preparation of a scatter
// graph (extents over every point, then the number scaling), and the
// tick-label walk of a column graph's category axis with one label per
// category, for 100 to 1,000,000 points. Both should grow linearly.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/support/copy_labels.h"
#include "bgraph/draw/draw_objects.h"
#include "bgraph/model/axes/axis.h"
#include "bgraph/model/categories/category_list.h"
#include "bgraph/model/graph/graph.h"
#include "bgraph/model/graph/graph_types.h"
#include "bgraph/model/scale/data_extents.h"
#include "bgraph/model/scale/tick_labels.h"
#include "bgraph/model/series/series.h"
#include "bgraph/values/number_value.h"
#include "bgraph/values/string_value.h"
#include "runtime/memory/pool_heap.h"

namespace {

struct BenchGraph {
  explicit BenchGraph(int16_t type) {
    heap = shPoolCreate(0);
    graph = bgrCreateGraph(nullptr, heap, 0, 600, 400);
    bgrSetGraphType(type, 0, graph);
  }
  // The graph was created in this heap, so it must be destroyed while the heap still exists.
  ~BenchGraph() {
    bgrDestroyGraph(graph);
    shPoolDestroy(heap);
  }
  PoolHeap* heap;
  BgrGraph* graph;
};

void BM_AutoscaleScatter(benchmark::State& state) {
  BenchGraph bench(BGR_TYPE_SCATTER);
  BgrSeries* series = bgrGraphSeries(bgrAddSeries("s", 0, bench.graph), bench.graph);
  // Scatters the points without random numbers: x runs from -300 to 676 and y from 0 to 10006. The
  // 64-bit index matters, since 999,999 * 7919 is far beyond 32 bits.
  for (int64_t i = 0; i < state.range(0); ++i)
    bgrSeriesAddPointXY(series, 0, static_cast<double>(i % 977) - 300, static_cast<double>((i * 7919) % 10007));
  for (auto _ : state) benchmark::DoNotOptimize(bgrAutoscaleAxes(bench.graph));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_AutoscaleScatter)->Arg(100)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_CategoryTickWalk(benchmark::State& state) {
  BenchGraph bench(BGR_TYPE_COLUMN);
  BgrCategoryList* categories = bench.graph->categories;
  // Set before the categories are added, so that they are added with sorting off.
  categories->sortMode = BGR_SORT_NONE;
  for (int64_t i = 0; i < state.range(0); ++i)
    bgrCategoryAdd(categories, bgrAllocLike<BgrNumberValue>(categories, nullptr, static_cast<double>(i)), 0, 0);
  CopyLabels labels;
  bgrSetLabelSource(&labels);
  BgrAxis* axis = bench.graph->categoryAxis;
  // The axis is scaled once, before the loop, so that only the walk is timed.
  bgrAutoscaleAxes(bench.graph);
  for (auto _ : state) {
    int64_t ticks = 0;
    // A result of 0 means that the axis holds a label to read; another value ends the walk. The
    // count goes up once for each label.
    for (int16_t result = bgrAxisFirstLabel(axis); result == 0; ++ticks) {
      BgrValue* shown = axis->labelText;
      result = bgrAxisNextLabel(axis);
      // The walker owns each label. It is deleted only after the step to the next, because the
      // axis still points to it during that call.
      bgrDeleteObject(shown);
    }
    // Clears the pointer so that neither the next walk nor the graph's destruction can meet a
    // label that was deleted above.
    axis->labelText = nullptr;
    benchmark::DoNotOptimize(ticks);
  }
  // The label source is a local object installed by address, so it has to be withdrawn before the
  // function returns.
  bgrSetLabelSource(nullptr);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CategoryTickWalk)->Arg(100)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
