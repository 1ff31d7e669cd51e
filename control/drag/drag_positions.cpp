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

enum class Axis { X, Y };

// The attribute becomes a constant of `pixels`, kept in report units.
void writeConstant(ReportObject* report, CompiledExpr** slot, int32_t pixels, Axis axis) {
  if (slot == nullptr) return;
  const int32_t units = axis == Axis::X ? gfUnitsFromPixelsX(report, pixels) : gfUnitsFromPixelsY(report, pixels);
  if (!gfCtlNewConstAttr(report, slot, units)) return;
  exprRootAs<IntegerRoot>(*slot)->cached = pixels;
}

int32_t pixelsOf(ReportObject* report, CompiledExpr** slot) {
  return slot != nullptr ? gfEvalInteger(report, *slot) : 0;
}

void dropPicture(ImageObject** picture) {
  if (*picture != nullptr) shImageFree(*picture);
  *picture = nullptr;
}

// Each end follows the edge on its side: the lower end the left (top) edge.
void moveEnds(ReportObject* report, CompiledExpr** first, CompiledExpr** second, int32_t lowEdge, int32_t highEdge,
              Axis axis) {
  const int32_t a = pixelsOf(report, first);
  const int32_t b = pixelsOf(report, second);
  const bool ordered = a <= b;
  writeConstant(report, first, a - (ordered ? lowEdge : highEdge), axis);
  writeConstant(report, second, b - (ordered ? highEdge : lowEdge), axis);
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
  const int32_t x = pixelsOf(report, slots.x);
  const int32_t y = pixelsOf(report, slots.y);
  const int32_t right = x + pixelsOf(report, slots.width) - amounts.right;
  const int32_t bottom = y + pixelsOf(report, slots.height) - amounts.bottom;
  const int32_t newX = x - amounts.left;
  const int32_t newY = y - amounts.top;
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
