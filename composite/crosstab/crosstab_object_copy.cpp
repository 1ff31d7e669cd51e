// One copy of a template object in the crosstab report: linked at the end
// of the band that matches the template object's band, given its own
// attribute values, placed right of the band's last column or at the x of
// the copy it stands with, and entered in the template object's copies
// list.
#include <cstdio>
#include <cstring>

#include "composite/crosstab/crosstab_headings.h"
#include "composite/crosstab/crosstab_objects.h"
#include "composite/nested/nested_rows.h"
#include "expr/aggregates/aggregate_linking.h"
#include "expr/aggregates/aggregate_values.h"
#include "expr/tree/expr_tree.h"
#include "model/records/band_record.h"
#include "model/records/graph_object.h"
#include "model/records/group_record.h"
#include "model/records/object_record.h"
#include "model/records/record_layouts.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "model/util/object_walk.h"
#include "render/geometry/object_geometry.h"
#include "render/grid/grid_positions.h"
#include "render/layout/object_layout.h"
#include "render/units.h"
#include "runtime/containers/list.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/text/text_helpers.h"

namespace {

template <typename Record>
int indexIn(const Record* first, const Record* wanted) {
  int index = 0;
  for (const Record* at = first; at != nullptr; at = at->next, ++index)
    if (at == wanted) return index;
  return -1;
}

template <typename Record>
Record* atIndex(Record* first, int index) {
  for (Record* at = first; at != nullptr; at = at->next, --index)
    if (index == 0) return at;
  return nullptr;
}

// The report's band in the place `band` holds in the template.
BandRecord* matchingBand(ReportObject* report, const ReportObject* design, const BandRecord* band) {
  if (band == design->detail) return report->detail;
  if (band == design->summary) return report->summary;
  if (band == design->footer) return report->footer;
  if (band == design->background) return report->background;
  if (band == design->foreground) return report->foreground;
  if (const int level = indexIn(design->header, band); level >= 0) return atIndex(report->header, level);
  int position = 0;
  for (const GroupRecord* group = design->groups; group != nullptr; group = group->next, ++position) {
    GroupRecord* own = atIndex(report->groups, position);
    if (own == nullptr) return nullptr;
    if (band == group->header) return own->header;
    if (band == group->trailer) return own->trailer;
  }
  return nullptr;
}

void linkAtEnd(BandRecord* band, ObjectRecord* object) {
  object->band = band;
  object->next = nullptr;
  object->previous = band->lastObject;
  if (band->lastObject != nullptr) band->lastObject->next = object;
  else band->firstObject = object;
  band->lastObject = object;
}

int32_t rightEdge(ObjectRecord* object) {
  const ObjectGeometryAttrs attrs = gfLayoutGeometryAttrs(object);
  return gfGridAttrUnits(attrs.x) + gfGridAttrUnits(attrs.width);
}

// A column or compute of its own entry goes one pixel right of the last
// column or compute of its band; a member of another copy takes its x.
void place(ReportObject* report, ObjectRecord* copy, const CrosstabCopyRequest& request) {
  const ObjectGeometrySlots slots = gfLayoutGeometrySlots(copy);
  if (slots.x == nullptr || *slots.x == nullptr) return;
  if (request.placeWith != nullptr) {
    gfCrossSetUnits(report, *slots.x, gfGridAttrUnits(gfLayoutGeometryAttrs(request.placeWith).x));
  } else if (copy->kind == KIND_COLUMN || copy->kind == KIND_COMPUTE) {
    ObjectRecord* last = nullptr;
    for (ObjectRecord* at = copy->band->firstObject; at != nullptr && at != copy; at = at->next)
      if (at->kind == KIND_COLUMN || at->kind == KIND_COMPUTE) last = at;
    if (last != nullptr) gfCrossSetUnits(report, *slots.x, rightEdge(last) + gfCrossPixelsToUnits(report, 1));
  }
  if ((copy->flags & OBJFLAG_SIZETODISPLAY) == 0 && slots.width != nullptr) {
    const int32_t right = rightEdge(copy);
    if (right > report->reportWidth) report->reportWidth = right;
  }
}

void rememberCopy(ReportObject* report, ObjectRecord* templateObject, ObjectRecord* copy,
                  const CrosstabCopyRequest& request) {
  ReportObject* design = report->crosstabReport;
  ShList* copies = gfCrossCopiesOf(design, templateObject, true);
  auto* entry = static_cast<CrosstabCopy*>(shPoolAlloc(design->heap, sizeof(CrosstabCopy), design->allocTag));
  *entry = CrosstabCopy{copy, request.group, request.rowColumns, request.valueCount,
                        request.heading != nullptr ? shStrDup(design->heap, request.heading, design->allocTag)
                                                   : nullptr};
  shListAppend(copies, entry);
}

// The copy every copy operation makes; null when the kind has no field
// table or the band has no counterpart in the report.
ObjectRecord* copyInto(ReportObject* report, ObjectRecord* templateObject, const CrosstabCopyRequest& request) {
  const RecordLayout* layout = objectKindLayout(templateObject->kind);
  BandRecord* band = matchingBand(report, report->crosstabReport, templateObject->band);
  if (layout == nullptr || band == nullptr) return nullptr;
  auto* copy = static_cast<ObjectRecord*>(shPoolAlloc(report->heap, layout->nativeSize, report->allocTag));
  gfCrossCopyValues(report, copy, templateObject, request);
  copy->layout = nullptr;
  linkAtEnd(band, copy);
  if (copy->name != nullptr) ++report->namedObjectCount;
  place(report, copy, request);
  rememberCopy(report, templateObject, copy, request);
  return copy;
}

struct NestedNumbering {
  const ObjectRecord* copy;
  int16_t bandCode;
  int16_t highest;
};

int noteNestedNumber(ReportObject* report, ObjectRecord* object, void* argument) {
  auto* numbering = static_cast<NestedNumbering*>(argument);
  const auto* nested = objectAs<NestedReportObject>(object);
  if (nested != nullptr && object != numbering->copy && gfNestBandCode(report, object->band) == numbering->bandCode &&
      nested->number > numbering->highest)
    numbering->highest = nested->number;
  return 0;
}

// A nested report's copy stands for a child of its own: it takes the next
// number of its band's kind (the template's would make two objects share
// each row's child) and has no owner row yet; the report now holds nested
// reports.
ObjectRecord* copyNestedReport(ReportObject* report, ObjectRecord* templateObject, const CrosstabCopyRequest& request) {
  ObjectRecord* copy = copyInto(report, templateObject, request);
  auto* nested = objectAs<NestedReportObject>(copy);
  if (nested == nullptr) return copy;
  NestedNumbering numbering{copy, gfNestBandCode(report, copy->band), 0};
  forEachObject(report, &numbering, noteNestedNumber, KIND_REPORT);
  nested->number = static_cast<int16_t>(numbering.highest + 1);
  nested->ownerRow = -1;
  report->modeFlags |= MODE_HAS_NESTED;
  return copy;
}

int32_t objectAggregateCount(const ReportObject* report) {
  return report->objectAggregates != nullptr ? report->objectAggregates->count : 0;
}

// A dynamic crosstab's design links no aggregates, so the values of a
// graph's copy hold theirs: they are linked into the object list that
// outlives the calculation (the list the build's own values use goes with
// it), whose slots the copy keeps.
void linkGraphValues(ReportObject* report, CrosstabWork* work, GraphObject* copy) {
  AggregateList* during = report->objectAggregates;
  report->objectAggregates = work->keptObjectAggregates;
  copy->aggregatesBefore = objectAggregateCount(report);
  if (copy->values != nullptr) gfExprLinkAggregates(report, &copy->values->head);
  copy->aggregatesAfter = objectAggregateCount(report);
  work->keptObjectAggregates = report->objectAggregates;
  report->objectAggregates = during;
}

// A graph's copy builds a graph of its own from the report's rows when it
// is first painted; it shares no graph with the template.
ObjectRecord* copyGraph(ReportObject* report, CrosstabWork* work, ObjectRecord* templateObject,
                        const CrosstabCopyRequest& request) {
  ObjectRecord* copy = copyInto(report, templateObject, request);
  auto* graph = objectAs<GraphObject>(copy);
  if (graph == nullptr) return copy;
  linkGraphValues(report, work, graph);
  report->stateFlags |= STATE_HAS_GRAPHS;
  return copy;
}

}  // namespace

