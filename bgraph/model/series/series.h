// BgrSeries, one named row of a graph's data, and the graph's series list.
// A series holds one data point per category (point n belongs to category
// n; scatter points carry their own x value), where a missing point is an
// empty slot, with its colours, marker, line style and overlay flag. The
// list keeps the series in display order, sorted by name when the graph
// asks, with overlay series at the front and default colours by position.
//
// Ownership of point values: the point operations that are handed values
// (bgrAddDataPoint, bgrSeriesSetPointAt) take both over. The point keeps a
// copy of y and the given y is freed; x goes to the category list, which
// keeps it as a new category or frees it when the category exists (scatter
// points keep x themselves). The caller never deletes a value it handed in.
#pragma once

#include <cstdint>

#include "bgraph/draw/context/part.h"
#include "bgraph/model/series/data_point.h"
#include "platform/win_types.h"
#include "runtime/objects/sh_ptr_array.h"

class BgrAttributes;
class BgrBitmapRef;
class BgrGraph;
class BgrStringValue;
class BgrTextPart;
class BgrValue;
struct BgrTypedData;

// The part kind of a series.
constexpr int16_t BGR_PART_KIND_SERIES = 1;

// The name prefix that asks for an overlay series (the word in any case).
constexpr const char* BGR_OVERLAY_PREFIX = "@OVERLAY\t";

class BgrSeries : public BgrPart {
 public:
  // Series `number` of `graph` named `name` (null: none) without the
  // overlay prefix, sharing the graph's colours, with the per-type defaults
  // and the overlay flag the prefix asks for (bgrSeriesCtor).
  BgrSeries(PoolHeap* heap, uint32_t ownerTag, BgrGraph* graph, const char* name, int32_t number);
  // A copy of `source` as series `number` of `graph` (bgrSeriesCopy).
  BgrSeries(PoolHeap* heap, uint32_t ownerTag, const BgrSeries& source, BgrGraph* graph, int32_t number);
  // Marks the graph changed and deletes everything the series holds
  // (bgrSeriesDtor).
  ~BgrSeries() override;

  int16_t partKind() override { return BGR_PART_KIND_SERIES; }

  char* name = nullptr;  // without the overlay prefix; null for none
  BgrStringValue* nameValue = nullptr;
  BgrTextPart* textPart = nullptr;
  int16_t markerSymbol = 0;
  char* markerName = nullptr;
  BgrBitmapRef* markerBitmap = nullptr;
  int16_t lineStyle = 0;  // style in the low byte, width in the high byte
  BgrAttributes* lineAttributes = nullptr;
  int16_t ownsLineAttributes = 0;
  int16_t overlay = 0;
  ShPtrArray* points = nullptr;  // of BgrDataPoint, 1-based; null slots are empty points
  BgrGraph* graph;
};

// ---- The series list ----

// Series n (from 1), null outside 1..count; the count.
BgrSeries* bgrGraphSeries(int32_t n, const BgrGraph* graph);
int32_t bgrGraphSeriesCount(const BgrGraph* graph);

// The number of the series named `name`, or of a new one: at its sorted
// place under series sort modes 1 and 2 (names compared as the re-sort
// compares them), else at `position` (0 or beyond the end: appended). An
// appended series takes the colours of its number; one inserted elsewhere
// recolours every series. -1 for a negative position or no memory.
int32_t bgrAddSeries(const char* name, int32_t position, BgrGraph* graph);

// The number of the series whose name equals `name` (prefixes removed from
// both, names compared in full); -1 when none.
int32_t bgrFindSeries(const char* name, const BgrGraph* graph);

// Deletes series n with its points and recolours the rest. 0; -1 for no
// series n.
int16_t bgrDeleteSeries(int32_t n, BgrGraph* graph);

// The number of leading overlay series.
int32_t bgrOverlaySeriesCount(const BgrGraph* graph);

// Gives series i default colour i (shade its halves, background the
// graph's foreground) and its per-type defaults; marks the graph changed. 0.
int16_t bgrRecolourSeries(BgrGraph* graph);

// Sorts the series by name without prefix, ignoring case (descending for
// mode 2); other modes change nothing. 0.
int16_t bgrSortSeries(int16_t mode, BgrGraph* graph);

// The order of two series names for sorting: prefixes skipped, ASCII case
// folded.
int bgrCompareSeriesNames(const char* a, const char* b);

// The first of the default colours first..first + 13 that no other series
// and neither graph colour uses, else the least used (the earliest on
// ties).
uint32_t bgrPickSeriesColor(int32_t first, const BgrSeries* series);

// ---- One series ----

// Replaces the stored name (the name value stays); marks changed. 0; -1 for
// a null text.
int16_t bgrSeriesSetName(const char* text, BgrSeries* series);

// Sets the name value's text; marks changed. The text setter's result.
int16_t bgrSeriesSetNameText(const char* text, BgrSeries* series);

