// Object rectangles and the per-kind geometry readers.
#include "render/geometry/object_geometry.h"

#include <algorithm>
#include <cstdlib>

#include "data/row_records.h"
#include "expr/eval/attribute_eval.h"
#include "model/records/graph_object.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "render/layout/nested_extent.h"
#include "render/layout/object_layout.h"

namespace {

// Finds where each object kind keeps its position expressions and evaluates them into pixels.
// gfLayoutGeometrySlots holds the mapping from kind to record fields, gfLayoutGeometryAttrs reads
// the expressions out of those slots, and readAxis and gfLayoutObjectRect evaluate them. The row
// readers turn to the layout functions for nested, sliding or autosizing objects and otherwise
// fall back on readAxis. Row positions come from gfLayoutRowView, the view state that belongs to
// the report's own view.
template <typename Kind>
ObjectGeometrySlots box(ObjectRecord* object, bool withBorder) {
  auto* record = reinterpret_cast<Kind*>(object);
  CompiledExpr** border = nullptr;
  // The requires test lets this compile for kinds that have no border field; withBorder then
  // decides whether an existing one is reported.
  if constexpr (requires { record->border; }) border = withBorder ? &record->border : nullptr;
  return ObjectGeometrySlots{&record->x, &record->y, &record->width, &record->height, nullptr, nullptr, border,
                             false, true};
}

// Ellipse, rectangle and round rectangle share this layout and report no border, so
// gfLayoutBorderRect leaves their rectangles alone.
ObjectGeometrySlots shape(ShapeParts& parts) {
  return ObjectGeometrySlots{&parts.x, &parts.y, &parts.width, &parts.height, nullptr, nullptr, nullptr, false, true};
}

// A kind without the slot and a slot without an expression both read as null; `known` tells the
// kinds apart.
CompiledExpr* valueIn(CompiledExpr** slot) { return slot != nullptr ? *slot : nullptr; }

enum class Axis { X, Y, Width, Height };

int32_t read(ReportObject* report, CompiledExpr* root, bool design) {
  return design ? gfEvalIntegerDefault(report, root) : gfEvalInteger(report, root);
}

// One reader for every kind; `design` reads design values.
int32_t readAxis(ReportObject* report, ObjectRecord* object, Axis axis, bool design) {
  // Decided before any attribute is read, so whatever x, y, width or height the object carries is
  // ignored.
  if (object->flags & OBJFLAG_SIZETODISPLAY) {
    if (axis == Axis::Width) return report->clientWidth;
    if (axis == Axis::Height) return report->clientHeight;
    return 0;
  }
  const ObjectGeometryAttrs attrs = gfLayoutGeometryAttrs(object);
  if (!attrs.known) return 0;
  if (attrs.isLine) {
    const bool horizontal = axis == Axis::X || axis == Axis::Width;
    const int32_t a = read(report, horizontal ? attrs.x : attrs.y, design);
    const int32_t b = read(report, horizontal ? attrs.x2 : attrs.y2, design);
    if (axis == Axis::X || axis == Axis::Y) return std::min(a, b);
    // The extent counts both end pixels: x1 50 and x2 20 give x 20 and width 31.
    return std::abs(a - b) + 1;
  }
  switch (axis) {
    case Axis::X: return read(report, attrs.x, design);
    case Axis::Y: return read(report, attrs.y, design);
    case Axis::Width: return read(report, attrs.width, design);
    case Axis::Height: return read(report, attrs.height, design);
  }
  return 0;
}

}  // namespace

