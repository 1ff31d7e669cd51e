// A dragged object's position attributes rewritten as constants.
#include "control/drag/drag_positions.h"

#include "control/helpers/const_attr.h"
#include "expr/eval/attribute_eval.h"
#include "expr/tree/expr_tree.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "render/geometry/object_geometry.h"
#include "render/page_layout/page_layout.h"
#include "render/units.h"
#include "runtime/images/image_object.h"

namespace {

// Turns the pixel amounts of a drag into new constants for the position attributes of an object.
// Each attribute is read in report units for the evaluation row, which the caller must have set;
// the amount is converted and subtracted, and the result is written back with its pixel value
// cached beside it. Lines are moved end by end, other objects as a box. In both cases the old
// values are read before the attributes they come from are overwritten. Axis chooses the
// horizontal or vertical conversion.
enum class Axis { X, Y };

int32_t toUnits(ReportObject* report, int32_t pixels, Axis axis) {
  return axis == Axis::X ? gfUnitsFromPixelsX(report, pixels) : gfUnitsFromPixelsY(report, pixels);
}

// The report units an attribute stands for: a constant's own value, an
// expression's value for the evaluation row.
int32_t unitsOf(ReportObject* report, CompiledExpr** slot, Axis axis) {
  const auto* integer = slot != nullptr ? exprRootAs<IntegerRoot>(*slot) : nullptr;
  if (integer == nullptr) return 0;
  // Without a tree the attribute is a constant, already in report units. An expression evaluates
  // to pixels and has to be converted.
  if ((*slot)->tree == nullptr) return integer->defaultValue;
  return toUnits(report, gfEvalInteger(report, *slot), axis);
}

// The attribute becomes the constant `units`.
void writeConstant(ReportObject* report, CompiledExpr** slot, int32_t units, Axis axis) {
  // When the attribute is absent or the constant cannot be made, the cached value is left alone
  // too.
  if (slot == nullptr || !gfCtlNewConstAttr(report, slot, units)) return;
  // The attribute holds units but its cache holds pixels. The slot is read again because the call
  // above was given the slot itself.
  exprRootAs<IntegerRoot>(*slot)->cached =
      axis == Axis::X ? gfUnitsToPixelsX(report, units) : gfUnitsToPixelsY(report, units);
}

void dropPicture(ImageObject** picture) {
  if (*picture != nullptr) shImageFree(*picture);
  *picture = nullptr;
}

// Each end follows the edge on its side: the lower end the left (top) edge.
void moveEnds(ReportObject* report, CompiledExpr** first, CompiledExpr** second, int32_t lowEdge, int32_t highEdge,
              Axis axis) {
  const int32_t a = unitsOf(report, first, axis);
  const int32_t b = unitsOf(report, second, axis);
  // Example: with x 100, x2 20 and a left edge amount worth 5 units, the second end is the lower
  // one, so x stays 100 and x2 becomes 15. Equal ends count the first as the lower.
  const bool ordered = a <= b;
  writeConstant(report, first, a - toUnits(report, ordered ? lowEdge : highEdge, axis), axis);
  writeConstant(report, second, b - toUnits(report, ordered ? highEdge : lowEdge, axis), axis);
}

}  // namespace

void gfObjDragApplyEdges(ReportObject* report, ObjectRecord* object, const DragEdgeAmounts& amounts) {
  const ObjectGeometrySlots slots = gfLayoutGeometrySlots(object);
  if (!slots.known || object->kind == KIND_CROSSTAB) return;
  if (slots.isLine) {
    moveEnds(report, slots.x, slots.x2, amounts.left, amounts.right, Axis::X);
    moveEnds(report, slots.y, slots.y2, amounts.top, amounts.bottom, Axis::Y);
    return;
  }
  if (auto* bitmap = objectAs<BitmapObject>(object)) dropPicture(&bitmap->cachedPicture);
  if (auto* button = objectAs<ButtonObject>(object)) dropPicture(&button->cachedPicture);
  const int32_t x = unitsOf(report, slots.x, Axis::X);
  const int32_t y = unitsOf(report, slots.y, Axis::Y);
  // The far edges are fixed first, so that a drag of the left edge changes the width and not the
  // right side: x 100, width 50 and an amount worth 10 units give right 150, new x 90 and width
  // 60.
  const int32_t right = x + unitsOf(report, slots.width, Axis::X) - toUnits(report, amounts.right, Axis::X);
  const int32_t bottom = y + unitsOf(report, slots.height, Axis::Y) - toUnits(report, amounts.bottom, Axis::Y);
  const int32_t newX = x - toUnits(report, amounts.left, Axis::X);
  const int32_t newY = y - toUnits(report, amounts.top, Axis::Y);
  writeConstant(report, slots.x, newX, Axis::X);
  writeConstant(report, slots.width, right - newX, Axis::X);
  const bool nested = object->kind == KIND_REPORT;
  if (nested && (object->flags & OBJFLAG_HEIGHT_AUTOSIZE) != 0) return;
  writeConstant(report, slots.y, newY, Axis::Y);
  writeConstant(report, slots.height, bottom - newY, Axis::Y);
  if (!nested) return;
  report->designSlack = -1;
  gfLayoutRecalc(report, 0);
}