void gfCrossSetUnits(ReportObject* report, CompiledExpr* value, int32_t units) {
  auto* integer = exprRootAs<IntegerRoot>(value);
  if (integer == nullptr || value->tree != nullptr) return;
  integer->cached = gfUnitsToPixelsX(report, units);
  integer->defaultValue = units;
  char number[16];
  std::snprintf(number, sizeof number, "%ld", static_cast<long>(units));
  shPoolFree(report->heap, value->text);
  value->text = shStrDup(report->heap, number, report->allocTag);
}

ShList* gfCrossCopiesOf(ReportObject* templateReport, ObjectRecord* templateObject, bool create) {
  if (templateObject->layout == nullptr && !create) return nullptr;
  ObjectLayout* layout = gfLayoutAllocObjectLayout(templateReport, templateObject);
  if (layout->crosstabCopies == nullptr && create)
    layout->crosstabCopies = shListCreate(templateReport->heap, templateReport->allocTag);
  return layout->crosstabCopies;
}

ObjectRecord* gfCrossCopyColumn(ReportObject* report, ObjectRecord* templateObject, const CrosstabCopyRequest& request,
                                int16_t column) {
  ObjectRecord* copy = copyInto(report, templateObject, request);
  auto* own = objectAs<ColumnObject>(copy);
  if (own == nullptr) return copy;
  own->columnId = column;
  TableRecord* table = report->table;
  if (copy->band == report->detail && table != nullptr && column >= 1 && column < table->slotCount &&
      table->columns[column].object == nullptr)
    table->columns[column].object = copy;
  return copy;
}

