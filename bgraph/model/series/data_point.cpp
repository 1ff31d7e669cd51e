// Data points: construction and copying, values, markers, attribute sets
// and the set a series' point is drawn with.
#include "bgraph/model/series/data_point.h"

#include <cstring>

#include "bgraph/draw/attributes/attributes.h"
#include "bgraph/draw/attributes/brush.h"
#include "bgraph/draw/attributes/graph_color.h"
#include "bgraph/draw/context/draw_context.h"
#include "bgraph/draw/draw_objects.h"
#include "bgraph/draw/markers/marker_bitmaps.h"
#include "bgraph/model/graph/graph.h"
#include "bgraph/model/series/series.h"
#include "bgraph/text/graph_data_types.h"
#include "bgraph/text/text_part.h"
#include "bgraph/values/number_value.h"
#include "bgraph/values/string_value.h"
#include "runtime/library_instance.h"
#include "runtime/text/text_helpers.h"

namespace {

// A number value shown through `holder`, with a number format of its own
// when the holder does not show numbers.
BgrValue* numberValue(const ShObject* owner, BgrTextPart* holder, double number) {
  BgrValue* value = bgrAllocLike<BgrNumberValue>(owner, holder, number);
  if (value) bgrValueFitHolder(value, BGR_TYPE_NUMBER);
  return value;
}

// Puts `number` into *slot: an existing number value takes it, anything else
// is replaced. false when the value cannot be made.
bool setNumber(BgrValue** slot, BgrTextPart* holder, double number, const ShObject* owner) {
  // The existing value object stays, and with it the way it is shown; `holder` is used only when a
  // new value has to be made.
  if (*slot && (*slot)->type() == BGR_TYPE_NUMBER) {
    (*slot)->setNumber(number);
    return true;
  }
  // The new value is made before the old one is deleted, so a failure leaves the slot as it was.
  BgrValue* value = numberValue(owner, holder, number);
  if (!value) return false;
  bgrDeleteObject(*slot);
  *slot = value;
  return true;
}

// The pointer is cleared because both the next marker change and the destructor free it again
// through bgrPointSetSymbol.
void freeName(BgrDataPoint* point) {
  shPoolFree(point->heap, point->markerName);
  point->markerName = nullptr;
}

BgrNamedBitmap* acquire(const char* name, BgrDataPoint* point) {
  // A point without a drawing context has no bitmap cache to load into. The caller then works with
  // a null entry.
  if (!point->context || !name) return nullptr;
  return bgrNamedBitmapAcquire(shGetLibraryInstance(), &point->context->bitmapCache, name, point);
}

}  // namespace

BgrDataPoint::BgrDataPoint(PoolHeap* heap, uint32_t ownerTag, BgrAttributes* shared)
    : BgrPart(heap, ownerTag, shared) {}

// The point becomes the owner of x and y, which its destructor deletes. One of them is enough to
// make it not null.
BgrDataPoint::BgrDataPoint(PoolHeap* heap, uint32_t ownerTag, BgrAttributes* shared, BgrValue* x, BgrValue* y)
    : BgrPart(heap, ownerTag, shared), isNull(x || y ? 0 : 1), xValue(x), yValue(y) {}

BgrDataPoint::BgrDataPoint(PoolHeap* heap, uint32_t ownerTag, BgrAttributes* shared, BgrTextPart* holder,
                           const char* category, double y)
    : BgrPart(heap, ownerTag, shared), isNull(0) {
  xValue = bgrAllocLike<BgrStringValue>(this, holder, category);
  yValue = numberValue(this, holder, y);
}

BgrDataPoint::BgrDataPoint(PoolHeap* heap, uint32_t ownerTag, BgrAttributes* shared, BgrTextPart* holder, double x,
                           double y)
    : BgrPart(heap, ownerTag, shared), isNull(0) {
  xValue = numberValue(this, holder, x);
  yValue = numberValue(this, holder, y);
}

BgrDataPoint::BgrDataPoint(PoolHeap* heap, uint32_t ownerTag, const BgrDataPoint& source)
    : BgrPart(heap, ownerTag, source),
      isNull(source.isNull),
      explode(source.explode),
      lineStyle(source.lineStyle),
      ownsPointAttributes(source.ownsPointAttributes) {
  // A named marker needs its own path, since bgrPointSetSymbol refuses BGR_SYMBOL_BY_NAME. Either
  // path acquires the bitmap anew for this point instead of sharing the source's reference.
  if (source.marker == BGR_SYMBOL_BY_NAME) {
    bgrPointSetBitmapName(source.markerName, this);
  } else {
    bgrPointSetSymbol(source.marker, this);
  }
  // An own set is copied, so both points can be recoloured and deleted separately. A borrowed set
  // is carried over only when it is the source's shared set, and then as this point's shared set.
  // Any other borrowed set is dropped, and the point falls back to `attributes`.
  if (source.ownsPointAttributes && source.pointAttributes) {
    pointAttributes = bgrAllocLike<BgrAttributes>(this, source.pointAttributes, context);
  } else if (source.pointAttributes && source.pointAttributes == source.attributes) {
    pointAttributes = attributes;
  }
  if (source.xValue) xValue = source.xValue->cloneFor(this);
  if (source.yValue) yValue = source.yValue->cloneFor(this);
}

