// Object placement over the band's object list, the report width and the
// object name table.
#include "model/statements/object_placement.h"

#include "expr/tree/expr_tree.h"
#include "model/records/band_record.h"
#include "model/records/graph_object.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/syntax/compile_context.h"
#include "model/syntax/syntax_errors.h"
#include "platform/user/paint/system_metrics.h"
#include "render/units.h"
#include "runtime/containers/hash_table.h"
#include "runtime/values/int32_range.h"

namespace {

// The border value of the kinds whose border draws outside the object.
const CompiledExpr* borderOf(ObjectRecord* object) {
  // The first kind that matches decides. Kinds not listed give null, and gfSynPlaceObject then
  // adds no allowance for them.
  if (auto* bitmap = objectAs<BitmapObject>(object)) return bitmap->border;
  if (auto* column = objectAs<ColumnObject>(object)) return column->border;
  if (auto* blob = objectAs<TableBlobObject>(object)) return blob->border;
  if (auto* compute = objectAs<ComputeObject>(object)) return compute->border;
  if (auto* text = objectAs<TextObject>(object)) return text->border;
  if (auto* graph = objectAs<GraphObject>(object)) return graph->border;
  if (auto* nested = objectAs<NestedReportObject>(object)) return nested->border;
  return nullptr;
}

// Keeps the band's objects in the order they were placed. In an empty band lastObject is null, so
// the object becomes both first and last.
void appendToBand(BandRecord* band, ObjectRecord* object) {
  object->next = nullptr;
  object->previous = band->lastObject;
  if (band->lastObject != nullptr) band->lastObject->next = object;
  else band->firstObject = object;
  band->lastObject = object;
}

}  // namespace

int32_t gfSynBorderAllowance(int32_t border) {
  switch (border) {
    case 1: return 4;
    case 2: return 1;
    // A system metric, so the allowance and any report width derived from it can differ between
    // systems.
    case 3: return GetSystemMetrics(SM_CXFRAME);
    case 5:
    case 6: return 2;
    default: return 0;
  }
}

int gfSynPlaceObject(CompileContext* ctx, BandRecord* band, ObjectRecord* object, int32_t rightEdge) {
  // Checked before anything is linked or counted, so a failure leaves the report unchanged apart
  // from the recorded error.
  if (band == nullptr) {
    gfSynSyntaxError(ctx);
    return 1;
  }
  ReportObject* report = ctx->report;
  appendToBand(band, object);
  if (const auto* border = exprRootAs<IntegerRoot>(borderOf(object))) {
    // The allowance is in pixels and must be converted to report units before it is added. Style
    // 1, for instance, adds the width of 4 pixels. The border's default value is what counts, and
    // the clamped sum keeps a huge edge from wrapping to a negative one.
    rightEdge = shAddClamped(rightEdge, gfUnitsFromPixelsX(report, gfSynBorderAllowance(border->defaultValue)));
  }
  // The width only grows here: an edge of 3010 raises a width of 3000, while one of 2990 changes
  // nothing. Objects flagged OBJFLAG_SIZETODISPLAY do not take part.
  if ((object->flags & OBJFLAG_SIZETODISPLAY) == 0 && rightEdge > report->reportWidth) report->reportWidth = rightEdge;
  if (object->name != nullptr) ++report->namedObjectCount;
  object->band = band;
  // The name count above rises for any named object, but the table is filled only in a full
  // compile and when it exists.
  if (ctx->fullCompile != 0 && object->name != nullptr && report->objectNames != nullptr) {
    shHashInsert(report->objectNames, object);
  }
  return 0;
}
