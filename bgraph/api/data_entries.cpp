// The graph interface's entries for categories, series and points.
#include "bgraph/api/data_entries.h"

#include "bgraph/draw/attributes/attributes.h"
#include "bgraph/draw/attributes/brush.h"
#include "bgraph/draw/attributes/part_attributes.h"
#include "bgraph/draw/draw_objects.h"
#include "bgraph/model/axes/axis.h"
#include "bgraph/model/categories/category_list.h"
#include "bgraph/model/graph/graph.h"
#include "bgraph/model/graph/graph_data.h"
#include "bgraph/model/scale/data_extents.h"
#include "bgraph/model/series/data_point.h"
#include "bgraph/model/series/series.h"
#include "bgraph/values/string_value.h"
#include "bgraph/values/value.h"
#include "bgraph/values/value_factories.h"

namespace {

// Accepted as a style in its own right, and the style reported for a point that does not exist.
constexpr int16_t kNoStyle = 99;

BgrCategoryList* categoriesOf(BgrGraph* graph) { return graph ? graph->categories : nullptr; }
BgrSeries* seriesOf(BgrGraph* graph, int32_t n) { return graph ? bgrGraphSeries(n, graph) : nullptr; }
// A null graph, a missing series and a missing point all end in the same null; callers that answer
// different codes look the series up themselves.
BgrDataPoint* pointOf(BgrGraph* graph, int32_t n, int32_t p) {
  BgrSeries* series = seriesOf(graph, n);
  return series ? bgrSeriesPointAt(p, series) : nullptr;
}

// Runs `use` on series n; -1 without it.
template <typename Use>
int16_t onSeries(BgrGraph* graph, int32_t n, Use use) {
  // Does not mark the graph changed, unlike onPoint, so a use that writes a field directly has to
  // mark it itself.
  BgrSeries* series = seriesOf(graph, n);
  return series ? use(series) : -1;
}

// Runs `use` on point p of series n after marking the graph changed; -1
// without it.
template <typename Use>
int16_t onPoint(BgrGraph* graph, int32_t n, int32_t p, Use use) {
  BgrDataPoint* point = pointOf(graph, n, p);
  if (!point) return -1;
  // Marked once the point is known to exist and before `use` runs, so the mark stays even when
  // `use` answers an error. The uses below need no mark of their own.
  bgrMarkChanged(graph);
  return use(point);
}

// A temporary value of a datum, shown through the category axis' labels.
BgrValue* categoryValue(BgrGraph* graph, const BgrTypedData* datum) {
  BgrValue* value = nullptr;
  // Without a category axis the value is made with no label part as its holder.
  BgrTextPart* holder = graph->categoryAxis ? graph->categoryAxis->labelPart : nullptr;
  // The caller owns the value and has to delete it or hand it on. Null means that the datum could
  // not be turned into a value.
  return bgrValueFromData(graph, holder, datum, &value) == 0 ? value : nullptr;
}

// Makes a temporary value from text, with no holder; the caller owns it, and null means failure.
BgrValue* textValue(BgrGraph* graph, const char* text) {
  BgrValue* value = nullptr;
  return bgrValueFromText(graph, nullptr, text, &value, 1) == 0 ? value : nullptr;
}

// Deletes the category equal to `value` (then the value itself).
int16_t removeCategory(BgrGraph* graph, BgrValue* value) {
  // Null here means that the conversion in the caller's argument failed, so there is nothing to
  // look for or to delete.
  if (!value) return -1;
  const int16_t result = bgrCategoryDelete(value, graph->categories);
  // The value is only a search key and is deleted whether or not the category was found. The
  // result is taken first, because the search needs the key alive.
  bgrDeleteObject(value);
  return result;
}

// Takes over the value, as removeCategory does: it is used as a search key and then deleted, so
// the caller must not touch it afterwards.
int32_t findCategory(BgrGraph* graph, BgrValue* value) {
  if (!value) return -1;
  const int32_t n = bgrCategoryFind(graph->categories, value);
  bgrDeleteObject(value);
  return n;
}

// A style word that the drawing loops can run on: a pen style (or the
// point markers 88 and 99) in the low byte.
bool isLineStyleWord(int16_t word) {
  // Only the low byte is judged; the high byte carries the width and may hold anything. The word
  // 0x0301 is therefore tested as style 1.
  const int16_t style = static_cast<int16_t>(word & 0xFF);
  return (style >= 0 && style <= BGR_LINE_NONE) || style == BGR_POINT_SERIES_STYLE || style == kNoStyle;
}

// Packs the style into the low byte and the width into the high byte: style 1 with width 3 gives
// 0x0301. The three special styles are returned bare, without a width. Only the low 8 bits of the
// width are kept, so a width of 256 becomes 0.
int16_t styleWord(int16_t style, int16_t width) {
  if (style == BGR_LINE_NONE || style == BGR_POINT_SERIES_STYLE || style == kNoStyle) return style;
  return static_cast<int16_t>((style & 0xFF) | ((width & 0xFF) << 8));
}

// Answers 0 when the set has no brush for the selector, so 0 does not tell a missing brush from
// one whose color is 0.
uint32_t brushColor(int16_t selector, BgrAttributes* set) {
  BgrBrush* brush = bgrAttributesBrush(selector, set);
  return brush ? bgrBrushColor(brush) : 0;
}

int16_t seriesColor(BgrGraph* graph, int32_t n, int16_t selector, uint32_t* out) {
  // The out pointer is tested first: -1 means a null out and -2 a missing series. On either code
  // nothing is written.
  if (!out) return -1;
  BgrSeries* series = seriesOf(graph, n);
  if (!series) return -2;
  *out = brushColor(selector, series->attributes);
  return 0;
}

int16_t setSeriesColor(BgrGraph* graph, int32_t n, int16_t selector, uint32_t color) {
  return onSeries(graph, n, [&](BgrSeries* series) -> int16_t {
    // Needed here because onSeries leaves the mark to its user; setPointColor has none, since
    // onPoint has already set it.
    bgrMarkChanged(graph);
    switch (selector) {
      case BGR_SELECT_FORE: return bgrPartSetForeColor(color, series);
      case BGR_SELECT_BACK: return bgrPartSetBackColor(color, series);
      // Any selector other than fore and back ends up here as the shade color.
      default: return bgrPartSetShadeColor(color, series);
    }
  });
}

int16_t setPointColor(BgrGraph* graph, int32_t n, int32_t p, int16_t selector, uint32_t color) {
  return onPoint(graph, n, p, [&](BgrDataPoint* point) -> int16_t {
    switch (selector) {
      case BGR_SELECT_FORE: return bgrPartSetForeColor(color, point);
      case BGR_SELECT_BACK: return bgrPartSetBackColor(color, point);
      default: return bgrPartSetShadeColor(color, point);
    }
  });
}

// Reduces a value to a number, with 0.0 for a null value or one that getNumber refuses, so the
// extents below always have an answer.
double numberOf(const BgrValue* value) {
  double number = 0.0;
  return value && value->getNumber(&number) >= 0 ? number : 0.0;
}

// The point numbers' convention: 0 or more passed on as 0, a negative code
// as -1.
int32_t addResult(int32_t result) { return result >= 0 ? result : -1; }
// Turns a positive result into 0 and passes 0 and negative codes on unchanged: 5 gives 0 and -2
// stays -2. addResult works the other way round: 5 stays 5 and -2 becomes -1.
int32_t setResult(int32_t result) { return result > 0 ? 0 : result; }

}  // namespace

