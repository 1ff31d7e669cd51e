// Series: construction and copying, names and the overlay prefix, markers,
// per-type defaults, the graph's series list with sorted insertion and
// default colours, and every point operation.
#include "bgraph/model/series/series.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

#include "bgraph/draw/attributes/attributes.h"
#include "bgraph/draw/attributes/brush.h"
#include "bgraph/draw/attributes/graph_color.h"
#include "bgraph/draw/attributes/part_attributes.h"
#include "bgraph/draw/context/draw_context.h"
#include "bgraph/draw/draw_objects.h"
#include "bgraph/draw/markers/marker_bitmaps.h"
#include "bgraph/model/categories/category_list.h"
#include "bgraph/model/graph/graph.h"
#include "bgraph/model/graph/graph_data.h"
#include "bgraph/text/text_part.h"
#include "bgraph/values/string_value.h"
#include "bgraph/values/value_factories.h"
#include "runtime/library_instance.h"
#include "runtime/text/text_helpers.h"

namespace {

constexpr int32_t kPointArrayStep = 25;
// Must equal the length of BGR_OVERLAY_PREFIX: hasPrefix compares this many characters and proper
// skips as many.
constexpr size_t kPrefixLength = 9;

bool isScatter(const BgrSeries* series) { return series->graph && series->graph->family == BGR_FAMILY_SCATTER; }

bool hasPrefix(const char* name) {
  // The length is tested first, so the loop cannot read past the end of a short name.
  if (!name || std::strlen(name) < kPrefixLength) return false;
  for (size_t i = 0; i < kPrefixLength; ++i) {
    // Only the name is folded to upper case, so the prefix constant has to be upper case itself.
    // The cast matters because toupper is undefined for negative char values.
    if (std::toupper(static_cast<unsigned char>(name[i])) != BGR_OVERLAY_PREFIX[i]) return false;
  }
  return true;
}

// The name proper: after the prefix when there is one.
const char* proper(const char* name) { return hasPrefix(name) ? name + kPrefixLength : (name ? name : ""); }

// Series k's default colours: default colour k, its halves as shade, the
// graph's foreground as background.
void giveDefaultColors(int32_t k, BgrSeries* series) {
  BgrGraph* graph = series->graph;
  if (!graph || !graph->attributes) return;
  const uint32_t fore = bgrDefaultColor(k);
  // The pattern is handed back unchanged, so recolouring leaves the series' fill pattern alone.
  bgrPartSetAttributes(series, graph->drawContext, fore, bgrBrushColor(graph->attributes->fore), bgrHalvedColor(fore),
                       bgrPartPattern(series));
}

void markChanged(BgrSeries* series) {
  if (series->graph) bgrMarkChanged(series->graph);
}

// The numbers first..last of the series in the group a new series joins:
// the leading overlay series for an overlay series, the rest otherwise, so
// that overlay series stay at the front whatever the sort mode.
void groupRange(bool overlay, const BgrGraph* graph, int32_t* first, int32_t* last) {
  // With 2 overlay series among 5, an overlay series gets 1..2 and any other 3..5. A group without
  // members gives an empty range such as 1..0, which the callers read as "insert at first".
  const int32_t overlays = bgrOverlaySeriesCount(graph);
  *first = overlay ? 1 : overlays + 1;
  *last = overlay ? overlays : bgrGraphSeriesCount(graph);
}

// The sorted place of a new name within series first..last under the
// graph's series sort mode. It compares as the re-sort does
// (bgrCompareSeriesNames: prefix skipped, case folded), so that insertions
// after a re-sort keep the list in order.
int32_t sortedPosition(const char* name, int32_t first, int32_t last, const BgrGraph* graph) {
  // Strictly greater, so equal names never count as coming after the new one.
  auto after = [graph, name](int32_t i) { return bgrCompareSeriesNames(bgrGraphSeries(i, graph)->name, name) > 0; };
  if (graph->seriesSortMode == BGR_SORT_DESCENDING) {
    // Searched from the end for the last name greater than the new one. In c, b, a a new b goes to
    // 2, in front of the equal name.
    for (int32_t i = last; i >= first; --i) {
      if (after(i)) return i + 1;
    }
    return first;
  }
  // Searched from the front for the first greater name. In a, b, c a new b goes to 3, behind the
  // equal name.
  for (int32_t i = first; i <= last; ++i) {
    if (after(i)) return i;
  }
  return last + 1;
}

// Point n, made (null, with the series' colours) and stored when the slot
// is empty; null when it cannot be made.
BgrDataPoint* pointFor(int32_t n, BgrSeries* series) {
  BgrDataPoint* point = bgrSeriesPointAt(n, series);
  if (point) return point;
  point = bgrAllocLike<BgrDataPoint>(series, series->attributes);
  // A failed store has already deleted the point, so nothing is left to free here.
  if (!point || bgrSeriesStorePoint(n, point, series) != 0) return nullptr;
  return point;
}

// A new point inserted at n (0: the end); its number or -1.
int32_t insertNewPoint(int32_t n, BgrSeries* series, BgrDataPoint** made) {
  auto* point = bgrAllocLike<BgrDataPoint>(series, series->attributes);
  if (!point || !series->points) {
    bgrDeleteObject(point);
    return -1;
  }
  // A number past the end is turned into 0 to tell it from a real insertion. With 3 points, n = 2
  // inserts and moves the later ones up, n = 0 appends, and n = 6 stores in slot 6 and leaves 4
  // and 5 empty.
  const int32_t at = n > bgrSeriesPointCount(series) ? 0 : n;
  int32_t stored = at == 0 && n > 0 ? shPtrArraySet(n, point, series->points) : shPtrArrayInsert(point, at, series->points);
  if (stored == 0) {
    bgrDeleteObject(point);
    return -1;
  }
  *made = point;
  return stored;
}

// The y of a point: a copy of `y`, which is freed (see the ownership rule).
void takeY(BgrDataPoint* point, BgrValue* y) {
  // bgrPointSetY stores a copy, so the value handed in is freed here whether or not the copy
  // succeeded. The caller must not use y afterwards.
  bgrPointSetY(point, y);
  bgrDeleteObject(y);
}

// A scatter point keeps the x value itself.
void takeX(BgrDataPoint* point, BgrValue* x) {
  bgrDeleteObject(point->xValue);
  // Moved in without a copy, unlike y; from here on the point's destructor deletes it.
  point->xValue = x;
  if (x) point->isNull = 0;
}

// The point entries take over x and y even when they fail. Refusing through here keeps that rule,
// and a value already handed on is passed as null so that it is not deleted twice.
int32_t refuse(BgrValue* x, BgrValue* y) {
  bgrDeleteObject(x);
  bgrDeleteObject(y);
  return -1;
}

bool isNullRecord(const BgrTypedData& record) { return (record.flags & BGR_DATUM_NULL) != 0; }

using PointSetter = int32_t (*)(BgrSeries*, int32_t, BgrValue*, BgrValue*);

// The typed-data entries: values made, types checked, then `set`.
int32_t setFromData(BgrSeries* series, int32_t n, const BgrTypedData* data, int16_t kind, PointSetter set) {
  if (n < 0) return -1;
  // Kind 1 is a single record holding y; kind 2 is two records, x first and then y.
  if (kind != 1 && kind != 2) return -2;
  // A null record, for either x or y, empties point n instead of storing anything. With n = 0
  // there is no point to empty and the answer is -1.
  if (!data || isNullRecord(data[0]) || (kind == 2 && isNullRecord(data[1]))) return bgrSeriesClearPoint(n, series);
  BgrValue* first = nullptr;
  if (bgrValueFromData(series, series->textPart, &data[0], &first) != 0) return -3;
  BgrValue* x = kind == 2 ? first : nullptr;
  BgrValue* y = kind == 2 ? nullptr : first;
  if (kind == 2 && bgrValueFromData(series, series->textPart, &data[1], &y) != 0) {
    // The first value was already made and has no owner yet, so it is freed before giving up.
    bgrDeleteObject(x);
    return -4;
  }
  BgrGraph* graph = series->graph;
  // A lone y is checked against the value axis, a pair against both types together. This happens
  // before `set`, so a refused type leaves the points untouched.
  const bool accepted = kind == 1 ? bgrAcceptAxisType(BGR_AXIS_VALUES, y->type(), graph) != 0
                                  : bgrCheckPointTypes(x->type(), y->type(), graph) != 0;
  if (!accepted) {
    refuse(x, y);
    return -5;
  }
  // Ownership of both values passes to the setter, which frees what it does not keep.
  return set(series, n, x, y);
}

int16_t setPointNumbers(BgrDataPoint* point, BgrSeries* series, const double* x, double y) {
  // A null x means the point has only a y, its place being given by its category.
  if (x && bgrPointSetXValue(point, series->textPart, *x) != 0) return -1;
  return bgrPointSetYValue(point, series->textPart, y);
}

}  // namespace

