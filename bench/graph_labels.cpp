// The label texts of one rendering of a 12-point column graph: the graph's
// context, then for every point its value label and for every category its
// axis label. Once with the label report compiled for each rendering and
// destroyed after it, once with the report kept while its source is
// unchanged, as graphs now keep it.
#include <benchmark/benchmark.h>

#include "bgraph/model/graph/graph.h"
#include "bgraph/model/labels/label_context.h"
#include "bgraph/model/labels/label_report.h"
#include "bgraph/model/labels/label_texts.h"
#include "bgraph/model/series/series.h"
#include "bgraph/values/number_value.h"
#include "bgraph/values/string_value.h"
#include "control/window/control_classes.h"
#include "engine/engine_module.h"
#include "runtime/memory/pool_heap.h"

namespace {

constexpr int kPoints = 12;

struct ColumnGraph {
  ColumnGraph() {
    gfEngineRegister();
    gfCtlLibInit(0);
    heap = shPoolCreate(0);
    graph = bgrCreateGraph(nullptr, heap, 0, 600, 400);
    const int32_t n = bgrAddSeries("Sales", 0, graph);
    BgrSeries* series = bgrGraphSeries(n, graph);
    for (int point = 1; point <= kPoints; ++point) {
      const std::string name = "Month " + std::to_string(point);
      bgrAddDataPoint(series, 0, shObjectNew<BgrStringValue>(heap, graph->ownerTag, nullptr, name.c_str()),
                      shObjectNew<BgrNumberValue>(heap, graph->ownerTag, nullptr, 100.0 * point));
    }
  }
  ~ColumnGraph() {
    bgrDestroyGraph(graph);
    shPoolDestroy(heap);
    gfCtlLibExit();
  }

  // The texts one rendering reads; false when one was missing.
  bool render() {
    if (bgrCreateLabelReport(graph) != 0 || bgrSetLabelGraphRow(graph) != 0) return false;
    for (int point = 1; point <= kPoints; ++point) {
      for (int16_t item : {int16_t{7}, int16_t{6}}) {
        BgrValue* text = bgrLabelTexts().text(graph, item, item == 7 ? 1 : 0, point);
        if (!text) return false;
        text->shObjectDelete(SH_DELETE_FREE);
      }
    }
    return true;
  }

  PoolHeap* heap;
  BgrGraph* graph;
};

void renderingsCompilingEachTime(benchmark::State& state) {
  ColumnGraph column;
  for (auto _ : state) {
    if (!column.render()) state.SkipWithError("a label was missing");
    bgrDestroyLabelReport(column.graph);
  }
  state.counters["renderings/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(renderingsCompilingEachTime);

void renderingsKeepingTheReport(benchmark::State& state) {
  ColumnGraph column;
  for (auto _ : state) {
    if (!column.render()) state.SkipWithError("a label was missing");
  }
  state.counters["renderings/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(renderingsKeepingTheReport);

}  // namespace
