// Rewriting grid members' position attributes.
#include "render/grid/grid_positions.h"

#include <cstdio>
#include <cstring>

#include "expr/tree/expr_tree.h"
#include "model/records/graph_object.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "render/geometry/object_geometry.h"
#include "render/units.h"
#include "runtime/memory/pool_heap.h"

namespace {

// Gives one object horizontal position records of its own and rewrites them with pixels, units and
// text in step. Unsharing picks the fields by object kind and swaps each shared integer record for
// a copy from the report's pool; an unshared or non-integer attribute comes back as the same
// pointer, so a repeat allocates nothing. The text is copied too, because gfGridWritePosition
// overwrites or frees it in place. That function does not look at the shared mark, so a shared
// record has to be unshared before it is written.
CompiledExpr* privateCopy(ReportObject* report, CompiledExpr* attr) {
  auto* integer = exprRootAs<IntegerRoot>(attr);
  if (integer == nullptr || integer->shared == 0) return attr;
  auto* copy = static_cast<IntegerRoot*>(shPoolAlloc(report->heap, sizeof(IntegerRoot), report->allocTag));
  std::memcpy(copy, integer, sizeof(IntegerRoot));
  copy->root.tree = nullptr;
  copy->root.flags = 0;
  copy->root.reevaluate = 0;
  copy->shared = 0;
  copy->axis = AXIS_HORIZONTAL;
  copy->root.text = nullptr;
  if (integer->root.text != nullptr) {
    const std::size_t size = std::strlen(integer->root.text) + 1;
    copy->root.text = static_cast<char*>(shPoolAlloc(report->heap, static_cast<uint32_t>(size), report->allocTag));
    std::memcpy(copy->root.text, integer->root.text, size);
  }
  return &copy->root;
}

// The cast is unchecked: Kind must be the record type that belongs to object->kind, as the switch
// below pairs them.
template <typename Kind>
void unshareBox(ReportObject* report, ObjectRecord* object) {
  auto* record = reinterpret_cast<Kind*>(object);
  record->x = privateCopy(report, record->x);
  record->width = privateCopy(report, record->width);
}

template <typename Kind>
void unshareShape(ReportObject* report, ObjectRecord* object) {
  auto& shape = reinterpret_cast<Kind*>(object)->shape;
  shape.x = privateCopy(report, shape.x);
  shape.width = privateCopy(report, shape.width);
}

}  // namespace

int32_t gfGridAttrUnits(const CompiledExpr* attr) {
  const auto* integer = exprRootAs<IntegerRoot>(attr);
  return integer != nullptr ? integer->defaultValue : 0;
}

void gfGridUnsharePositions(ReportObject* report, ObjectRecord* object) {
  switch (object->kind) {
    case KIND_BITMAP: unshareBox<BitmapObject>(report, object); break;
    case KIND_COLUMN: unshareBox<ColumnObject>(report, object); break;
    case KIND_COMPUTE: unshareBox<ComputeObject>(report, object); break;
    case KIND_TEXT: unshareBox<TextObject>(report, object); break;
    case KIND_TABLEBLOB: unshareBox<TableBlobObject>(report, object); break;
    case KIND_GRAPH: unshareBox<GraphObject>(report, object); break;
    case KIND_REPORT: unshareBox<NestedReportObject>(report, object); break;
    case KIND_OLE: unshareBox<OleObject>(report, object); break;
    case KIND_BUTTON: unshareBox<ButtonObject>(report, object); break;
    case KIND_GROUPBOX: unshareBox<GroupBoxObject>(report, object); break;
    case KIND_ELLIPSE: unshareShape<EllipseObject>(report, object); break;
    case KIND_RECTANGLE: unshareShape<RectangleObject>(report, object); break;
    case KIND_ROUNDRECTANGLE: unshareShape<RoundRectangleObject>(report, object); break;
    // A line has two end points instead of x and width, so both ends are unshared.
    case KIND_LINE: {
      auto* line = reinterpret_cast<LineObject*>(object);
      line->x1 = privateCopy(report, line->x1);
      line->x2 = privateCopy(report, line->x2);
      break;
    }
    default: break;
  }
}

void gfGridWritePosition(ReportObject* report, CompiledExpr* attr, int32_t pixels, bool keepExpression,
                         const CompiledExpr* like) {
  auto* integer = exprRootAs<IntegerRoot>(attr);
  if (integer == nullptr) return;
  // Only a constant's units stand for its pixels; an expression's default
  // is another value.
  const auto* model = exprRootAs<IntegerRoot>(like);
  if (model != nullptr && model->root.tree != nullptr) model = nullptr;
  // Must be taken before the cache is overwritten on the next line, or every value would look
  // unmoved.
  const bool unmoved = integer->cached == pixels && attr->tree == nullptr;
  integer->cached = pixels;
  const char* tab = attr->text != nullptr ? std::strchr(attr->text, '\t') : nullptr;
  // The pixel cache is already updated here, while units and text stay as they were.
  if (keepExpression && tab == nullptr) return;
  // Units and pixels do not convert back and forth exactly: a value that
  // is already in place keeps the units it was given.
  int32_t units = 0;
  if (model != nullptr && model->cached == pixels)
    units = model->defaultValue;
  else if (unmoved)
    units = integer->defaultValue;
  else
    units = gfUnitsFromPixelsX(report, pixels);
  // Without keepExpression a text that has a TAB is rewritten even for equal units, to drop its
  // expression.
  if (units == integer->defaultValue && attr->text != nullptr && (keepExpression || tab == nullptr)) return;
  integer->defaultValue = units;
  char number[16];
  std::snprintf(number, sizeof number, "%ld", static_cast<long>(units));
  // tab cannot be null here, since keepExpression without a TAB returned above. The tail includes
  // the TAB: "80\t60" written with 60 gives 2 + 3 = 5 characters.
  const std::size_t tail = keepExpression ? std::strlen(tab) : 0;
  const std::size_t length = std::strlen(number) + tail;
  char* text = attr->text;
  // The old text's length is the room known to be there, so a shorter or equal result reuses the
  // block.
  if (text == nullptr || std::strlen(text) < length) {
    text = static_cast<char*>(shPoolAlloc(report->heap, static_cast<uint32_t>(length + 1), report->allocTag));
  }
  // The tail moves before the number is written, because tab may point into this same buffer and a
  // longer number would overwrite it.
  if (tail != 0) std::memmove(text + std::strlen(number), tab, tail + 1);
  std::memcpy(text, number, std::strlen(number));
  if (tail == 0) text[length] = '\0';
  // The old block is freed only now, after the tail has been copied out of it.
  if (text != attr->text) {
    shPoolFree(report->heap, attr->text);
    attr->text = text;
  }
}