BgrSeries::BgrSeries(PoolHeap* heap, uint32_t ownerTag, BgrGraph* graph, const char* name, int32_t number)
    : BgrPart(heap, ownerTag, graph ? graph->attributes : nullptr),
      points(shObjectNew<ShPtrArray>(heap, ownerTag, kPointArrayStep)),
      graph(graph) {
  // The name is stored without the prefix. The overlay test at the end therefore has to look at
  // the parameter, not at the member.
  if (name) this->name = shStrDup(heap, proper(name), ownerTag);
  BgrTextPart* axisText = graph ? graph->axisTextPart : nullptr;
  nameValue = shObjectNew<BgrStringValue>(heap, ownerTag, axisText, this->name ? this->name : "");
  if (nameValue) {
    BgrTextPart* holder = bgrValueFormat(nameValue);
    if (holder) {
      holder->alignment = 0;
      holder->verticalAlignment = 1;
    }
  }
  if (axisText) textPart = shObjectNew<BgrTextPart>(heap, ownerTag, *axisText);
  // The type defaults come before the overlay flag, because an overlay series replaces the line
  // style and symbol set here. In the other order the flag would be applied twice.
  if (graph) bgrSeriesApplyTypeDefaults(graph, number, this);
  if (hasPrefix(name)) bgrSeriesSetOverlay(1, number, this);
}