// ---- Categories ----

int32_t bgrApiCategoryCount(BgrGraph* graph) {
  BgrCategoryList* list = categoriesOf(graph);
  // Here -1 means that there is no graph or list, and 0 that the list is empty.
  return list ? bgrCategoryListSize(list) : -1;
}

int32_t bgrApiAddCategoryText(BgrGraph* graph, int32_t position, const char* text) {
  BgrCategoryList* list = categoriesOf(graph);
  return list ? bgrCategoryAddText(list, text, position, 1) : -1;
}

int32_t bgrApiAddCategoryData(BgrGraph* graph, int32_t position, const BgrTypedData* datum) {
  BgrCategoryList* list = categoriesOf(graph);
  if (!list) return -1;
  BgrValue* value = categoryValue(graph, datum);
  // A datum that cannot be converted gives -2, apart from the -1 for a missing list.
  if (!value) return -2;
  const int32_t n = bgrCategoryAdd(list, value, position, 1);
  // On failure the value still belongs to this entry and is deleted here. After a successful add
  // it belongs to the list and must not be deleted.
  if (n < 0) bgrDeleteObject(value);
  return n;
}

int16_t bgrApiRemoveCategoryText(BgrGraph* graph, const char* text) {
  // The list is tested before the temporary value is made, because removeCategory uses
  // graph->categories without a test of its own.
  return categoriesOf(graph) ? removeCategory(graph, textValue(graph, text)) : -1;
}

