// The graph interface's entries for the data: categories, series (numbered
// from 1) and their points (numbered from 1). Entries answer -1 for a null
// graph, a graph without category list, or no series n or point p, unless
// their comment says otherwise; getters through a result pointer answer -1
// for a null one and -2 for a missing series.
#pragma once

#include <cstdint>

#include "runtime/values/date_time_value.h"

class BgrGraph;
class BgrSeries;
struct BgrTypedData;

// ---- Categories ----

int32_t bgrApiCategoryCount(BgrGraph* graph);
// The new (or equal existing) category's number; -2 when no value could be
// made of the datum.
int32_t bgrApiAddCategoryText(BgrGraph* graph, int32_t position, const char* text);
int32_t bgrApiAddCategoryData(BgrGraph* graph, int32_t position, const BgrTypedData* datum);
// Deletes the equal category and the matching point of every series.
int16_t bgrApiRemoveCategoryText(BgrGraph* graph, const char* text);
int16_t bgrApiRemoveCategoryData(BgrGraph* graph, const BgrTypedData* datum);
int32_t bgrApiSetCategoryText(BgrGraph* graph, int32_t position, const char* text);
// Category n's text: a string's own, else its display text in a shared
// buffer; null when there is no category n.
const char* bgrApiCategoryText(BgrGraph* graph, int32_t n);
int32_t bgrApiFindCategoryText(BgrGraph* graph, const char* text);
int32_t bgrApiFindCategoryData(BgrGraph* graph, const BgrTypedData* datum);

// ---- Series ----

int32_t bgrApiAddSeries(BgrGraph* graph, const char* name, int32_t position);
int16_t bgrApiDeleteSeries(BgrGraph* graph, int32_t n);
int32_t bgrApiFindSeries(BgrGraph* graph, const char* name);
BgrSeries* bgrApiSeries(BgrGraph* graph, int32_t n);
int32_t bgrApiSeriesCount(BgrGraph* graph);
int32_t bgrApiCategoryTotal(BgrGraph* graph);
int16_t bgrApiSetSeriesName(BgrGraph* graph, int32_t n, const char* text);
int16_t bgrApiSetSeriesNameValue(BgrGraph* graph, int32_t n, const char* text);
const char* bgrApiSeriesName(BgrGraph* graph, int32_t n);
const char* bgrApiSeriesNameText(BgrGraph* graph, int32_t n);

int16_t bgrApiSetSeriesForeColor(BgrGraph* graph, int32_t n, uint32_t color);
int16_t bgrApiSetSeriesBackColor(BgrGraph* graph, int32_t n, uint32_t color);
int16_t bgrApiSetSeriesShadeColor(BgrGraph* graph, int32_t n, uint32_t color);
int16_t bgrApiSetSeriesPattern(BgrGraph* graph, int32_t n, int32_t pattern);
int16_t bgrApiSetSeriesOwnColor(BgrGraph* graph, int32_t n, uint32_t color);
int16_t bgrApiSeriesForeColor(BgrGraph* graph, int32_t n, uint32_t* out);
int16_t bgrApiSeriesBackColor(BgrGraph* graph, int32_t n, uint32_t* out);
int16_t bgrApiSeriesShadeColor(BgrGraph* graph, int32_t n, uint32_t* out);
int16_t bgrApiSeriesPattern(BgrGraph* graph, int32_t n, int32_t* out);
int16_t bgrApiSeriesColor(BgrGraph* graph, int32_t n, uint32_t* out);

int16_t bgrApiSetSeriesMarker(BgrGraph* graph, int32_t n, int16_t symbol);
// Line style words: the pen style (0..5, or 88 the series' own and 99 none
// for points) in the low byte, the width in the high byte; other styles are
// refused with -1, as the drawing loops run on them. The width form adds no
// width to styles 5, 88 and 99.
int16_t bgrApiSetSeriesLineStyle(BgrGraph* graph, int32_t n, int16_t word);
int16_t bgrApiSetSeriesLineStyleWidth(BgrGraph* graph, int32_t n, int16_t style, int16_t width);
int16_t bgrApiSetSeriesOverlay(BgrGraph* graph, int32_t n, int16_t flag);
int16_t bgrApiSeriesMarker(BgrGraph* graph, int32_t n, int16_t* out);
int16_t bgrApiSeriesOverlay(BgrGraph* graph, int32_t n, int16_t* out);
int16_t bgrApiSeriesLineStyle(BgrGraph* graph, int32_t n, int16_t* out);
int16_t bgrApiSeriesLineStyleWidth(BgrGraph* graph, int32_t n, int16_t* out, int16_t* outWidth);