BgrSeries::BgrSeries(PoolHeap* heap, uint32_t ownerTag, const BgrSeries& source, BgrGraph* graph, int32_t number)
    : BgrPart(heap, ownerTag, source),
      points(shObjectNew<ShPtrArray>(heap, ownerTag, kPointArrayStep)),
      graph(graph) {
  if (source.name) name = shStrDup(heap, source.name, ownerTag);
  if (source.nameValue) nameValue = shObjectNew<BgrStringValue>(heap, ownerTag, *source.nameValue);
  if (source.textPart) textPart = shObjectNew<BgrTextPart>(heap, ownerTag, *source.textPart);
  // The colours are set again through the new graph's drawing context, since this series may
  // belong to another graph than the source.
  if (source.attributes && graph) {
    const BgrAttributes* from = source.attributes;
    bgrPartSetAttributes(this, graph->drawContext, bgrBrushColor(from->fore), bgrBrushColor(from->back),
                         bgrBrushColor(from->shade), from->pattern);
  }
  // Stored from the last point down, so the first store already takes the highest slot. Empty
  // slots are skipped and stay empty in the copy.
  for (int32_t n = bgrSeriesPointCount(&source); n >= 1; --n) {
    const BgrDataPoint* point = bgrSeriesPointAt(n, &source);
    if (point) bgrSeriesStorePoint(n, shObjectNew<BgrDataPoint>(heap, ownerTag, *point), this);
  }
  // As with points, a named marker cannot go through bgrSeriesSetSymbol, which refuses
  // BGR_SYMBOL_BY_NAME.
  if (source.markerSymbol == BGR_SYMBOL_BY_NAME) {
    bgrSeriesSetSymbolBitmap(source.markerName, this);
  } else {
    bgrSeriesSetSymbol(source.markerSymbol, this);
  }
  lineStyle = source.lineStyle;
  // Own line attributes are copied; borrowed ones are kept only when they are the source's shared
  // set, and then become this series' shared set. Other borrowed sets are not carried over.
  if (source.ownsLineAttributes && source.lineAttributes) {
    lineAttributes = shObjectNew<BgrAttributes>(heap, ownerTag, source.lineAttributes, context);
    ownsLineAttributes = lineAttributes ? 1 : 0;
  } else if (source.lineAttributes && source.lineAttributes == source.attributes) {
    lineAttributes = attributes;
  }
  // Comes last because a set flag overrides the line style and marker just copied with those of an
  // overlay series. The flag is dropped when the new graph's family has no overlays.
  bgrSeriesSetOverlay(source.overlay, number, this);
}

BgrSeries::~BgrSeries() {
  // Done first, while the series is still whole. The destructor does not take the series out of
  // the graph's list; bgrDeleteSeries does that.
  markChanged(this);
  shPoolFree(heap, name);
  bgrDeleteObject(nameValue);
  bgrDeleteObject(textPart);
  if (ownsLineAttributes) bgrDeleteObject(lineAttributes);
  // The points go before their array, which holds only pointers to them.
  bgrSeriesClearPoints(this);
  bgrDeleteObject(points);
  bgrDeleteObject(markerBitmap);
  shPoolFree(heap, markerName);
}

// ---- The series list ----

BgrSeries* bgrGraphSeries(int32_t n, const BgrGraph* graph) {
  return static_cast<BgrSeries*>(bgrArrayAt(n, graph->series));
}