int16_t bgrApiRemoveCategoryData(BgrGraph* graph, const BgrTypedData* datum) {
  return categoriesOf(graph) ? removeCategory(graph, categoryValue(graph, datum)) : -1;
}

int32_t bgrApiSetCategoryText(BgrGraph* graph, int32_t position, const char* text) {
  BgrCategoryList* list = categoriesOf(graph);
  return list ? bgrCategorySetTextAt(list, position, text) : -1;
}

const char* bgrApiCategoryText(BgrGraph* graph, int32_t n) {
  // One buffer shared by all graphs and calls: the next category that has to be formatted
  // overwrites it, so a caller that keeps the text must copy it first.
  static char shown[128];
  BgrCategoryList* list = categoriesOf(graph);
  BgrValue* value = nullptr;
  // Null covers a missing graph, a number outside the list and an empty slot alike.
  if (!list || bgrCategoryAt(n, &value, list) < 0 || !value) return nullptr;
  const char* text = nullptr;
  // A value of type 1 hands out its own text and leaves the shared buffer alone. Other types, or a
  // value without text, are formatted into the buffer below.
  if (value->type() == 1 && value->getText(&text) >= 0 && text) return text;
  return value->formatText(shown, sizeof shown, 0, nullptr);
}

int32_t bgrApiFindCategoryText(BgrGraph* graph, const char* text) {
  BgrCategoryList* list = categoriesOf(graph);
  // The list searches by the text itself, so no temporary value is needed here, unlike in the
  // search by datum below.
  return list ? bgrCategoryFindText(list, text) : -1;
}

int32_t bgrApiFindCategoryData(BgrGraph* graph, const BgrTypedData* datum) {
  return categoriesOf(graph) ? findCategory(graph, categoryValue(graph, datum)) : -1;
}

// ---- Series ----

int32_t bgrApiAddSeries(BgrGraph* graph, const char* name, int32_t position) {
  // The setters of the model take the graph or series last, so the arguments change their order
  // here and in many calls below.
  return graph ? bgrAddSeries(name, position, graph) : -1;
}
int16_t bgrApiDeleteSeries(BgrGraph* graph, int32_t n) { return graph ? bgrDeleteSeries(n, graph) : -1; }
int32_t bgrApiFindSeries(BgrGraph* graph, const char* name) { return graph ? bgrFindSeries(name, graph) : -1; }
BgrSeries* bgrApiSeries(BgrGraph* graph, int32_t n) { return seriesOf(graph, n); }
int32_t bgrApiSeriesCount(BgrGraph* graph) { return graph ? bgrGraphSeriesCount(graph) : -1; }
// Asks the graph for its count, whereas bgrApiCategoryCount asks the category list for its size.
int32_t bgrApiCategoryTotal(BgrGraph* graph) { return graph ? bgrCategoryCount(graph) : -1; }

int16_t bgrApiSetSeriesName(BgrGraph* graph, int32_t n, const char* text) {
  return onSeries(graph, n, [&](BgrSeries* series) { return bgrSeriesSetName(text, series); });
}

int16_t bgrApiSetSeriesNameValue(BgrGraph* graph, int32_t n, const char* text) {
  return onSeries(graph, n, [&](BgrSeries* series) { return bgrSeriesSetNameText(text, series); });
}