double bgrApiSeriesTotal(BgrGraph* graph, int32_t n);
int32_t bgrApiPointCount(BgrGraph* graph, int32_t n);
// The largest and smallest y and x of all series; 0.0 when there is none.
// Outside scatter graphs x runs from 1.0 to the last category read as a
// number.
double bgrApiMaxY(BgrGraph* graph);
double bgrApiMinY(BgrGraph* graph);
double bgrApiMaxX(BgrGraph* graph);
double bgrApiMinX(BgrGraph* graph);
// 1.0 when the graph has series, else 0.0.
double bgrApiSeriesAxisLow(BgrGraph* graph);
double bgrApiSeriesAxisHigh(BgrGraph* graph);
// The axis kind in the high word, the value type in the low word.
int16_t bgrApiAxisAcceptsType(BgrGraph* graph, uint32_t kindAndType);

// ---- Points ----

// 1 also when there is no series n or point p.
int16_t bgrApiPointIsNull(BgrGraph* graph, int32_t n, int32_t p);
int32_t bgrApiSetPointData(BgrGraph* graph, int32_t n, int32_t p, const BgrTypedData* data, int16_t kind);
int32_t bgrApiSetPointCategory(BgrGraph* graph, int32_t n, int32_t p, const char* category, double y);
// `values` holds x and y (and z); kind 2 takes two, kind 3 three.
int32_t bgrApiSetPointXY(BgrGraph* graph, int32_t n, int32_t p, const double* values, int16_t kind);
int32_t bgrApiSetPointDataAt(BgrGraph* graph, int32_t n, int32_t p, const BgrTypedData* data, int16_t kind);
int32_t bgrApiSetPointByCategory(BgrGraph* graph, int32_t n, int32_t p, const char* category, double y);
int32_t bgrApiSetPointValues(BgrGraph* graph, int32_t n, int32_t p, const double* values, int16_t kind);
int16_t bgrApiClearPoint(BgrGraph* graph, int32_t n, int32_t p);
int16_t bgrApiDeletePoint(BgrGraph* graph, int32_t n, int32_t p);

int16_t bgrApiSetPointForeColor(BgrGraph* graph, int32_t n, int32_t p, uint32_t color);
int16_t bgrApiSetPointBackColor(BgrGraph* graph, int32_t n, int32_t p, uint32_t color);
int16_t bgrApiSetPointShadeColor(BgrGraph* graph, int32_t n, int32_t p, uint32_t color);
int16_t bgrApiSetPointPattern(BgrGraph* graph, int32_t n, int32_t p, int32_t pattern);
// -2 when no set of its own can be had.
int16_t bgrApiSetPointOwnColor(BgrGraph* graph, int32_t n, int32_t p, uint32_t color);
int16_t bgrApiSetPointMarker(BgrGraph* graph, int32_t n, int32_t p, int16_t symbol);
int16_t bgrApiSetPointExplode(BgrGraph* graph, int32_t n, int32_t p, int32_t percent);
int16_t bgrApiSetPointLineStyle(BgrGraph* graph, int32_t n, int32_t p, int16_t word);
int16_t bgrApiSetPointLineStyleWidth(BgrGraph* graph, int32_t n, int32_t p, int16_t style, int16_t width);

int16_t bgrApiPointForeColor(BgrGraph* graph, int32_t n, int32_t p, uint32_t* out);
int16_t bgrApiPointShadeColor(BgrGraph* graph, int32_t n, int32_t p, uint32_t* out);
int16_t bgrApiPointBackColor(BgrGraph* graph, int32_t n, int32_t p, uint32_t* out);
int16_t bgrApiPointPattern(BgrGraph* graph, int32_t n, int32_t p, int32_t* out);
// The marker, 88 resolved to the series'; 99 without point.
int16_t bgrApiPointMarker(BgrGraph* graph, int32_t n, int32_t p, int16_t* out);
// The line style word with 88 resolved to the series'; without series the
// style is 99 and the result -2, without point 99 and 0.
int16_t bgrApiPointLineStyle(BgrGraph* graph, int32_t n, int32_t p, int16_t* out);
int16_t bgrApiPointLineStyleWidth(BgrGraph* graph, int32_t n, int32_t p, int16_t* out, int16_t* outWidth);
int16_t bgrApiPointExplode(BgrGraph* graph, int32_t n, int32_t p, int32_t* out);
int16_t bgrApiPointColor(BgrGraph* graph, int32_t n, int32_t p, uint32_t* out);
int16_t bgrApiPointUseSeriesAttributes(BgrGraph* graph, int32_t n, int32_t p);
// which 0: the x value's date pointer, 1: the y value's; 2 answers n.
int16_t bgrApiPointDatePointer(BgrGraph* graph, int32_t n, int16_t which, int32_t p, DateTimeValue** out);
// which 0 / 1: x / y as a number (p when missing or not a number), 2: n.
double bgrApiPointNumber(BgrGraph* graph, int32_t n, int32_t p, int16_t which);
// which 0: category p's text, 1: the y value's text (strings only), 2: the
// series' name text.
const char* bgrApiPointText(BgrGraph* graph, int32_t n, int32_t p, int16_t which);
