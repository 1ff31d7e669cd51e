// Gathering and ordering the objects of a selected cell range.
#include "control/selection/selection_walk.h"

#include "control/selection/sel_range.h"
#include "expr/eval/attribute_eval.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/util/report_window.h"
#include "render/geometry/object_geometry.h"

namespace {

// Supplies the two callbacks that fill and order a range's object list. Collecting lays each
// candidate out for the rows of the span until its rectangle meets the selection rectangle;
// sorting compares the evaluated x attributes. Both depend on report->evalRow: the collector
// changes it, while the comparison expects its caller to have set it.
bool isCell(const ObjectRecord* object) { return object->kind == KIND_COLUMN || object->kind == KIND_COMPUTE; }

CompiledExpr* xAttribute(ObjectRecord* object) {
  if (auto* column = objectAs<ColumnObject>(object)) return column->x;
  if (auto* compute = objectAs<ComputeObject>(object)) return compute->x;
  return nullptr;
}

}  // namespace

int gfSelCollectObjectCb(ReportObject* report, ObjectRecord* object, void* argument) {
  if (!isCell(object)) return 0;
  if (object->visible != nullptr && gfEvalBoolean(report, object->visible) == 0) return 0;
  auto* collect = static_cast<SelCollect*>(argument);
  for (int32_t row = collect->firstRow; row <= collect->lastRow; ++row) {
    report->evalRow = row;
    RECT rect{};
    gfLayoutObjectRect(report, object, &rect, 0);
    if (gfModelRectsOverlap(&rect, &collect->rect) != 0) {
      gfSelAddObject(report, collect->range, object);
      // One hit is enough: stopping here adds the object once, however many rows it meets.
      break;
    }
  }
  return 0;
}

int gfSelCompareObjectX(void* data, const void* first, const void* second) {
  auto* report = static_cast<ReportObject*>(data);
  auto* a = static_cast<ObjectRecord*>(const_cast<void*>(first));
  auto* b = static_cast<ObjectRecord*>(const_cast<void*>(second));
  if (!isCell(a) || !isCell(b)) return 0;
  const int32_t ax = gfEvalInteger(report, xAttribute(a));
  const int32_t bx = gfEvalInteger(report, xAttribute(b));
  // Comparing instead of subtracting keeps the sign right even when the difference would overflow.
  return ax < bx ? -1 : ax > bx ? 1 : 0;
}