const char* bgrApiSeriesName(BgrGraph* graph, int32_t n) {
  const BgrSeries* series = seriesOf(graph, n);
  // Null when there is no such series. The pointer is the series' own name and not a copy.
  return series ? series->name : nullptr;
}

const char* bgrApiSeriesNameText(BgrGraph* graph, int32_t n) {
  const BgrSeries* series = seriesOf(graph, n);
  const char* text = nullptr;
  // Reads the separate name value and not the plain name. A missing series, a missing value and a
  // value without text all leave the answer null.
  if (series && series->nameValue) series->nameValue->getText(&text);
  return text;
}

int16_t bgrApiSetSeriesForeColor(BgrGraph* graph, int32_t n, uint32_t color) {
  return setSeriesColor(graph, n, BGR_SELECT_FORE, color);
}
int16_t bgrApiSetSeriesBackColor(BgrGraph* graph, int32_t n, uint32_t color) {
  return setSeriesColor(graph, n, BGR_SELECT_BACK, color);
}
int16_t bgrApiSetSeriesShadeColor(BgrGraph* graph, int32_t n, uint32_t color) {
  return setSeriesColor(graph, n, BGR_SELECT_SHADE, color);
}

int16_t bgrApiSetSeriesPattern(BgrGraph* graph, int32_t n, int32_t pattern) {
  return onSeries(graph, n, [&](BgrSeries* series) {
    bgrMarkChanged(graph);
    return bgrPartSetPattern(pattern, series);
  });
}

int16_t bgrApiSetSeriesOwnColor(BgrGraph* graph, int32_t n, uint32_t color) {
  return onSeries(graph, n, [&](BgrSeries* series) -> int16_t {
    BgrAttributes* own = bgrSeriesOwnAttributes(series);
    // Tested before the mark, so a series without a fore brush of its own answers -1 and the graph
    // does not count as changed.
    if (!own || !own->fore) return -1;
    bgrMarkChanged(graph);
    return bgrSetBrushColor(color, own->fore);
  });
}

int16_t bgrApiSeriesForeColor(BgrGraph* graph, int32_t n, uint32_t* out) {
  // Reads the brush in the series' attributes field, while bgrApiSeriesColor asks
  // bgrSeriesAttributes for the set to read.
  return seriesColor(graph, n, BGR_SELECT_FORE, out);
}
int16_t bgrApiSeriesBackColor(BgrGraph* graph, int32_t n, uint32_t* out) {
  return seriesColor(graph, n, BGR_SELECT_BACK, out);
}
int16_t bgrApiSeriesShadeColor(BgrGraph* graph, int32_t n, uint32_t* out) {
  return seriesColor(graph, n, BGR_SELECT_SHADE, out);
}

int16_t bgrApiSeriesPattern(BgrGraph* graph, int32_t n, int32_t* out) {
  // The same codes as for the colors: -1 for a null out, -2 for a missing series.
  if (!out) return -1;
  BgrSeries* series = seriesOf(graph, n);
  if (!series) return -2;
  *out = bgrPartPattern(series);
  return 0;
}

int16_t bgrApiSeriesColor(BgrGraph* graph, int32_t n, uint32_t* out) {
  if (!out) return -1;
  BgrSeries* series = seriesOf(graph, n);
  if (!series) return -2;
  *out = brushColor(BGR_SELECT_FORE, bgrSeriesAttributes(series));
  return 0;
}

int16_t bgrApiSetSeriesMarker(BgrGraph* graph, int32_t n, int16_t symbol) {
  return onSeries(graph, n, [&](BgrSeries* series) { return bgrSeriesSetSymbol(symbol, series); });
}

int16_t bgrApiSetSeriesLineStyle(BgrGraph* graph, int32_t n, int16_t word) {
  // Tested before the lookup, so a refused word changes nothing; a bad word and a missing series
  // both answer -1.
  if (!isLineStyleWord(word)) return -1;
  return onSeries(graph, n, [&](BgrSeries* series) -> int16_t {
    // The whole word is stored, width byte included; the getters take it apart again.
    series->lineStyle = word;
    bgrMarkChanged(graph);
    return 0;
  });
}