// The marker symbol: 77 refused (-1); the old name and bitmap go, symbols
// 1..13 load their bitmap. 0; -2 when the bitmap cannot be had.
int16_t bgrSeriesSetSymbol(int16_t symbol, BgrSeries* series);

// A marker bitmap chosen by resource name (null: no marker): symbol 77.
// 0; -1 when no bitmap reference can be made.
int16_t bgrSeriesSetSymbolBitmap(const char* name, BgrSeries* series);

// Line style solid for the line family, none otherwise; the marker (unless
// chosen by name) the number's symbol for line and scatter graphs, else none;
// then the overlay flag again. 0.
int16_t bgrSeriesApplyTypeDefaults(BgrGraph* graph, int32_t number, BgrSeries* series);

// The overlay flag, taken only by area, bar and column graphs, where a set
// flag also makes the line solid and the marker the number's symbol: 0;
// elsewhere the flag is cleared and 1 returned.
int16_t bgrSeriesSetOverlay(int16_t flag, int32_t number, BgrSeries* series);

// 1 when `name` starts with the overlay prefix, else 0; the name without
// it is copied into `out` when it is shorter than `outSize`.
int16_t bgrStripOverlayPrefix(const char* name, char* out, int32_t outSize);

// 1 when the series' name equals `name` (prefixes removed, in full), else 0.
int16_t bgrSeriesNameIs(const char* name, const BgrSeries* series);

// ---- Points ----

int32_t bgrSeriesPointCount(const BgrSeries* series);
BgrDataPoint* bgrSeriesPointAt(int32_t n, const BgrSeries* series);

// Stores `point` at n (from 1; the array grows with empty slots), deleting
// the point it replaces. 0, or -1 for n below 1 or when the array cannot
// grow (the point is then deleted).
int16_t bgrSeriesStorePoint(int32_t n, BgrDataPoint* point, BgrSeries* series);

// The report binding's entry: point n (0: by category, or the end) from one
// typed record (kind 1: y) or two (kind 2: x then y). A null record clears
// point n. -1 bad n, -2 bad kind, -3/-4 the first/second value could not be
// made, -5 the axes refused the types; else bgrAddDataPoint's result.
int32_t bgrSeriesSetPointData(BgrSeries* series, int32_t n, const BgrTypedData* data, int16_t kind);

// The same setting the point by number (bgrSeriesSetPointAt).
int32_t bgrSeriesSetPointDataAt(BgrSeries* series, int32_t n, const BgrTypedData* data, int16_t kind);

// Adds a point by category (see the ownership rule above): n is the
// category's number (0: found or added; or the end without x). Scatter
// points need x and are inserted at n. The point's number, or -1.
int32_t bgrAddDataPoint(BgrSeries* series, int32_t n, BgrValue* x, BgrValue* y);

// Sets point n: an x value finds its category, or replaces category n,
// or (n 0) is added. The point's number, or -1.
int32_t bgrSeriesSetPointAt(BgrSeries* series, int32_t n, BgrValue* x, BgrValue* y);

// Points from a category text or numbers, as the graph interface sets
// them. The point's number, or -1.
int32_t bgrSeriesAddPointText(BgrSeries* series, int32_t n, const char* category, double y);
int32_t bgrSeriesSetPointText(BgrSeries* series, int32_t n, const char* category, double y);
int32_t bgrSeriesAddPointXY(BgrSeries* series, int32_t n, double x, double y);
int32_t bgrSeriesSetPointXY(BgrSeries* series, int32_t n, double x, double y);

// Inserts an empty point at n (later points move up; beyond the points the
// array grows to n); marks changed. n, or -1 for n below 0.
int32_t bgrSeriesInsertPoint(BgrSeries* series, int32_t n);

// Deletes point n and removes its slot; marks changed. 0, or -1 when there
// is no point n.
int16_t bgrSeriesDeletePoint(int32_t n, BgrSeries* series);

// Makes point n null (its values deleted); marks changed. 0 (also for an
// empty slot); -1 for n below 1.
int16_t bgrSeriesClearPoint(int32_t n, BgrSeries* series);

// Deletes every point and empties the array. 0.
int16_t bgrSeriesClearPoints(BgrSeries* series);

// Swaps points i and j; a series shorter than the larger index first grows
// to it with empty points. 0, or -1 for an index below 1.
int16_t bgrSeriesSwapPoints(int32_t i, int32_t j, BgrSeries* series);

// The marker point n is drawn with: its own symbol, or the series' for 88;
// 99 for no point n. Its bitmap reference likewise (null for no point),
// and the bitmap its own reference holds, else the series'.
int16_t bgrPointSymbol(int32_t n, const BgrSeries* series);
BgrBitmapRef* bgrPointMarkerBitmap(int32_t n, const BgrSeries* series);
HBITMAP bgrPointMarkerHandle(int32_t n, const BgrSeries* series);

// Marks the series' graph changed. 0.
int16_t bgrPartMarkChanged(BgrSeries* series);
