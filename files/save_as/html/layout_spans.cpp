// The span grouping of the table exports: columns over all written bands,
// rows per band, and the band's objects placed into their cells.
#include "files/save_as/html/layout_spans.h"

#include "expr/eval/attribute_eval.h"
#include "model/records/band_record.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/util/object_walk.h"
#include "render/geometry/object_geometry.h"
#include "render/layout/object_layout.h"

namespace {

// An object's extent along one axis for the current evaluation row.
struct Extent {
  int32_t start;
  int32_t size;
};

// The attributes are evaluated for the report's evalRow, so an object placed by an expression can
// have another extent once that row changes.
Extent extentOf(ReportObject* report, ObjectRecord* object, bool vertical) {
  const ObjectGeometryAttrs attrs = gfLayoutGeometryAttrs(object);
  if (vertical) return {gfEvalInteger(report, attrs.y), gfEvalInteger(report, attrs.height)};
  return {gfEvalInteger(report, attrs.x), gfEvalInteger(report, attrs.width)};
}

// Numbers the spans from 1 into each object's column or row.
void numberSpans(ReportObject* report, const std::vector<LayoutSpan>& spans, bool rows) {
  int16_t number = 0;
  for (const LayoutSpan& span : spans) {
    ++number;
    for (ObjectRecord* object : span.objects) {
      // The layout record is fetched through the allocating call because clearPlace leaves objects
      // without one as they are, and the number needs somewhere to go.
      ObjectLayout* layout = gfLayoutAllocObjectLayout(report, object);
      (rows ? layout->htmlRow : layout->htmlColumn) = number;
    }
  }
}

struct ColumnWalk {
  std::vector<LayoutSpan> spans;
};

// Clears every object's table place, so that objects that take no part
// keep none from an earlier export.
int clearPlace(ReportObject*, ObjectRecord* object, void*) {
  // An object without a layout record has no old place to clear; gfLayoutBandMatrix treats it like
  // one whose column is 0.
  if (object->layout != nullptr) {
    object->layout->htmlColumn = 0;
    object->layout->htmlRow = 0;
  }
  return 0;
}

// The objects of the bands the exports write, other than the detail band.
int addOtherBandObject(ReportObject* report, ObjectRecord* object, void* argument) {
  BandRecord* band = object->band;
  // The detail band's objects are already in the spans when this walk runs, so taking them again
  // would enter them twice. Background and foreground objects keep column 0 and so stay out of the
  // tables.
  if (band == report->detail || band == report->background || band == report->foreground) return 0;
  if (!gfLayoutTakesPart(object)) return 0;
  const Extent extent = extentOf(report, object, false);
  // These objects may join a column but never widen one, so the detail band's columns keep their
  // extents whatever the headers look like.
  gfLayoutAddSpan(&static_cast<ColumnWalk*>(argument)->spans, object, extent.start, extent.size, false);
  return 0;
}

}  // namespace

bool gfLayoutTakesPart(const ObjectRecord* object) {
  switch (object->kind) {
    case KIND_COLUMN:
    case KIND_COMPUTE:
    case KIND_TEXT:
    case KIND_BUTTON: return true;
    default: return false;
  }
}

void gfLayoutAddSpan(std::vector<LayoutSpan>* spans, ObjectRecord* object, int32_t start, int32_t size, bool grows) {
  const int32_t middle = start + size / 2;
  const int32_t end = start + size;
  for (auto at = spans->begin(); at != spans->end(); ++at) {
    LayoutSpan& span = *at;
    const int32_t spanEnd = span.start + span.size;
    // The object starts inside the span and at least half of it lies there. With a span from 0 to
    // 100, an object at 80 of size 30 has its middle at 95 and joins; one at 90 of size 40 has it
    // at 110 and does not.
    if (span.start <= start && spanEnd >= middle) {
      span.objects.push_back(object);
      return;
    }
    if (span.start >= start && span.start + span.size / 2 <= end) {
      // An object at 0 of size 100 meets a span at 60 of size 60: the span's middle, 90, is within
      // 100, so it joins, and the grown span runs from 0 to 120. Moving the start down keeps the
      // list sorted, because every span passed before this one starts at or before the object.
      if (grows) {
        span.size = (end > spanEnd ? end : spanEnd) - start;
        span.start = start;
      }
      span.objects.push_back(object);
      return;
    }
    if (span.start > start) {
      // The insertion invalidates the iterator and the span reference, so the function must return
      // at once.
      spans->insert(at, LayoutSpan{start, size, {object}});
      return;
    }
  }
  spans->push_back(LayoutSpan{start, size, {object}});
}

int16_t gfLayoutColumnSpans(ReportObject* report) {
  forEachObject(report, nullptr, clearPlace, 0);
  ColumnWalk walk;
  // The detail band goes first because only its objects widen spans; the other bands are then
  // fitted to the finished columns.
  if (report->detail != nullptr) {
    for (ObjectRecord* object = report->detail->firstObject; object != nullptr; object = object->next) {
      if (!gfLayoutTakesPart(object)) continue;
      const Extent extent = extentOf(report, object, false);
      gfLayoutAddSpan(&walk.spans, object, extent.start, extent.size, true);
    }
  }
  forEachObject(report, &walk, addOtherBandObject, 0);
  numberSpans(report, walk.spans, false);
  return static_cast<int16_t>(walk.spans.size());
}

BandMatrix gfLayoutBandMatrix(ReportObject* report, BandRecord* band, int16_t columns) {
  BandMatrix matrix;
  matrix.band = band;
  matrix.columns = columns;
  if (band == nullptr || band->height <= 1 || columns <= 0) return matrix;
  std::vector<LayoutSpan> spans;
  const bool grows = band == report->detail;
  for (ObjectRecord* object = band->firstObject; object != nullptr; object = object->next) {
    // Objects without a column are left out before the rows are grouped, so that they cannot open
    // a row in which no cell would be filled.
    if (!gfLayoutTakesPart(object) || object->layout == nullptr || object->layout->htmlColumn == 0) continue;
    const Extent extent = extentOf(report, object, true);
    gfLayoutAddSpan(&spans, object, extent.start, extent.size, grows);
  }
  if (spans.empty()) return matrix;
  // Stores the row numbers in the layout records, from which the loop below reads them back.
  numberSpans(report, spans, true);
  matrix.rows = static_cast<int32_t>(spans.size());
  matrix.cells.assign(static_cast<std::size_t>(matrix.rows) * static_cast<std::size_t>(columns), nullptr);
  for (ObjectRecord* object = band->firstObject; object != nullptr; object = object->next) {
    if (!gfLayoutTakesPart(object) || object->layout == nullptr) continue;
    const int16_t column = object->layout->htmlColumn;
    const int16_t row = object->layout->htmlRow;
    // Places count from 1 and cells from 0. In a table of 4 columns, row 2 and column 3 give cell
    // 1 * 4 + 2 = 6; a place of 0 or a column past the table would index outside the row.
    if (column < 1 || column > columns || row < 1) continue;
    matrix.cells[static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(columns) +
                 static_cast<std::size_t>(column - 1)] = object;
  }
  return matrix;
}