int16_t bgrApiSetSeriesLineStyleWidth(BgrGraph* graph, int32_t n, int16_t style, int16_t width) {
  // The packed word still passes the style test there, so an unknown style is refused in this form
  // too.
  return bgrApiSetSeriesLineStyle(graph, n, styleWord(style, width));
}

int16_t bgrApiSetSeriesOverlay(BgrGraph* graph, int32_t n, int16_t flag) {
  // The setter needs the number of the series as well as the series itself.
  return onSeries(graph, n, [&](BgrSeries* series) { return bgrSeriesSetOverlay(flag, n, series); });
}

int16_t bgrApiSeriesMarker(BgrGraph* graph, int32_t n, int16_t* out) {
  if (!out) return -1;
  const BgrSeries* series = seriesOf(graph, n);
  if (!series) return -2;
  *out = series->markerSymbol;
  return 0;
}

int16_t bgrApiSeriesOverlay(BgrGraph* graph, int32_t n, int16_t* out) {
  if (!out) return -1;
  const BgrSeries* series = seriesOf(graph, n);
  if (!series) return -2;
  *out = series->overlay;
  return 0;
}

int16_t bgrApiSeriesLineStyle(BgrGraph* graph, int32_t n, int16_t* out) {
  // The two-part getter refuses a null width pointer, so the width is read into a local and
  // dropped.
  int16_t width = 0;
  return bgrApiSeriesLineStyleWidth(graph, n, out, &width);
}

// Splits the stored word into its bytes: 0x0301 gives style 1 and width 3. The mask after the
// shift removes the copies of the sign bit: a width of 200 is stored as a negative word, shifts
// down to -56 and comes out as 200 again.
int16_t bgrApiSeriesLineStyleWidth(BgrGraph* graph, int32_t n, int16_t* out, int16_t* outWidth) {
  if (!out || !outWidth) return -1;
  const BgrSeries* series = seriesOf(graph, n);
  if (!series) return -2;
  *out = static_cast<int16_t>(series->lineStyle & 0xFF);
  *outWidth = static_cast<int16_t>((series->lineStyle >> 8) & 0xFF);
  return 0;
}

double bgrApiSeriesTotal(BgrGraph* graph, int32_t n) {
  const BgrSeries* series = seriesOf(graph, n);
  return series ? bgrSeriesTotal(series) : 0.0;
}

int32_t bgrApiPointCount(BgrGraph* graph, int32_t n) {
  const BgrSeries* series = seriesOf(graph, n);
  // The -1 keeps a missing series apart from a series with no points, which answers 0.
  return series ? bgrSeriesPointCount(series) : -1;
}

double bgrApiMaxY(BgrGraph* graph) { return graph ? numberOf(bgrMaxValue(graph)) : 0.0; }
double bgrApiMinY(BgrGraph* graph) { return graph ? numberOf(bgrMinValue(graph)) : 0.0; }

double bgrApiMaxX(BgrGraph* graph) {
  if (!graph) return 0.0;
  // A scatter graph has true x values, so the largest one is asked for directly.
  if (graph->family == BGR_FAMILY_SCATTER) return numberOf(bgrMaxX(graph));
  BgrValue* last = nullptr;
  const int32_t count = graph->categories ? bgrCategoryListSize(graph->categories) : 0;
  // Categories are numbered from 1, so the count is also the number of the last one. An empty list
  // is caught here before the lookup.
  if (count <= 0 || bgrCategoryAt(count, &last, graph->categories) < 0) return 0.0;
  // A last category that has no number gives 0.0.
  return numberOf(last);
}

double bgrApiMinX(BgrGraph* graph) {
  if (!graph) return 0.0;
  if (graph->family == BGR_FAMILY_SCATTER) return numberOf(bgrMinX(graph));
  // Outside scatter graphs this is the position of the first category and not its value: 1.0 as
  // soon as one category exists.
  return graph->categories && bgrCategoryListSize(graph->categories) > 0 ? 1.0 : 0.0;
}

double bgrApiSeriesAxisLow(BgrGraph* graph) { return graph && bgrGraphSeriesCount(graph) > 0 ? 1.0 : 0.0; }
double bgrApiSeriesAxisHigh(BgrGraph* graph) { return bgrApiSeriesAxisLow(graph); }