int32_t bgrGraphSeriesCount(const BgrGraph* graph) { return graph->series ? graph->series->count : 0; }

int32_t bgrAddSeries(const char* name, int32_t position, BgrGraph* graph) {
  if (position < 0 || !graph->series) return -1;
  if (name) {
    // A name already in the list, compared without the prefix, adds nothing: the caller gets the
    // existing series' number.
    const int32_t found = bgrFindSeries(name, graph);
    if (found > 0) return found;
  }
  const int32_t count = bgrGraphSeriesCount(graph);
  // Both 0 and a number past the end mean the end of the list.
  if (position == 0 || position > count) position = count + 1;
  // The series is built before its place is known, since its overlay flag decides the group it
  // joins. The number given here is provisional; the defaults are applied again after the
  // insertion.
  auto* series = bgrAllocLike<BgrSeries>(graph, graph, name, position);
  if (!series) return -1;
  int32_t first = 0, last = 0;
  groupRange(series->overlay != 0, graph, &first, &last);
  if (graph->seriesSortMode == BGR_SORT_ASCENDING || graph->seriesSortMode == BGR_SORT_DESCENDING) {
    // In a sorted list the position asked for is ignored.
    position = sortedPosition(name, first, last, graph);
  } else {
    // The position is held within the group, with last + 1 allowing an append to it. With 2
    // overlay series among 5, an ordinary series asked for at 1 goes to 3.
    position = std::clamp(position, first, last + 1);
  }
  if (shPtrArrayInsert(series, position, graph->series) == 0) {
    bgrDeleteObject(series);
    return -1;
  }
  // The count already includes the new series. At the end no other series changed its number, so
  // only the new one needs defaults; elsewhere the later ones moved up and all are redone.
  if (position == bgrGraphSeriesCount(graph)) {
    giveDefaultColors(position, series);
    bgrSeriesApplyTypeDefaults(graph, position, series);
  } else {
    bgrRecolourSeries(graph);
  }
  bgrMarkChanged(graph);
  return position;
}

int32_t bgrFindSeries(const char* name, const BgrGraph* graph) {
  for (int32_t n = 1; n <= bgrGraphSeriesCount(graph); ++n) {
    if (bgrSeriesNameIs(name, bgrGraphSeries(n, graph))) return n;
  }
  return -1;
}

int16_t bgrDeleteSeries(int32_t n, BgrGraph* graph) {
  BgrSeries* series = bgrGraphSeries(n, graph);
  if (!series) return -1;
  bgrDeleteObject(series);
  // The slot is removed after the object is deleted, so nothing may walk the list between the two
  // steps. The later series move down by one, which is why they are recoloured.
  shPtrArrayRemove(n, graph->series);
  bgrRecolourSeries(graph);
  return 0;
}

int32_t bgrOverlaySeriesCount(const BgrGraph* graph) {
  int32_t count = 0;
  // Counts only the unbroken run at the front, which is where insertion and sorting put overlay
  // series. The first other series ends it.
  while (BgrSeries* series = bgrGraphSeries(count + 1, graph)) {
    if (!series->overlay) break;
    ++count;
  }
  return count;
}

int16_t bgrRecolourSeries(BgrGraph* graph) {
  for (int32_t i = 1; i <= bgrGraphSeriesCount(graph); ++i) {
    BgrSeries* series = bgrGraphSeries(i, graph);
    // Colours depend on the series' number, so colours set by hand are replaced here as well.
    // Markers chosen by name survive the type defaults.
    giveDefaultColors(i, series);
    bgrSeriesApplyTypeDefaults(graph, i, series);
  }
  bgrMarkChanged(graph);
  return 0;
}

int bgrCompareSeriesNames(const char* a, const char* b) {
  const unsigned char* left = reinterpret_cast<const unsigned char*>(proper(a));
  const unsigned char* right = reinterpret_cast<const unsigned char*>(proper(b));
  for (;; ++left, ++right) {
    const int l = std::tolower(*left), r = std::tolower(*right);
    // Stops at the first difference or at the common end. A shorter name that begins a longer one
    // sorts first, since its terminating 0 is less than any character.
    if (l != r || l == 0) return l - r;
  }
}