BgrDataPoint::~BgrDataPoint() {
  bgrPointClearValues(this);
  // This call is made for what it drops: the marker's name and its bitmap reference.
  bgrPointSetSymbol(0, this);
  // A borrowed set belongs to someone else and must survive the point.
  if (ownsPointAttributes) bgrDeleteObject(pointAttributes);
}

// The pointers are cleared as well as deleted, because the point lives on after this call and its
// destructor comes through here again.
int16_t bgrPointClearValues(BgrDataPoint* point) {
  bgrDeleteObject(point->xValue);
  bgrDeleteObject(point->yValue);
  point->xValue = point->yValue = nullptr;
  point->isNull = 1;
  return 0;
}

int16_t bgrPointSetXValue(BgrDataPoint* point, BgrTextPart* holder, double x) {
  // On failure the old value and the null flag both stay as they were.
  if (!setNumber(&point->xValue, holder, x, point)) return -1;
  point->isNull = 0;
  return 0;
}

int16_t bgrPointSetYValue(BgrDataPoint* point, BgrTextPart* holder, double y) {
  if (!setNumber(&point->yValue, holder, y, point)) return -1;
  point->isNull = 0;
  return 0;
}

int16_t bgrPointSetX(BgrDataPoint* point, const BgrValue* value) {
  // The old value goes before the copy is made, so `value` must not be the point's own xValue, and
  // a failed copy leaves the point without an x.
  bgrDeleteObject(point->xValue);
  point->xValue = nullptr;
  if (!value) return 0;
  point->xValue = value->cloneFor(point);
  if (!point->xValue) return -1;
  point->isNull = 0;
  return 0;
}

int16_t bgrPointSetY(BgrDataPoint* point, const BgrValue* value) {
  bgrDeleteObject(point->yValue);
  point->yValue = nullptr;
  // Decided before the new y is looked at: a point without x is null until a y has been copied, so
  // a failed copy leaves it null. A point that has an x keeps its flag.
  if (!point->xValue) point->isNull = 1;
  if (!value) return 0;
  point->yValue = value->cloneFor(point);
  if (!point->yValue) return -1;
  point->isNull = 0;
  return 0;
}

int16_t bgrPointSetSymbol(int16_t symbol, BgrDataPoint* point) {
  // A named marker needs its name, which only bgrPointSetBitmapName is given.
  if (symbol == BGR_SYMBOL_BY_NAME) return -1;
  freeName(point);
  bgrDeleteObject(point->markerBitmap);
  point->markerBitmap = nullptr;
  // The marker changes before the bitmap is fetched, so after -2 the point has the new symbol but
  // no bitmap reference.
  point->marker = symbol;
  // Neither of these has a bitmap of its own; with the series' style the drawing uses the series'
  // marker.
  if (symbol == BGR_SYMBOL_NONE || symbol == BGR_POINT_SERIES_STYLE) return 0;
  BgrNamedBitmap* entry = acquire(bgrMarkerBitmapName(shGetLibraryInstance(), symbol), point);
  // A bitmap that did not load still gets a reference, one with a null entry, so readers must test
  // `entry` too.
  point->markerBitmap = bgrAllocLike<BgrBitmapRef>(point, entry);
  if (!point->markerBitmap) {
    // No reference was made that could release the entry later, so it is given back here.
    bgrBitmapRelease(entry);
    return -2;
  }
  return 0;
}

int16_t bgrMarkerTakeBitmapName(const char* name, BgrBitmapRef** reference, char** markerName, BgrPart* owner) {
  BgrNamedBitmap* entry =
      owner->context ? bgrNamedBitmapAcquire(shGetLibraryInstance(), &owner->context->bitmapCache, name, owner)
                     : nullptr;
  if (*reference) {
    // The held entry is released only once a new one is there. If the load fails, the old bitmap
    // stays although the name below changes.
    if (entry) {
      bgrBitmapRelease((*reference)->entry);
      (*reference)->entry = entry;
    }
  } else {
    *reference = bgrAllocLike<BgrBitmapRef>(owner, entry);
    if (!*reference) {
      bgrBitmapRelease(entry);
      return -1;
    }
  }
  // Copied before the old name is freed, since `name` may be the very string *markerName points
  // to.
  char* copy = shStrDup(owner->heap, name, owner->ownerTag);
  shPoolFree(owner->heap, *markerName);
  *markerName = copy;
  return 0;
}