int16_t bgrApiAxisAcceptsType(BgrGraph* graph, uint32_t kindAndType) {
  if (!graph) return -1;
  // The upper 16 bits hold the axis kind and the lower 16 the type: 0x00020001 asks whether axis
  // kind 2 takes type 1.
  return bgrAcceptAxisType(static_cast<int16_t>(kindAndType >> 16), static_cast<int16_t>(kindAndType & 0xFFFF), graph);
}

// ---- Points ----

int16_t bgrApiPointIsNull(BgrGraph* graph, int32_t n, int32_t p) {
  const BgrDataPoint* point = pointOf(graph, n, p);
  // A point that does not exist counts as null, so the answer is 1 and not an error code.
  return point ? point->isNull : 1;
}

int32_t bgrApiSetPointData(BgrGraph* graph, int32_t n, int32_t p, const BgrTypedData* data, int16_t kind) {
  BgrSeries* series = seriesOf(graph, n);
  if (!series) return -1;
  const int32_t result = bgrSeriesSetPointData(series, p, data, kind);
  // All failures become -1, while 0 and positive results reach the caller unchanged.
  return result < 0 ? -1 : result;
}

int32_t bgrApiSetPointCategory(BgrGraph* graph, int32_t n, int32_t p, const char* category, double y) {
  BgrSeries* series = seriesOf(graph, n);
  return series ? addResult(bgrSeriesAddPointText(series, p, category, y)) : -1;
}

int32_t bgrApiSetPointXY(BgrGraph* graph, int32_t n, int32_t p, const double* values, int16_t kind) {
  BgrSeries* series = seriesOf(graph, n);
  if (!series || !values) return -1;
  // Only kind 2, an x and y pair, can be added here. Kind 3 has a code of its own, -3, and other
  // kinds answer -2.
  if (kind == 3) return -3;
  if (kind != 2) return -2;
  // Two doubles are read, so the array must hold at least two.
  return addResult(bgrSeriesAddPointXY(series, p, values[0], values[1]));
}

int32_t bgrApiSetPointDataAt(BgrGraph* graph, int32_t n, int32_t p, const BgrTypedData* data, int16_t kind) {
  BgrSeries* series = seriesOf(graph, n);
  // Success is always 0 here, without the point's number, and the series' negative codes come
  // through as they are.
  return series ? setResult(bgrSeriesSetPointDataAt(series, p, data, kind)) : -1;
}

int32_t bgrApiSetPointByCategory(BgrGraph* graph, int32_t n, int32_t p, const char* category, double y) {
  BgrSeries* series = seriesOf(graph, n);
  // A scatter graph is refused, as its points are not set by category. Reading the family is
  // possible without a null test because a series was found, which needs a graph.
  if (!series || graph->family == BGR_FAMILY_SCATTER) return -1;
  return setResult(bgrSeriesSetPointText(series, p, category, y));
}

int32_t bgrApiSetPointValues(BgrGraph* graph, int32_t n, int32_t p, const double* values, int16_t kind) {
  BgrSeries* series = seriesOf(graph, n);
  if (!series || !values) return -1;
  // Unlike the adding entry this one takes kind 3 as well, but it reads just the first two values
  // for either kind.
  if (kind != 2 && kind != 3) return -2;
  return setResult(bgrSeriesSetPointXY(series, p, values[0], values[1]));
}

int16_t bgrApiClearPoint(BgrGraph* graph, int32_t n, int32_t p) {
  return onSeries(graph, n, [&](BgrSeries* series) { return bgrSeriesClearPoint(p, series); });
}

int16_t bgrApiDeletePoint(BgrGraph* graph, int32_t n, int32_t p) {
  return onSeries(graph, n, [&](BgrSeries* series) { return bgrSeriesDeletePoint(p, series); });
}