int16_t bgrSortSeries(int16_t mode, BgrGraph* graph) {
  if ((mode != BGR_SORT_ASCENDING && mode != BGR_SORT_DESCENDING) || !graph->series) return 0;
  std::vector<BgrSeries*> all;
  for (int32_t n = 1; n <= bgrGraphSeriesCount(graph); ++n) all.push_back(bgrGraphSeries(n, graph));
  // The stable sort keeps series with equal names in their present order.
  std::stable_sort(all.begin(), all.end(), [mode](const BgrSeries* a, const BgrSeries* b) {
    // Overlay series come first in both directions; groupRange and bgrOverlaySeriesCount count on
    // that.
    if ((a->overlay != 0) != (b->overlay != 0)) return a->overlay != 0;
    const int order = bgrCompareSeriesNames(a->name, b->name);
    return mode == BGR_SORT_DESCENDING ? order > 0 : order < 0;
  });
  // The same pointers are written back to slots 1..count, so no series is made or deleted. Each
  // keeps the colours it had before the sort.
  for (size_t i = 0; i < all.size(); ++i) shPtrArraySet(static_cast<int32_t>(i + 1), all[i], graph->series);
  bgrMarkChanged(graph);
  return 0;
}

uint32_t bgrPickSeriesColor(int32_t first, const BgrSeries* series) {
  const BgrGraph* graph = series->graph;
  uint32_t best = bgrDefaultColor(first);
  int bestCount = -1;
  // Fourteen default colours are tried from `first` on. The first one nobody uses is returned at
  // once, otherwise the least used one.
  for (int32_t k = first; k < first + 14; ++k) {
    const uint32_t candidate = bgrDefaultColor(k);
    int count = 0;
    // Without a graph nothing is counted, so the first candidate is returned. The series itself is
    // left out, so its present colour does not count against it.
    for (int32_t s = 1; graph && s <= bgrGraphSeriesCount(graph); ++s) {
      const BgrSeries* other = bgrGraphSeries(s, graph);
      if (other != series && other->attributes && bgrBrushColor(other->attributes->fore) == candidate) ++count;
    }
    if (graph && graph->attributes) {
      // The graph's foreground and background count as uses too, since a series in either colour
      // would be hard to tell from the graph itself.
      count += bgrBrushColor(graph->attributes->fore) == candidate;
      count += bgrBrushColor(graph->attributes->back) == candidate;
    }
    if (count == 0) return candidate;
    // Strictly less, so among equally used colours the earliest wins.
    if (bestCount < 0 || count < bestCount) {
      best = candidate;
      bestCount = count;
    }
  }
  return best;
}

// ---- One series ----

int16_t bgrSeriesSetName(const char* text, BgrSeries* series) {
  if (!text) return -1;
  // Copied before the old name is freed, as `text` may be that name. A prefix in the text is kept
  // here and skipped by the comparisons; neither the overlay flag nor nameValue follows the
  // change.
  char* copy = shStrDup(series->heap, text, series->ownerTag);
  shPoolFree(series->heap, series->name);
  series->name = copy;
  markChanged(series);
  return 0;
}

int16_t bgrSeriesSetNameText(const char* text, BgrSeries* series) {
  markChanged(series);
  return series->nameValue ? series->nameValue->setFromText(text) : -1;
}

int16_t bgrSeriesSetSymbol(int16_t symbol, BgrSeries* series) {
  if (symbol == BGR_SYMBOL_BY_NAME) return -1;
  // An unchanged symbol keeps its bitmap, which spares a reload each time the type defaults are
  // applied.
  if (symbol == series->markerSymbol) return 0;
  shPoolFree(series->heap, series->markerName);
  series->markerName = nullptr;
  bgrDeleteObject(series->markerBitmap);
  series->markerBitmap = nullptr;
  // The symbol is set before its bitmap is looked up, so it stays in force even when the answer is
  // -2.
  series->markerSymbol = symbol;
  markChanged(series);
  // Without a drawing context there is no cache to load into. That is no failure: the symbol is
  // kept without a bitmap.
  if (symbol == BGR_SYMBOL_NONE || !series->context) return 0;
  const char* bitmapName = bgrMarkerBitmapName(shGetLibraryInstance(), symbol);
  BgrNamedBitmap* entry =
      bitmapName ? bgrNamedBitmapAcquire(shGetLibraryInstance(), &series->context->bitmapCache, bitmapName, series)
                 : nullptr;
  // Unlike a point, a series gets no reference at all when the bitmap cannot be had.
  if (!entry) return -2;
  series->markerBitmap = bgrAllocLike<BgrBitmapRef>(series, entry);
  if (!series->markerBitmap) {
    bgrBitmapRelease(entry);
    return -2;
  }
  return 0;
}

int16_t bgrSeriesSetSymbolBitmap(const char* name, BgrSeries* series) {
  if (!name) return bgrSeriesSetSymbol(BGR_SYMBOL_NONE, series);
  if (bgrMarkerTakeBitmapName(name, &series->markerBitmap, &series->markerName, series) != 0) return -1;
  // Set only after the name was taken, so a failure leaves the old symbol in force.
  series->markerSymbol = BGR_SYMBOL_BY_NAME;
  markChanged(series);
  return 0;
}