int16_t bgrPointSetBitmapName(const char* name, BgrDataPoint* point) {
  if (!name) return bgrPointSetSymbol(BGR_SYMBOL_NONE, point);
  if (bgrMarkerTakeBitmapName(name, &point->markerBitmap, &point->markerName, point) != 0) return -1;
  // Set only after the bitmap and name were taken, so a failure keeps the old marker kind.
  point->marker = BGR_SYMBOL_BY_NAME;
  return 0;
}

BgrAttributes* bgrPointOwnAttributes(BgrDataPoint* point) {
  if (point->ownsPointAttributes) return point->pointAttributes;
  // Starts from what the point is drawn with now, a borrowed set before the shared one, so that
  // taking an own set does not change its look.
  BgrAttributes* current = point->pointAttributes ? point->pointAttributes : point->attributes;
  BgrAttributes* copy = current ? bgrAllocLike<BgrAttributes>(point, current, point->context) : nullptr;
  // A copy that could not be made leaves the point as it was: never owning
  // a set it does not have.
  if (!copy) return nullptr;
  point->pointAttributes = copy;
  point->ownsPointAttributes = 1;
  return copy;
}

// The set is neither copied nor owned, so it must outlive its use by the point, and it must not be
// the point's own set, which is deleted first. Null returns the point to its shared set.
int16_t bgrPointUseAttributes(BgrAttributes* set, BgrDataPoint* point) {
  if (point->ownsPointAttributes) bgrDeleteObject(point->pointAttributes);
  point->pointAttributes = set;
  point->ownsPointAttributes = 0;
  return 0;
}

int16_t bgrPointSetExplode(int32_t percent, BgrDataPoint* point) {
  if (percent < 0 || percent > 500) return -1;
  point->explode = percent;
  return 0;
}

BgrAttributes* bgrPointAttributes(int32_t n, const BgrSeries* series) {
  const BgrDataPoint* point = bgrSeriesPointAt(n, series);
  if (!point) return nullptr;
  BgrAttributes* own = point->pointAttributes ? point->pointAttributes : point->attributes;
  // The series' shared set does not count as the point's own. Such a point goes on to
  // bgrSeriesAttributes, so line attributes given to the series reach its points without touching
  // each one.
  if (own && own != series->attributes) return own;
  return bgrSeriesAttributes(series);
}

uint32_t bgrPointColor(int32_t n, const BgrSeries* series) {
  BgrAttributes* set = bgrPointAttributes(n, series);
  if (!set || !set->fore) return 0;
  // The brush is set again from its given colour before it is read, so this query writes to the
  // set although the series is const.
  bgrSetBrushColor(set->fore->given, set->fore);
  return bgrBrushColor(set->fore);
}

namespace {

uint32_t foreOf(const BgrAttributes* set) { return set && set->fore ? bgrBrushColor(set->fore) : 0; }

// Whether point n of a pie graph has no foreground of its own, so that its
// wedge takes the default colour of its number.
bool takesPieDefault(const BgrAttributes* pointSet, const BgrSeries* series) {
  // Colours are compared, not sets, so a point with an own set of the same foreground as the
  // series still takes the default colour.
  return series->graph && series->graph->family == BGR_FAMILY_PIE && foreOf(pointSet) == foreOf(series->attributes);
}

}  // namespace

int16_t bgrPointForeColor(int32_t n, uint32_t* out, const BgrSeries* series) {
  BgrAttributes* set = bgrPointAttributes(n, series);
  if (!set) return -1;
  *out = takesPieDefault(set, series) ? bgrDefaultColor(n) : foreOf(set);
  return 0;
}

int16_t bgrPointShadeColor(int32_t n, uint32_t* out, const BgrSeries* series) {
  BgrAttributes* set = bgrPointAttributes(n, series);
  if (!set) return -1;
  // The foreground decides for the shade too, so a wedge's two colours come from the same source:
  // default colour n and its half, or both from the set.
  if (takesPieDefault(set, series)) {
    *out = bgrHalvedColor(bgrDefaultColor(n));
  } else {
    *out = set->shade ? bgrBrushColor(set->shade) : 0;
  }
  return 0;
}

BgrAttributes* bgrSeriesAttributes(const BgrSeries* series) {
  // Line attributes win over the shared set whether the series owns or borrows them.
  return series->lineAttributes ? series->lineAttributes : series->attributes;
}

BgrAttributes* bgrSeriesOwnAttributes(BgrSeries* series) {
  if (series->ownsLineAttributes) return series->lineAttributes;
  BgrAttributes* current = bgrSeriesAttributes(series);
  BgrAttributes* copy = current ? bgrAllocLike<BgrAttributes>(series, current, series->context) : nullptr;
  // Pointer and flag change only once the copy exists, so the series never claims a set it does
  // not have.
  if (!copy) return nullptr;
  series->lineAttributes = copy;
  series->ownsLineAttributes = 1;
  return copy;
}