int16_t bgrApiSetPointForeColor(BgrGraph* graph, int32_t n, int32_t p, uint32_t color) {
  return setPointColor(graph, n, p, BGR_SELECT_FORE, color);
}
int16_t bgrApiSetPointBackColor(BgrGraph* graph, int32_t n, int32_t p, uint32_t color) {
  return setPointColor(graph, n, p, BGR_SELECT_BACK, color);
}
int16_t bgrApiSetPointShadeColor(BgrGraph* graph, int32_t n, int32_t p, uint32_t color) {
  return setPointColor(graph, n, p, BGR_SELECT_SHADE, color);
}

int16_t bgrApiSetPointPattern(BgrGraph* graph, int32_t n, int32_t p, int32_t pattern) {
  return onPoint(graph, n, p, [&](BgrDataPoint* point) { return bgrPartSetPattern(pattern, point); });
}

int16_t bgrApiSetPointOwnColor(BgrGraph* graph, int32_t n, int32_t p, uint32_t color) {
  return onPoint(graph, n, p, [&](BgrDataPoint* point) -> int16_t {
    BgrAttributes* own = bgrPointOwnAttributes(point);
    // With no fore brush of its own the point answers -2, against -1 for a missing point. The
    // graph has already been marked changed by then.
    return own && own->fore ? bgrSetBrushColor(color, own->fore) : -2;
  });
}

int16_t bgrApiSetPointMarker(BgrGraph* graph, int32_t n, int32_t p, int16_t symbol) {
  return onPoint(graph, n, p, [&](BgrDataPoint* point) { return bgrPointSetSymbol(symbol, point); });
}

int16_t bgrApiSetPointExplode(BgrGraph* graph, int32_t n, int32_t p, int32_t percent) {
  return onPoint(graph, n, p, [&](BgrDataPoint* point) { return bgrPointSetExplode(percent, point); });
}

int16_t bgrApiSetPointLineStyle(BgrGraph* graph, int32_t n, int32_t p, int16_t word) {
  // Tested outside onPoint, so that a refused word does not mark the graph changed.
  if (!isLineStyleWord(word)) return -1;
  return onPoint(graph, n, p, [&](BgrDataPoint* point) -> int16_t {
    point->lineStyle = word;
    return 0;
  });
}

int16_t bgrApiSetPointLineStyleWidth(BgrGraph* graph, int32_t n, int32_t p, int16_t style, int16_t width) {
  return bgrApiSetPointLineStyle(graph, n, p, styleWord(style, width));
}

int16_t bgrApiPointForeColor(BgrGraph* graph, int32_t n, int32_t p, uint32_t* out) {
  const BgrSeries* series = seriesOf(graph, n);
  // The series resolves the color from the point's number; whether the point exists is not tested
  // here.
  return series && out ? bgrPointForeColor(p, out, series) : -1;
}

int16_t bgrApiPointShadeColor(BgrGraph* graph, int32_t n, int32_t p, uint32_t* out) {
  const BgrSeries* series = seriesOf(graph, n);
  return series && out ? bgrPointShadeColor(p, out, series) : -1;
}

int16_t bgrApiPointBackColor(BgrGraph* graph, int32_t n, int32_t p, uint32_t* out) {
  BgrDataPoint* point = pointOf(graph, n, p);
  // Reads the brush through the point itself, so the point must exist, and a missing series
  // answers the same -1.
  if (!point || !out) return -1;
  *out = bgrPartBackColor(point);
  return 0;
}

int16_t bgrApiPointPattern(BgrGraph* graph, int32_t n, int32_t p, int32_t* out) {
  BgrDataPoint* point = pointOf(graph, n, p);
  if (!point || !out) return -1;
  *out = bgrPartPattern(point);
  return 0;
}

int16_t bgrApiPointMarker(BgrGraph* graph, int32_t n, int32_t p, int16_t* out) {
  const BgrSeries* series = seriesOf(graph, n);
  if (!series || !out) return -1;
  *out = bgrPointSymbol(p, series);
  return 0;
}

int16_t bgrApiPointLineStyle(BgrGraph* graph, int32_t n, int32_t p, int16_t* out) {
  int16_t width = 0;
  return bgrApiPointLineStyleWidth(graph, n, p, out, &width);
}