int16_t bgrSeriesApplyTypeDefaults(BgrGraph* graph, int32_t number, BgrSeries* series) {
  const bool line = graph->family == BGR_FAMILY_LINE;
  series->lineStyle = line ? 0 : 5;
  // A marker chosen by name is the user's own and outlives a change of graph type or number.
  if (series->markerSymbol != BGR_SYMBOL_BY_NAME) {
    // Line and scatter graphs give each series the symbol of its number; the other families show
    // none.
    const bool marked = line || graph->family == BGR_FAMILY_SCATTER;
    bgrSeriesSetSymbol(marked ? bgrNormalizeSymbol(number) : BGR_SYMBOL_NONE, series);
  }
  // Must follow the lines above: for an overlay series it puts back line style 0 and the symbol
  // that a bar graph, say, has just taken away.
  bgrSeriesSetOverlay(series->overlay, number, series);
  return 0;
}

int16_t bgrSeriesSetOverlay(int16_t flag, int32_t number, BgrSeries* series) {
  // A series without a graph is treated as one of a line graph, so its flag is cleared and the
  // answer is 1.
  const int16_t family = series->graph ? series->graph->family : BGR_FAMILY_LINE;
  if (family != BGR_FAMILY_AREA && family != BGR_FAMILY_BAR && family != BGR_FAMILY_COLUMN) {
    series->overlay = 0;
    return 1;
  }
  series->overlay = flag ? 1 : 0;
  if (flag) {
    // An overlay series is drawn as a line over the areas, bars or columns, so it gets a line
    // style and marker like those of a line graph. Clearing the flag does not undo them;
    // bgrSeriesApplyTypeDefaults does.
    series->lineStyle = 0;
    bgrSeriesSetSymbol(bgrNormalizeSymbol(number), series);
  }
  markChanged(series);
  return 0;
}

int16_t bgrStripOverlayPrefix(const char* name, char* out, int32_t outSize) {
  if (!name || !*name) return 0;
  const bool present = hasPrefix(name);
  const char* rest = proper(name);
  // Copied only when the terminating 0 fits as well: 8 characters need an outSize of at least 9.
  // Otherwise `out` is left untouched, while the result still tells whether there was a prefix.
  if (out && static_cast<int32_t>(std::strlen(rest)) < outSize) std::strcpy(out, rest);
  return present ? 1 : 0;
}

// Names are compared in full, however long, so that two long names never
// pass for one another.
int16_t bgrSeriesNameIs(const char* name, const BgrSeries* series) {
  if (!series->name) return 0;
  // Case counts here, unlike in bgrCompareSeriesNames: "Sales" and "SALES" sort as equal but are
  // two different series.
  return std::strcmp(proper(series->name), proper(name)) == 0 ? 1 : 0;
}

// ---- Points ----

int32_t bgrSeriesPointCount(const BgrSeries* series) { return series->points ? series->points->count : 0; }

BgrDataPoint* bgrSeriesPointAt(int32_t n, const BgrSeries* series) {
  return static_cast<BgrDataPoint*>(bgrArrayAt(n, series->points));
}

int16_t bgrSeriesStorePoint(int32_t n, BgrDataPoint* point, BgrSeries* series) {
  // The old point is fetched first, because the array only overwrites the pointer and would lose
  // it.
  BgrDataPoint* old = bgrSeriesPointAt(n, series);
  if (n < 1 || !series->points || shPtrArraySet(n, point, series->points) == 0) {
    // The point is taken over even on failure, so callers must not free it or use it again.
    bgrDeleteObject(point);
    return -1;
  }
  // Storing the point that is already in the slot must not delete it.
  if (old != point) bgrDeleteObject(old);
  return 0;
}

int32_t bgrSeriesSetPointData(BgrSeries* series, int32_t n, const BgrTypedData* data, int16_t kind) {
  // Inserts at n and moves the later points up, where bgrSeriesSetPointDataAt replaces the point
  // at n.
  return setFromData(series, n, data, kind, bgrAddDataPoint);
}

int32_t bgrSeriesSetPointDataAt(BgrSeries* series, int32_t n, const BgrTypedData* data, int16_t kind) {
  return setFromData(series, n, data, kind, bgrSeriesSetPointAt);
}

