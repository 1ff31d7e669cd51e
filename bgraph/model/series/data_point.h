// BgrDataPoint, one plotted datum of a series: its category or x value, its
// y value and null flag, and its own presentation (marker symbol or named
// marker bitmap, line style, pie explode distance, and a private attribute
// set when its colours differ from its series'). Also the series routines
// that decide which attribute set a point is drawn with.
#pragma once

#include <cstdint>

#include "bgraph/draw/context/part.h"

class BgrAttributes;
class BgrBitmapRef;
class BgrSeries;
class BgrTextPart;
class BgrValue;

// The part kind of a data point.
constexpr int16_t BGR_PART_KIND_POINT = 2;
// A point's marker and line style that stand for the series' own.
constexpr int16_t BGR_POINT_SERIES_STYLE = 88;

class BgrDataPoint : public BgrPart {
 public:
  // A null point sharing `shared` (its series' set) with the series' marker
  // and line style (bgrDataPointCtor).
  BgrDataPoint(PoolHeap* heap, uint32_t ownerTag, BgrAttributes* shared);
  // A point taking over `x` and `y` (either may be null), not null when it
  // has one of them.
  BgrDataPoint(PoolHeap* heap, uint32_t ownerTag, BgrAttributes* shared, BgrValue* x, BgrValue* y);
  // A category point: a string value of `category` and a number value of
  // `y`, both shown through `holder` (bgrDataPointCtorCategory).
  BgrDataPoint(PoolHeap* heap, uint32_t ownerTag, BgrAttributes* shared, BgrTextPart* holder, const char* category,
               double y);
  // A scatter point of two numbers (bgrDataPointCtorXY).
  BgrDataPoint(PoolHeap* heap, uint32_t ownerTag, BgrAttributes* shared, BgrTextPart* holder, double x, double y);
  // A copy in this heap and tag: marker, line style, explode, null flag,
  // colours and copies of the values (bgrDataPointCopy).
  BgrDataPoint(PoolHeap* heap, uint32_t ownerTag, const BgrDataPoint& source);
  // Deletes the values, the marker's name and bitmap reference and an own
  // attribute set (bgrDataPointDtor).
  ~BgrDataPoint() override;

  int16_t partKind() override { return BGR_PART_KIND_POINT; }

  int16_t isNull = 1;
  BgrValue* xValue = nullptr;
  BgrValue* yValue = nullptr;
  int32_t explode = 0;
  int16_t marker = BGR_POINT_SERIES_STYLE;
  char* markerName = nullptr;
  BgrBitmapRef* markerBitmap = nullptr;
  int16_t lineStyle = BGR_POINT_SERIES_STYLE;
  BgrAttributes* pointAttributes = nullptr;  // drawn with, when not the series'
  int16_t ownsPointAttributes = 0;
};

// Deletes both values; the point becomes null. 0.
int16_t bgrPointClearValues(BgrDataPoint* point);

// The x (y) value becomes the number: an existing number value takes it,
// another value is replaced by a new number value shown through `holder`
// (with a number format of its own when the holder is not a number's). The
// point is not null afterwards. 0; -1 when the value cannot be made.
int16_t bgrPointSetXValue(BgrDataPoint* point, BgrTextPart* holder, double x);
int16_t bgrPointSetYValue(BgrDataPoint* point, BgrTextPart* holder, double y);

// The x (y) value becomes a copy of `value` in the point's heap (null:
// none). Clearing y of a point without x makes it null. 0; -1 when the
// copy cannot be made.
int16_t bgrPointSetX(BgrDataPoint* point, const BgrValue* value);
int16_t bgrPointSetY(BgrDataPoint* point, const BgrValue* value);

// The marker symbol: 77 refused (-1). The old name and bitmap go; symbols
// 1..13 load their bitmap into the drawing context's cache. 0; -2 when the
// reference cannot be made.
int16_t bgrPointSetSymbol(int16_t symbol, BgrDataPoint* point);

// A marker bitmap chosen by resource name (null clears the marker): the
// bitmap is acquired (kept in place of the old one only when it loads), the
// name copied, the marker 77. 0; -1 when no reference can be made.
int16_t bgrPointSetBitmapName(const char* name, BgrDataPoint* point);

// Shared by points and series: acquires the bitmap `name` for `owner`'s
// drawing context into *reference (made when null; a bitmap that cannot be
// had leaves a held one in place) and replaces *markerName by a copy of
// `name`. 0; -1 when no reference can be made (nothing changed).
int16_t bgrMarkerTakeBitmapName(const char* name, BgrBitmapRef** reference, char** markerName, BgrPart* owner);

// The point's own attribute set, copied from the one it is drawn with on
// the first call; null, the point left as it was, when no copy can be made.
BgrAttributes* bgrPointOwnAttributes(BgrDataPoint* point);

// Draws the point with the borrowed `set`, deleting an own set. 0.
int16_t bgrPointUseAttributes(BgrAttributes* set, BgrDataPoint* point);

// The pie explode distance, 0..500 percent: 0; -1 otherwise.
int16_t bgrPointSetExplode(int32_t percent, BgrDataPoint* point);

// The set point n of the series is drawn with: the point's own or borrowed
// set when it is not the series' shared set, else the series' line
// attributes or shared set. Null when there is no point n.
BgrAttributes* bgrPointAttributes(int32_t n, const BgrSeries* series);

// The resolved foreground colour of that set; 0 without point or set.
uint32_t bgrPointColor(int32_t n, const BgrSeries* series);

// The colours point n is drawn in as a pie wedge or its legend entry: a
// point of a pie graph still showing its series' foreground takes default
// colour n (its shade that colour halved), any other point its set's own.
// 0 and *out set; -1 for no point n.
int16_t bgrPointForeColor(int32_t n, uint32_t* out, const BgrSeries* series);
int16_t bgrPointShadeColor(int32_t n, uint32_t* out, const BgrSeries* series);

// The series' line attributes, else its shared set.
BgrAttributes* bgrSeriesAttributes(const BgrSeries* series);

// The series' own line attributes, copied on the first call from the ones
// it borrows or its shared set; null, nothing changed, when no copy can be
// made.
BgrAttributes* bgrSeriesOwnAttributes(BgrSeries* series);