// The slots point into the object's own record, so writing through them changes the object, and
// they are valid only as long as it is. A new kind with geometry needs a case here, or it reads as
// unknown everywhere.
ObjectGeometrySlots gfLayoutGeometrySlots(ObjectRecord* object) {
  switch (object->kind) {
    case KIND_BITMAP: return box<BitmapObject>(object, true);
    case KIND_COLUMN: return box<ColumnObject>(object, true);
    case KIND_COMPUTE: return box<ComputeObject>(object, true);
    case KIND_TEXT: return box<TextObject>(object, true);
    case KIND_GRAPH: return box<GraphObject>(object, true);
    case KIND_OLE: return box<OleObject>(object, true);
    case KIND_TABLEBLOB: return box<TableBlobObject>(object, false);
    case KIND_REPORT: return box<NestedReportObject>(object, false);
    case KIND_BUTTON: return box<ButtonObject>(object, false);
    case KIND_GROUPBOX: return box<GroupBoxObject>(object, false);
    case KIND_ELLIPSE: return shape(reinterpret_cast<EllipseObject*>(object)->shape);
    case KIND_RECTANGLE: return shape(reinterpret_cast<RectangleObject*>(object)->shape);
    case KIND_ROUNDRECTANGLE: return shape(reinterpret_cast<RoundRectangleObject*>(object)->shape);
    case KIND_LINE: {
      auto* line = reinterpret_cast<LineObject*>(object);
      return ObjectGeometrySlots{&line->x1, &line->y1, nullptr, nullptr, &line->x2, &line->y2, nullptr, true, true};
    }
    // Value-initialised: all pointers null, and known and isLine false.
    default: return ObjectGeometrySlots{};
  }
}

// The expressions are copied out at the time of the call; after replacing one through its slot,
// call this again.
ObjectGeometryAttrs gfLayoutGeometryAttrs(ObjectRecord* object) {
  const ObjectGeometrySlots slots = gfLayoutGeometrySlots(object);
  return ObjectGeometryAttrs{valueIn(slots.x),  valueIn(slots.y),      valueIn(slots.width), valueIn(slots.height),
                             valueIn(slots.x2), valueIn(slots.y2),     valueIn(slots.border), slots.isLine,
                             slots.known};
}

const RowViewState* gfLayoutRowView(const ReportObject* report, int32_t row) {
  const TableRecord* table = report->table;
  // The row is checked against the primary buffer before it is used as an index, so callers may
  // pass -1 or r + 1 unchecked.
  if (table == nullptr || row < 0 || row >= table->primary.count) return nullptr;
  const RowRecord* record = table->primary.rows[row];
  if (record == nullptr || record->status == nullptr || record->status->views == nullptr) return nullptr;
  // The entry for this view may itself be null, which callers treat like a missing row.
  return record->status->views[table->viewIndex];
}

int32_t gfLayoutRowTop(const ReportObject* report, int32_t row) {
  const RowViewState* state = gfLayoutRowView(report, row);
  return state != nullptr ? state->top : 0;
}

void gfLayoutObjectRect(ReportObject* report, ObjectRecord* object, RECT* rect, int16_t yOffset) {
  if (object->flags & OBJFLAG_SIZETODISPLAY) {
    *rect = RECT{0, 0, report->clientWidth, report->clientHeight};
    return;
  }
  const ObjectGeometryAttrs attrs = gfLayoutGeometryAttrs(object);
  // Kept apart from the rectangle because top still moves below; bottom is a placeholder 0 until
  // then. With y 10, height 20, a row top of 100 and yOffset 5, the result is top 115 and bottom
  // 135.
  int32_t height;
  if (attrs.isLine) {
    const int32_t x1 = gfEvalInteger(report, attrs.x);
    const int32_t x2 = gfEvalInteger(report, attrs.x2);
    const int32_t y1 = gfEvalInteger(report, attrs.y);
    const int32_t y2 = gfEvalInteger(report, attrs.y2);
    *rect = RECT{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), 0};
    // Unlike readAxis, this adds no 1: ends at y 10 and 30 give 20 here and 21 there.
    height = std::abs(y2 - y1);
  } else if (attrs.known) {
    const int32_t x = gfEvalInteger(report, attrs.x);
    *rect = RECT{x, gfEvalInteger(report, attrs.y), x + gfEvalInteger(report, attrs.width), 0};
    height = gfEvalInteger(report, attrs.height);
  } else {
    *rect = RECT{-1, -1, -1, 0};
    height = -1;
  }
  const TableRecord* table = report->table;
  // The row's top applies to objects of the detail band alone; objects in other bands keep their
  // y.
  if (object->band != nullptr && object->band == report->detail && table != nullptr && report->evalRow >= 0 &&
      report->evalRow < table->primary.count) {
    rect->top += gfLayoutRowTop(report, report->evalRow);
  }
  rect->top += yOffset;
  rect->bottom = rect->top + height;
}

