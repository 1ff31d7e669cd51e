// The series' point slots as the categories move them, and the graph's
// series array.
#include "bgraph/model/series/series.h"

#include <cstring>

#include "bgraph/draw/attributes/attributes.h"
#include "bgraph/draw/draw_objects.h"
#include "bgraph/model/graph/graph.h"
#include "bgraph/values/string_value.h"

namespace {

constexpr int32_t kPointArrayStep = 25;

}  // namespace

BgrSeries::BgrSeries(PoolHeap* heap, uint32_t ownerTag, BgrGraph* graph, const char* name)
    : BgrPart(heap, ownerTag, graph ? graph->attributes : nullptr),
      graph(graph),
      name(shObjectNew<BgrStringValue>(heap, ownerTag, graph ? graph->axisTextPart : nullptr, name)),
      points(shObjectNew<ShPtrArray>(heap, ownerTag, kPointArrayStep)) {}

BgrSeries::BgrSeries(PoolHeap* heap, uint32_t ownerTag, const BgrSeries& source, BgrGraph* graph)
    : BgrPart(heap, ownerTag, source, graph ? graph->attributes : nullptr),
      graph(graph),
      name(source.name ? shObjectNew<BgrStringValue>(heap, ownerTag, *source.name) : nullptr),
      points(shObjectNew<ShPtrArray>(heap, ownerTag, kPointArrayStep)) {
  for (int32_t n = bgrSeriesPointCount(&source); n >= 1; --n) {
    const BgrDataPoint* point = bgrSeriesPointAt(n, &source);
    if (point) bgrSeriesStorePoint(n, shObjectNew<BgrDataPoint>(heap, ownerTag, *point), this);
  }
}

BgrSeries::~BgrSeries() {
  bgrSeriesClearPoints(this);
  if (ownsLineAttributes) bgrDeleteObject(lineAttributes);
  bgrDeleteObject(points);
  bgrDeleteObject(name);
}

int32_t bgrSeriesPointCount(const BgrSeries* series) { return series->points ? series->points->count : 0; }

BgrDataPoint* bgrSeriesPointAt(int32_t n, const BgrSeries* series) {
  return static_cast<BgrDataPoint*>(bgrArrayAt(n, series->points));
}

int16_t bgrSeriesStorePoint(int32_t n, BgrDataPoint* point, BgrSeries* series) {
  BgrDataPoint* old = bgrSeriesPointAt(n, series);
  if (n < 1 || !series->points || shPtrArraySet(n, point, series->points) == 0) {
    bgrDeleteObject(point);
    return -1;
  }
  bgrDeleteObject(old);
  return 0;
}

int32_t bgrSeriesInsertPoint(BgrSeries* series, int32_t n) {
  if (n < 1 || !series->points) return -1;
  if (n > series->points->count) return shPtrArraySet(n, nullptr, series->points) ? n : -1;
  return shPtrArrayInsert(nullptr, n, series->points) ? n : -1;
}

int16_t bgrSeriesDeletePoint(int32_t n, BgrSeries* series) {
  if (n < 1 || n > bgrSeriesPointCount(series)) return -1;
  bgrDeleteObject(bgrSeriesPointAt(n, series));
  shPtrArrayRemove(n, series->points);
  return 0;
}

int16_t bgrSeriesSwapPoints(int32_t i, int32_t j, BgrSeries* series) {
  if (i < 1 || j < 1 || !series->points) return -1;
  return shPtrArraySwap(i, j, series->points) == 0 ? 0 : -1;
}

int16_t bgrSeriesClearPoints(BgrSeries* series) {
  for (int32_t n = 1; n <= bgrSeriesPointCount(series); ++n) bgrDeleteObject(bgrSeriesPointAt(n, series));
  if (series->points) shPtrArrayClear(series->points);
  return 0;
}

BgrSeries* bgrGraphSeries(int32_t n, const BgrGraph* graph) {
  return static_cast<BgrSeries*>(bgrArrayAt(n, graph->series));
}

int32_t bgrGraphSeriesCount(const BgrGraph* graph) { return graph->series ? graph->series->count : 0; }

int32_t bgrAddSeries(const char* name, int32_t position, BgrGraph* graph) {
  if (position < 0 || !graph->series) return -1;
  const char* wanted = name ? name : "";
  for (int32_t n = 1; n <= bgrGraphSeriesCount(graph); ++n) {
    const char* text = nullptr;
    BgrSeries* series = bgrGraphSeries(n, graph);
    if (series->name && series->name->getText(&text) == 0 && std::strcmp(text ? text : "", wanted) == 0) return n;
  }
  auto* series = bgrAllocLike<BgrSeries>(graph, graph, wanted);
  if (!series) return -1;
  int32_t n = shPtrArrayInsert(series, 0, graph->series);
  if (n == 0) {
    bgrDeleteObject(series);
    return -1;
  }
  bgrMarkChanged(graph);
  return n;
}

int16_t bgrDeleteSeries(int32_t n, BgrGraph* graph) {
  BgrSeries* series = bgrGraphSeries(n, graph);
  if (!series) return -1;
  bgrDeleteObject(series);
  shPtrArrayRemove(n, graph->series);
  bgrMarkChanged(graph);
  return 0;
}
