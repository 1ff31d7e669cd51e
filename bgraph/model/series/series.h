// BgrSeries as the graph object and its category list need it: a named
// series holding one data point per category (point n belongs to category
// n), where a missing point is an empty slot, and the point operations the
// categories run on every series: insert an empty point, delete one, swap
// two and clear them all.
#pragma once

#include <cstdint>

#include "bgraph/draw/context/part.h"
#include "bgraph/model/series/data_point.h"
#include "runtime/objects/sh_ptr_array.h"

class BgrGraph;
class BgrStringValue;
class BgrValue;

// The part kind of a series.
constexpr int16_t BGR_PART_KIND_SERIES = 1;

class BgrAttributes;
class BgrDataPoint;

class BgrSeries : public BgrPart {
 public:
  // An empty series of `graph` named by a copy of `name` (null: empty),
  // sharing the graph's attribute set.
  BgrSeries(PoolHeap* heap, uint32_t ownerTag, BgrGraph* graph, const char* name);
  // A copy of `source` for `graph`: its name, colours and a copy of every
  // point with copies of its values.
  BgrSeries(PoolHeap* heap, uint32_t ownerTag, const BgrSeries& source, BgrGraph* graph);
  // Deletes its points, the point array and its name.
  ~BgrSeries() override;

  int16_t partKind() override { return BGR_PART_KIND_SERIES; }

  BgrGraph* graph;
  BgrStringValue* name;
  ShPtrArray* points;  // of BgrDataPoint, 1-based; null slots are empty points
  BgrAttributes* lineAttributes = nullptr;  // the series' own set for lines, or null
  int16_t ownsLineAttributes = 0;
  int16_t lineStyle = 0;  // style in the low byte, width in the high byte
};

// The number of point slots of the series (empty ones included).
int32_t bgrSeriesPointCount(const BgrSeries* series);

// Point n (from 1), null for an empty slot or n out of range.
BgrDataPoint* bgrSeriesPointAt(int32_t n, const BgrSeries* series);

// Stores `point` at n (from 1; the array grows with empty slots), deleting
// the point it replaces. 0, or -1 for n below 1 or when the array cannot
// grow (the point is then deleted).
int16_t bgrSeriesStorePoint(int32_t n, BgrDataPoint* point, BgrSeries* series);

// Inserts an empty point at n (later points move up; beyond the points the
// array grows to n). n, or -1 for n below 1 or when the array cannot grow.
int32_t bgrSeriesInsertPoint(BgrSeries* series, int32_t n);

// Deletes point n and removes its slot (later points move down). 0, or -1
// when n is outside the points.
int16_t bgrSeriesDeletePoint(int32_t n, BgrSeries* series);

// Swaps points i and j; a series shorter than the larger index first grows
// to it with empty points. 0, or -1 for an index below 1.
int16_t bgrSeriesSwapPoints(int32_t i, int32_t j, BgrSeries* series);

// Deletes every point and empties the array. 0.
int16_t bgrSeriesClearPoints(BgrSeries* series);

// The graph's series in order: the number of a series named `name` (null:
// empty) when there is one, else of a new series at the end. -1 for a
// negative position or when the series cannot be made. Positions inside
// the list, colours and the per-type series settings are not chosen here.
int32_t bgrAddSeries(const char* name, int32_t position, BgrGraph* graph);

// Deletes series n with its points; later series move down. 0, or -1 when
// there is no series n.
int16_t bgrDeleteSeries(int32_t n, BgrGraph* graph);

// Series n (from 1), null outside 1..count.
BgrSeries* bgrGraphSeries(int32_t n, const BgrGraph* graph);
int32_t bgrGraphSeriesCount(const BgrGraph* graph);