int32_t gfLayoutObjectRowX(ReportObject* report, ObjectRecord* object, PaintContext* pc, int32_t row) {
  // The mask comparison asks for two things at once: slide-left set and size-to-display clear.
  if ((object->flags & (OBJFLAG_SLIDELEFT | OBJFLAG_SIZETODISPLAY)) == OBJFLAG_SLIDELEFT) {
    const ObjectGeometryAttrs attrs = gfLayoutGeometryAttrs(object);
    // Lines do not slide; they fall through to the smaller of their two ends.
    if (attrs.known && !attrs.isLine) return gfLayoutObjectX(report, object, pc, attrs.x, row);
  }
  return readAxis(report, object, Axis::X, false);
}

int32_t gfLayoutObjectRowY(ReportObject* report, ObjectRecord* object, PaintContext* pc, int32_t row) {
  // Comes before the slide test, so a nested report's slide flags are not looked at here.
  if (object->kind == KIND_REPORT && (object->flags & OBJFLAG_SIZETODISPLAY) == 0) {
    return gfLayoutNestedRowY(report, object, pc, row);
  }
  constexpr uint16_t slideUp = OBJFLAG_SLIDEUP_DIRECTLY_ABOVE | OBJFLAG_SLIDEUP_ALL_ABOVE;
  // Either slide-up flag is enough.
  if ((object->flags & slideUp) != 0 && (object->flags & OBJFLAG_SIZETODISPLAY) == 0) {
    const ObjectGeometryAttrs attrs = gfLayoutGeometryAttrs(object);
    if (attrs.known && !attrs.isLine) return gfLayoutObjectY(report, object, pc, attrs.y, row);
  }
  return readAxis(report, object, Axis::Y, false);
}

int32_t gfLayoutObjectRowHeight(ReportObject* report, ObjectRecord* object, PaintContext* pc, int32_t row,
                                int useAutosize) {
  // The attribute height is used unless the caller asks for autosize and the object autosizes
  // without being sized to the display.
  if (useAutosize == 0 || (object->flags & (OBJFLAG_HEIGHT_AUTOSIZE | OBJFLAG_SIZETODISPLAY)) !=
                              OBJFLAG_HEIGHT_AUTOSIZE) {
    return readAxis(report, object, Axis::Height, false);
  }
  int32_t r = row;
  if (const auto* column = objectAs<ColumnObject>(object)) {
    // A column may show a later row of the same detail line: row 6 with rowInDetail 2 measures row
    // 8, and gives 0 when the buffer has just 8 rows.
    r += column->rowInDetail;
    if (report->table == nullptr || r >= report->table->primary.count) return 0;
  }
  return gfLayoutObjectHeight(report, object, pc, r);
}

// The y attribute before any slide, in contrast to gfLayoutObjectRowY; for a nested report it is
// the attribute, not the child's position.
int32_t gfLayoutObjectAttrY(ReportObject* report, ObjectRecord* object) {
  return readAxis(report, object, Axis::Y, false);
}

// For a line this is the smaller design value of its two ends.
int32_t gfLayoutObjectDesignX(ReportObject* report, ObjectRecord* object) {
  return readAxis(report, object, Axis::X, true);
}

// A size-to-display object still gives the current client width here, since readAxis tests that
// flag before it looks at `design`.
int32_t gfLayoutObjectDesignWidth(ReportObject* report, ObjectRecord* object) {
  return readAxis(report, object, Axis::Width, true);
}