int16_t bgrApiPointLineStyleWidth(BgrGraph* graph, int32_t n, int32_t p, int16_t* out, int16_t* outWidth) {
  // Once both pointers are known to be good, they are preset to style 99 and width 0, so the
  // caller finds defined values even when the series or point is missing.
  if (!out || !outWidth) return -1;
  *out = kNoStyle;
  *outWidth = 0;
  const BgrSeries* series = seriesOf(graph, n);
  if (!series) return -2;
  const BgrDataPoint* point = bgrSeriesPointAt(p, series);
  // A missing point is no error: the answer is 0 with the preset style 99 and width 0.
  if (!point) return 0;
  // A point that carries the marker BGR_POINT_SERIES_STYLE takes over the series' word. With
  // 0x0301 on the series such a point reports style 1 and width 3.
  const int16_t word = point->lineStyle == BGR_POINT_SERIES_STYLE ? series->lineStyle : point->lineStyle;
  *out = static_cast<int16_t>(word & 0xFF);
  *outWidth = static_cast<int16_t>((word >> 8) & 0xFF);
  return 0;
}

int16_t bgrApiPointExplode(BgrGraph* graph, int32_t n, int32_t p, int32_t* out) {
  if (!out) return -1;
  const BgrSeries* series = seriesOf(graph, n);
  if (!series) return -2;
  const BgrDataPoint* point = bgrSeriesPointAt(p, series);
  // A missing point answers -1 like a null out, while a missing series answers -2.
  if (!point) return -1;
  *out = point->explode;
  return 0;
}

int16_t bgrApiPointColor(BgrGraph* graph, int32_t n, int32_t p, uint32_t* out) {
  const BgrSeries* series = seriesOf(graph, n);
  // The point must exist, although the color is then asked for by its number in the series.
  if (!series || !out || !bgrSeriesPointAt(p, series)) return -1;
  *out = bgrPointColor(p, series);
  return 0;
}

int16_t bgrApiPointUseSeriesAttributes(BgrGraph* graph, int32_t n, int32_t p) {
  // Passes null in place of an attribute set of the point's own.
  return onPoint(graph, n, p, [&](BgrDataPoint* point) { return bgrPointUseAttributes(nullptr, point); });
}

int16_t bgrApiPointDatePointer(BgrGraph* graph, int32_t n, int16_t which, int32_t p, DateTimeValue** out) {
  // For which 2 the series number itself is the result; neither the graph nor out is touched, so
  // the caller must not read out then.
  if (which == 2) return static_cast<int16_t>(n);
  BgrDataPoint* point = pointOf(graph, n, p);
  if (!point || !out || (which != 0 && which != 1)) return -1;
  // Selector 0 takes the x value and 1 the y value; a point that lacks the chosen value answers
  // -1.
  BgrValue* value = which == 0 ? point->xValue : point->yValue;
  return value ? value->dateTimePointer(out) : -1;
}

double bgrApiPointNumber(BgrGraph* graph, int32_t n, int32_t p, int16_t which) {
  // The series number is returned without checking that the series exists.
  if (which == 2) return n;
  if (which != 0 && which != 1) return 0.0;
  const BgrDataPoint* point = pointOf(graph, n, p);
  const BgrValue* value = point ? (which == 0 ? point->xValue : point->yValue) : nullptr;
  double number = 0.0;
  // Without a usable number the point's own number stands in: point 4 with a missing or
  // non-numeric value gives 4.0. The result alone does not show which case it was.
  return value && value->getNumber(&number) >= 0 ? number : static_cast<double>(p);
}

const char* bgrApiPointText(BgrGraph* graph, int32_t n, int32_t p, int16_t which) {
  const char* text = nullptr;
  switch (which) {
    // The point number is used as the category number and n plays no part. The text may lie in the
    // shared buffer of bgrApiCategoryText, so the next call can overwrite it.
    case 0: return bgrApiCategoryText(graph, p);
    case 1: {
      const BgrDataPoint* point = pointOf(graph, n, p);
      // Only a y value of type 1 gives its text; other types are not formatted here and leave the
      // answer null.
      if (point && point->yValue && point->yValue->type() == 1) point->yValue->getText(&text);
      return text;
    }
    case 2: return bgrApiSeriesNameText(graph, n);
    default: return nullptr;
  }
}