int32_t bgrAddDataPoint(BgrSeries* series, int32_t n, BgrValue* x, BgrValue* y) {
  if (n < 0) return refuse(x, y);
  // Past the end there is nothing to move, so inserting and setting come to the same thing.
  if (n > bgrSeriesPointCount(series)) return bgrSeriesSetPointAt(series, n, x, y);
  BgrDataPoint* point = nullptr;
  if (isScatter(series)) {
    // A scatter point has no category to fall back on, so an x is required.
    if (!x) return refuse(x, y);
    n = insertNewPoint(n, series, &point);
    if (n < 0) return refuse(x, y);
    takeX(point, x);
  } else {
    if (x) {
      // The new place comes from the category list, which may answer a different number than the
      // one asked for.
      n = series->graph && series->graph->categories ? bgrCategoryAdd(series->graph->categories, x, n, 1) : -1;
      if (n <= 0) return refuse(nullptr, y);
    } else if (n > 0) {
      // Opens an empty slot at n; pointFor below then fills it instead of replacing the point that
      // stood there.
      bgrSeriesInsertPoint(series, n);
    } else {
      n = bgrSeriesPointCount(series) + 1;
    }
    point = pointFor(n, series);
    if (!point) return refuse(nullptr, y);
  }
  takeY(point, y);
  markChanged(series);
  return n;
}

int32_t bgrSeriesSetPointAt(BgrSeries* series, int32_t n, BgrValue* x, BgrValue* y) {
  if (n < 0) return refuse(x, y);
  BgrCategoryList* categories = series->graph ? series->graph->categories : nullptr;
  const bool scatter = isScatter(series);
  if (!scatter && x) {
    if (!categories) return refuse(x, y);
    if (n > 0) {
      // A category already in the list wins over the n asked for: the point goes to that
      // category's number. The list keeps its own value, so x is freed.
      const int32_t found = bgrCategoryFind(categories, x);
      if (found > 0) {
        bgrDeleteObject(x);
        n = found;
      } else {
        n = bgrCategorySetAt(categories, n, x);
      }
    } else {
      n = bgrCategoryAdd(categories, x, 0, 1);
    }
    if (n <= 0) return refuse(nullptr, y);
    // x has been dealt with by now. Clearing it keeps the refusal below from deleting it a second
    // time.
    x = nullptr;
  } else if (n == 0) {
    // Reached by scatter points and by points without x: 0 means the next free number after the
    // last point.
    n = bgrSeriesPointCount(series) + 1;
  }
  BgrDataPoint* point = pointFor(n, series);
  if (!point) return refuse(x, y);
  if (scatter) takeX(point, x);
  takeY(point, y);
  markChanged(series);
  return n;
}

int32_t bgrSeriesAddPointText(BgrSeries* series, int32_t n, const char* category, double y) {
  if (n < 0) return -1;
  // Without a category the number alone is inserted at n, and the later points move up.
  if (n > 0 && !category) {
    BgrDataPoint* point = nullptr;
    n = insertNewPoint(n, series, &point);
    if (n < 0 || setPointNumbers(point, series, nullptr, y) != 0) return -1;
    markChanged(series);
    return n;
  }
  if (n > 0 && series->graph && series->graph->categories) {
    // Puts the category at n beforehand. The point is then stored with n = 0, so its number is the
    // one the category list answers, not the n given here.
    bgrCategoryAddText(series->graph->categories, category, n, 1);
  }
  if (n == 0 && !category) return bgrSeriesSetPointText(series, bgrSeriesPointCount(series) + 1, nullptr, y);
  return bgrSeriesSetPointText(series, 0, category, y);
}

int32_t bgrSeriesSetPointText(BgrSeries* series, int32_t n, const char* category, double y) {
  if (isScatter(series)) return -1;
  BgrCategoryList* categories = series->graph ? series->graph->categories : nullptr;
  if (category) {
    if (!categories) return -1;
    if (n > 0) {
      const int32_t found = bgrCategoryFindText(categories, category);
      // As with typed values, a category that exists keeps its number and n is overruled; only a
      // new text is written at n.
      n = found > 0 ? found : bgrCategorySetTextAt(categories, n, category);
    } else {
      n = bgrCategoryAddText(categories, category, 0, 1);
    }
  }
  // Catches a failed category call and also n = 0 without a category: setting does not append, so
  // bgrSeriesAddPointText works out the next number itself.
  if (n <= 0) return -1;
  BgrDataPoint* point = pointFor(n, series);
  if (!point || setPointNumbers(point, series, nullptr, y) != 0) return -1;
  markChanged(series);
  return n;
}