ObjectRecord* gfCrossCopyCompute(ReportObject* report, ObjectRecord* templateObject,
                                 const CrosstabCopyRequest& request, CrosstabWork* work, ShList* pending) {
  // The expression is compiled for the new table once every object exists.
  auto* design = objectAs<ComputeObject>(templateObject);
  CompiledExpr* expression = design != nullptr ? design->expression : nullptr;
  if (design != nullptr) design->expression = nullptr;
  ObjectRecord* copy = copyInto(report, templateObject, request);
  if (design != nullptr) design->expression = expression;
  if (copy == nullptr || expression == nullptr) return copy;
  auto* item = static_cast<CrosstabPendingExpr*>(shPoolAlloc(work->heap, sizeof(CrosstabPendingExpr), work->mark));
  char* heading = request.heading != nullptr ? shStrDup(work->heap, request.heading, work->mark) : nullptr;
  *item = CrosstabPendingExpr{copy,          static_cast<int16_t>(expression->head.type), expression, heading,
                              request.group, request.rowColumns,                          request.valueCount};
  shListAppend(pending, item);
  return copy;
}

ObjectRecord* gfCrossCopyText(ReportObject* report, ObjectRecord* templateObject, const CrosstabCopyRequest& request) {
  return templateObject->kind == KIND_TEXT ? copyInto(report, templateObject, request) : nullptr;
}

ObjectRecord* gfCrossCopyObject(ReportObject* report, CrosstabWork* work, ShList* pending, ObjectRecord* templateObject,
                                const CrosstabCopyRequest& request) {
  switch (templateObject->kind) {
    case KIND_COLUMN: {
      const auto* column = objectAs<ColumnObject>(templateObject);
      return gfCrossCopyColumn(report, templateObject, request, column->columnId);
    }
    case KIND_COMPUTE: return gfCrossCopyCompute(report, templateObject, request, work, pending);
    case KIND_BITMAP:
    case KIND_ELLIPSE:
    case KIND_LINE:
    case KIND_RECTANGLE:
    case KIND_ROUNDRECTANGLE:
    case KIND_TEXT: return copyInto(report, templateObject, request);
    case KIND_GRAPH: return copyGraph(report, work, templateObject, request);
    case KIND_REPORT: return copyNestedReport(report, templateObject, request);
    default: return nullptr;
  }
}
