// A Modify of a designed object carried over to the copies the last build
// made of it: each copy takes the template object's attribute values again,
// keeping its place, its links and its name.
#include <cstring>

#include "composite/crosstab/crosstab_objects.h"
#include "model/records/object_record.h"
#include "model/records/record_layouts.h"
#include "model/records/report_object.h"
#include "props/modify/structure_statements.h"
#include "render/geometry/object_geometry.h"
#include "render/grid/grid_positions.h"
#include "runtime/containers/list.h"
#include "runtime/memory/pool_heap.h"

// Reloads the copies of a template object from that object after it was changed. For each copy,
// what belongs to the copy alone is set aside, its values are freed and copied afresh from the
// template object, and the saved parts are put back. The order matters: whatever must survive has
// to be detached before the values are freed, and name references are pointed only once the
// expression is back in place.
void gfModifyCrosstabGob(ReportObject* report, const CrosstabCopy& copy, ObjectRecord* templateObject) {
  ObjectRecord* object = copy.object;
  const RecordLayout* layout = objectKindLayout(object->kind);
  if (layout == nullptr || object->kind != templateObject->kind) return;
  const AllocMark mark = shPoolNewTag(report->heap);
  shPoolTraceMark(report->heap, mark, "gfModifyCrosstabGob");
  // What the copy is beside its values: its links, name, place and column.
  const ObjectRecord head = *object;
  const ObjectGeometryAttrs place = gfLayoutGeometryAttrs(object);
  // Read as plain numbers now, because the attributes holding them are replaced along with the
  // other values.
  const int32_t x = gfGridAttrUnits(place.x);
  const int32_t width = gfGridAttrUnits(place.width);
  const int16_t column = object->kind == KIND_COLUMN ? objectAs<ColumnObject>(object)->columnId : 0;
  const int16_t slot = object->kind == KIND_COLUMN ? objectAs<ColumnObject>(object)->editSlotNumber : 0;
  // A compute keeps the expression compiled for the copy's table.
  ComputeObject* compute = objectAs<ComputeObject>(object);
  CompiledExpr* expression = compute != nullptr ? compute->expression : nullptr;
  // Detached so that freeing the old values cannot take the expression with them.
  if (compute != nullptr) compute->expression = nullptr;
  ComputeObject* designCompute = objectAs<ComputeObject>(templateObject);
  CompiledExpr* designExpression = designCompute != nullptr ? designCompute->expression : nullptr;
  // Hidden while the values are copied, so the template's expression is not carried into the copy;
  // it is put back right after.
  if (designCompute != nullptr) designCompute->expression = nullptr;
  char* name = object->name;
  object->name = nullptr;
  gfModFreeObjectValues(report, object);
  const CrosstabCopyRequest request{copy.group, copy.heading, nullptr, copy.rowColumns, copy.valueCount};
  gfCrossCopyValues(report, object, templateObject, request);
  if (designCompute != nullptr) designCompute->expression = designExpression;
  // Drops the name that came with the template's values, before the copy's own saved name returns.
  shPoolFree(report->heap, object->name);
  object->next = head.next;
  object->previous = head.previous;
  object->band = head.band;
  object->layout = head.layout;
  object->name = name;
  if (auto* own = objectAs<ColumnObject>(object)) {
    own->columnId = column;
    own->editSlotNumber = slot;
  }
  if (compute != nullptr) compute->expression = expression;
  gfCrossPointNameReferences(report, copy);
  // Fetched again, since the attributes read at the start went with the old values. Just x and
  // width are restored, so a heading text widened by the build keeps its span, while the rest of
  // the geometry follows the template.
  const ObjectGeometryAttrs now = gfLayoutGeometryAttrs(object);
  gfCrossSetUnits(report, now.x, x);
  gfCrossSetUnits(report, now.width, width);
  shPoolFreeTag(report->heap, mark);
}

// Does nothing for a report without a template. The list of copies is looked up on the template
// report, but the copies themselves belong to the built report passed along with them.
void gfCrossRefreshCopies(ReportObject* report, ObjectRecord* templateObject) {
  ReportObject* design = report->crosstabReport;
  if (design == nullptr || templateObject == nullptr) return;
  ShList* copies = gfCrossCopiesOf(design, templateObject, false);
  for (void* item = shListFirst(copies); item != nullptr; item = shListNext(copies))
    gfModifyCrosstabGob(report, *static_cast<CrosstabCopy*>(item), templateObject);
}