int32_t bgrSeriesAddPointXY(BgrSeries* series, int32_t n, double x, double y) {
  if (n < 0) return -1;
  // Only a place among the existing points needs an insertion. With 3 points, n = 2 inserts, while
  // 0 becomes 4 and is set, as is n = 6.
  if (n > 0 && n <= bgrSeriesPointCount(series)) {
    BgrDataPoint* point = nullptr;
    n = insertNewPoint(n, series, &point);
    if (n < 0 || setPointNumbers(point, series, &x, y) != 0) return -1;
    markChanged(series);
    return n;
  }
  return bgrSeriesSetPointXY(series, n == 0 ? bgrSeriesPointCount(series) + 1 : n, x, y);
}

int32_t bgrSeriesSetPointXY(BgrSeries* series, int32_t n, double x, double y) {
  if (n < 1) return -1;
  // An existing point is reused, so its marker, explode distance and colours survive the new
  // numbers.
  BgrDataPoint* point = pointFor(n, series);
  if (!point || setPointNumbers(point, series, &x, y) != 0) return -1;
  markChanged(series);
  return n;
}

int32_t bgrSeriesInsertPoint(BgrSeries* series, int32_t n) {
  if (n < 0 || !series->points) return -1;
  int32_t at = 0;
  if (n > series->points->count) {
    // Storing null past the end only lengthens the array. With 3 points and n = 6, slots 4 to 6
    // are all empty.
    at = shPtrArraySet(n, nullptr, series->points) ? n : -1;
  } else {
    at = shPtrArrayInsert(nullptr, n, series->points);
    // The array reports failure as 0, this routine as -1.
    if (at == 0) at = -1;
  }
  if (at > 0) markChanged(series);
  return at;
}

int16_t bgrSeriesDeletePoint(int32_t n, BgrSeries* series) {
  if (n < 1 || n > bgrSeriesPointCount(series)) return -1;
  bgrDeleteObject(bgrSeriesPointAt(n, series));
  // Removing the slot moves the later points down by one. The category list is not changed here,
  // so the moved points fall under other categories.
  shPtrArrayRemove(n, series->points);
  markChanged(series);
  return 0;
}

int16_t bgrSeriesClearPoint(int32_t n, BgrSeries* series) {
  if (n <= 0) return -1;
  BgrDataPoint* point = bgrSeriesPointAt(n, series);
  // An empty slot already counts as cleared, so this is success and the graph is not marked.
  if (!point) return 0;
  // Only the values go. The point stays in its slot with its marker and colours, ready for a new
  // value.
  bgrPointClearValues(point);
  markChanged(series);
  return 0;
}

int16_t bgrSeriesClearPoints(BgrSeries* series) {
  // The array holds bare pointers, so each point is deleted before the array is cleared.
  for (int32_t n = 1; n <= bgrSeriesPointCount(series); ++n) bgrDeleteObject(bgrSeriesPointAt(n, series));
  if (series->points) shPtrArrayClear(series->points);
  return 0;
}

int16_t bgrSeriesSwapPoints(int32_t i, int32_t j, BgrSeries* series) {
  if (i < 1 || j < 1 || !series->points) return -1;
  return shPtrArraySwap(i, j, series->points) == 0 ? 0 : -1;
}

int16_t bgrPointSymbol(int32_t n, const BgrSeries* series) {
  const BgrDataPoint* point = bgrSeriesPointAt(n, series);
  if (!point) return BGR_SYMBOL_INVALID;
  return point->marker == BGR_POINT_SERIES_STYLE ? series->markerSymbol : point->marker;
}

BgrBitmapRef* bgrPointMarkerBitmap(int32_t n, const BgrSeries* series) {
  const BgrDataPoint* point = bgrSeriesPointAt(n, series);
  if (!point) return nullptr;
  // Chosen by the same test as in bgrPointSymbol, so symbol and bitmap come from the same owner.
  // The reference may be null or have no entry.
  return point->marker == BGR_POINT_SERIES_STYLE ? series->markerBitmap : point->markerBitmap;
}

HBITMAP bgrPointMarkerHandle(int32_t n, const BgrSeries* series) {
  const BgrDataPoint* point = bgrSeriesPointAt(n, series);
  // Goes by which bitmap is loaded, not by the marker: the point's if it has one, else the
  // series', else 0. The handle still belongs to the bitmap entry, so the caller must not delete
  // it.
  if (point && point->markerBitmap && point->markerBitmap->entry) return point->markerBitmap->entry->bitmap;
  if (series->markerBitmap && series->markerBitmap->entry) return series->markerBitmap->entry->bitmap;
  return 0;
}

int16_t bgrPartMarkChanged(BgrSeries* series) {
  markChanged(series);
  return 0;
}
