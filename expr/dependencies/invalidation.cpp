// Turning a change into window invalidations: the rectangle each dependent
// object covers on the changed row (or on every visible row, or the whole
// window), in each pane of the control's window.
#include "expr/dependencies/dependencies.h"

#include <algorithm>
#include <cstdlib>

#include "data/row_records.h"
#include "expr/eval/attribute_eval.h"
#include "expr/tree/expr_tree.h"
#include "expr/tree/tree_utilities.h"
#include "model/records/attribute_records.h"
#include "model/records/band_record.h"
#include "model/records/graph_object.h"
#include "model/records/object_record.h"
#include "model/records/processing_kinds.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "model/util/object_walk.h"
#include "model/util/report_window.h"
#include "render/geometry/borders.h"
#include "render/units.h"

namespace {

bool redrawDeferred(const ReportObject* report) { return (report->stateFlags & STATE_REDRAW_OFF) != 0; }

// Tests the deferral itself, so a caller may ask for the whole window before it has looked at the
// redraw state, as gfExprInvalidateObject does.
void invalidateWindow(const ReportObject* report) {
  if (!redrawDeferred(report)) gfModelInvalidate(report, nullptr);
}

// The position, size and border attributes of an object; null members for a
// kind that lacks them.
struct Placement {
  CompiledExpr* x = nullptr;
  CompiledExpr* y = nullptr;
  CompiledExpr* width = nullptr;
  CompiledExpr* height = nullptr;
  CompiledExpr* border = nullptr;
  CompiledExpr* penWidth = nullptr;  // shapes: the border is the pen
  BackgroundPair* background = nullptr;
};

// Leaves the pen and the background null, which tells borderCode to read the border attribute and
// invalidateAt that there are no background expressions to evaluate.
template <typename Kind>
Placement placed(Kind* object) {
  return Placement{object->x, object->y, object->width, object->height, object->border, nullptr, nullptr};
}

// The placement points at the background inside the object, not at a copy, so it must not outlive
// the object.
template <typename Kind>
Placement placedWithBackground(Kind* object) {
  Placement placement = placed(object);
  placement.background = &object->background;
  return placement;
}

// The border member stays null here. borderCode looks at the pen width first and returns, so the
// null border is not evaluated.
Placement shapePlacement(ShapeParts& shape) {
  return Placement{shape.x, shape.y, shape.width, shape.height, nullptr, shape.pen.width, &shape.background};
}

// False for a kind without a rectangle of its own.
bool placementOf(ObjectRecord* object, Placement* out) {
  // Lines have no case because invalidateAt handles them before it asks for a placement. A kind
  // that reaches the default makes the caller repaint the whole window.
  switch (object->kind) {
    case KIND_BITMAP: *out = placed(objectAs<BitmapObject>(object)); return true;
    case KIND_COLUMN: *out = placedWithBackground(objectAs<ColumnObject>(object)); return true;
    case KIND_COMPUTE: *out = placedWithBackground(objectAs<ComputeObject>(object)); return true;
    case KIND_ELLIPSE: *out = shapePlacement(objectAs<EllipseObject>(object)->shape); return true;
    case KIND_RECTANGLE: *out = shapePlacement(objectAs<RectangleObject>(object)->shape); return true;
    case KIND_ROUNDRECTANGLE: *out = shapePlacement(objectAs<RoundRectangleObject>(object)->shape); return true;
    case KIND_TEXT: *out = placedWithBackground(objectAs<TextObject>(object)); return true;
    case KIND_TABLEBLOB: *out = placed(objectAs<TableBlobObject>(object)); return true;
    case KIND_GRAPH: *out = placed(objectAs<GraphObject>(object)); return true;
    case KIND_REPORT: *out = placed(objectAs<NestedReportObject>(object)); return true;
    case KIND_OLE: *out = placed(objectAs<OleObject>(object)); return true;
    case KIND_BUTTON: *out = placedWithBackground(objectAs<ButtonObject>(object)); return true;
    case KIND_GROUPBOX: *out = placedWithBackground(objectAs<GroupBoxObject>(object)); return true;
    default: return false;
  }
}

// The border code a repaint must cover: a drop-down column draws its list
// border in place of codes other than 1-3, 5 and 6.
int borderCode(ReportObject* report, ObjectRecord* object, const Placement& placement) {
  // The sign keeps pen widths apart from border codes: a pen of width 3 answers -3, while border
  // code 3 answers 3. A width of 0 answers 0, which invalidateAt takes as nothing to grow by.
  if (placement.penWidth != nullptr) return -gfEvalInteger(report, placement.penWidth);
  const int code = gfEvalInteger(report, placement.border);
  const auto* column = objectAs<ColumnObject>(object);
  if (column == nullptr) return code;
  const uint32_t style = column->editStyle & EDITSTYLE_CODE_MASK;
  if (style != EDITSTYLE_DDLB && style != EDITSTYLE_DDGF) return code;
  // For a drop-down column, code 5 stays 5, code 4 becomes 1 and code 0 becomes 2, so even a
  // column without a border of its own is repainted with room for one.
  switch (code) {
    case 1:
    case 2:
    case 3:
    case 5:
    case 6: return code;
    case 4: return 1;
    default: return 2;
  }
}

// The result is dropped because no rectangle depends on it; the call is made only for what
// evaluating does. A null root, or one without a tree, is skipped.
void refreshDynamic(ReportObject* report, CompiledExpr* root) {
  if (root != nullptr && root->tree != nullptr) gfEvalInteger(report, root);
}

// A nonzero splitX gives panes 0 and 1. They differ only in the horizontal conversion, so callers
// compute the vertical position once, outside their pane loop.
int paneCount(const ReportObject* report) { return report->splitX != 0 ? 2 : 1; }

void invalidateLine(ReportObject* report, LineObject* line, int32_t top) {
  const BandRecord* band = line->head.band;
  const int32_t x1 = gfEvalInteger(report, line->x1);
  const int32_t x2 = gfEvalInteger(report, line->x2);
  const int32_t y1 = gfUnitsDocToWindowY(report, band, top + gfEvalInteger(report, line->y1), 1);
  const int32_t y2 = gfUnitsDocToWindowY(report, band, top + gfEvalInteger(report, line->y2), 1);
  for (int pane = 0; pane < paneCount(report); ++pane) {
    const int32_t left = gfUnitsDocToWindowX(report, pane, std::min(x1, x2), 1);
    const int32_t right = gfUnitsDocToWindowX(report, pane, std::max(x1, x2), 1);
    // The end points may come in either order, hence the min and max. One unit is added on each
    // side so that a level or upright line still has an area: y1 = y2 = 40 gives 39 to 41, where
    // 40 to 40 would be an empty rectangle.
    const RECT rect{left - 1, std::min(y1, y2) - 1, right + 1, std::max(y1, y2) + 1};
    gfModelInvalidate(report, &rect);
  }
}

// Invalidates the object's rectangle for the evaluation row, whose top in
// the band is `top`.
void invalidateAt(ReportObject* report, ObjectRecord* object, int32_t top, int withBorder) {
  // A line has two end points instead of a position and size, so it takes its own path, and
  // withBorder plays no part in it.
  if (auto* line = objectAs<LineObject>(object)) {
    refreshDynamic(report, line->background.mode);
    refreshDynamic(report, line->background.color);
    return invalidateLine(report, line, top);
  }
  Placement placement;
  if (!placementOf(object, &placement)) return invalidateWindow(report);
  if (placement.background != nullptr) {
    refreshDynamic(report, placement.background->mode);
    refreshDynamic(report, placement.background->color);
  }
  const int32_t x = gfEvalInteger(report, placement.x);
  const int32_t y = top + gfEvalInteger(report, placement.y);
  const int32_t width = gfEvalInteger(report, placement.width);
  const int32_t height = gfEvalInteger(report, placement.height);
  // 0 stands both for a caller that wants no border and for an object that has none. The border
  // expression is evaluated only when it is wanted.
  const int border = withBorder != 0 ? borderCode(report, object, placement) : 0;
  const int32_t windowTop = gfUnitsDocToWindowY(report, object->band, y, 1);
  for (int pane = 0; pane < paneCount(report); ++pane) {
    const int32_t left = gfUnitsDocToWindowX(report, pane, x, 1);
    const RECT inner{left, windowTop, left + width, windowTop + height};
    // Starts as the inner rectangle, so that without a border the bare rectangle is what gets
    // invalidated.
    RECT outer = inner;
    if (border != 0) gfDrawBorderOuterRect(report, border, &inner, &outer);
    gfModelInvalidate(report, &outer);
  }
}

// The rows an object is repainted for: [first, last], or first > last for
// none. Answers false when the whole window is to be repainted instead.
bool rowsToRepaint(ReportObject* report, ObjectRecord* object, int32_t row, int32_t* first, int32_t* last) {
  const TableRecord* table = report->table;
  const BandRecord* band = object->band;
  // Without a table both ends become -1, which makes anyVisible false and leaves the range empty
  // for the bands tied to rows.
  const int32_t firstVisible = table != nullptr ? table->firstRowOnPage : -1;
  const int32_t lastVisible = table != nullptr ? table->lastRowOnPage : -1;
  const bool anyVisible = table != nullptr && table->primary.count > 0 && firstVisible >= 0 && lastVisible >= 0;
  *first = 0;
  *last = -1;
  if (band == report->detail) {
    // Answering true with the range still at 0 to -1 means there is nothing to repaint, which is
    // different from false, the whole window.
    if (!anyVisible) return true;
    const auto* compute = objectAs<ComputeObject>(object);
    const bool aggregated =
        compute != nullptr && compute->expression != nullptr && gfExprHasAggregate(&compute->expression->head) != 0;
    // An aggregate can change on every row when one row changes: with rows 2 to 9 visible and row
    // 4 changed, all of 2 to 9 are repainted. Otherwise just the changed row is taken, capped at
    // the last existing one, so row 10 of a table of 10 rows becomes 9 and rowTop does not index
    // past the end.
    if (row < 0 || aggregated) {
      *first = firstVisible;
      *last = lastVisible;
    } else {
      *first = *last = std::min(row, table->primary.count - 1);
    }
    return true;
  }
  // These bands are repainted once, evaluated for the first visible row, whichever row changed.
  if (gfModelIsHeaderBand(report, band) != 0 || band == report->background || band == report->foreground) {
    if (anyVisible) *first = *last = firstVisible;
    return true;
  }
  // The footer is evaluated for the last visible row instead.
  if (band == report->footer) {
    if (anyVisible) *first = *last = lastVisible;
    return true;
  }
  return false;
}

// Only the detail band repeats per row, so elsewhere the offset is 0. For the detail band `row`
// must be a valid index into the primary rows; rowsToRepaint yields a row there only when the
// table has some. A row without a state for this view counts as top 0.
int32_t rowTop(const ReportObject* report, const BandRecord* band, int32_t row) {
  if (band != report->detail) return 0;
  const TableRecord* table = report->table;
  const RowViewState* state = table->primary.rows[row]->status->views[table->viewIndex];
  return state != nullptr ? state->top : 0;
}

int invalidateForAllRows(ReportObject* report, ObjectRecord* object, void*) {
  gfExprInvalidateObject(report, object, -1, 0);
  return 0;
}

}  // namespace

void gfInvalidateDependents(ReportObject* instance, const ExprDependency* list, int32_t row) {
  if (redrawDeferred(instance)) return;
  for (const ExprDependency* node = list; node != nullptr; node = node->next) {
    // The loop goes on after this: the object's own rectangle and the remaining nodes are still
    // handled.
    if ((node->flags & DEPENDENCY_OTHER_ROW) != 0) invalidateWindow(instance);
    gfExprInvalidateObject(instance, node->object, row, 1);
  }
}

void gfExprInvalidateObject(ReportObject* instance, ObjectRecord* object, int32_t row, int withBorder) {
  // A null object is an ordinary case: gfInvalidateTrailingComputeColumns passes one for a
  // computed column that nothing shows.
  if (object == nullptr || instance->processing == PROCESSING_RICH_TEXT || object->band == nullptr) return;
  // The evaluated width and height do not tell how large such an object is drawn, so no rectangle
  // computed from them would be sure to cover it.
  if ((object->flags & (OBJFLAG_SIZETODISPLAY | OBJFLAG_HEIGHT_AUTOSIZE)) != 0) return invalidateWindow(instance);
  int32_t first = 0;
  int32_t last = -1;
  if (!rowsToRepaint(instance, object, row, &first, &last)) return invalidateWindow(instance);
  // The whole-window exits above test this for themselves; here it saves evaluating attributes for
  // rectangles that may not be invalidated.
  if (redrawDeferred(instance)) return;
  // Attribute expressions are evaluated against the report's evalRow, so the loop moves it to each
  // row in turn. It is shared state and must be put back, or later evaluations would read the last
  // row repainted.
  const int32_t evalRow = instance->evalRow;
  for (int32_t at = first; at <= last; ++at) {
    instance->evalRow = at;
    invalidateAt(instance, object, rowTop(instance, object->band, at), withBorder);
  }
  instance->evalRow = evalRow;
}

void gfExprInvalidateAll(ReportObject* instance) { forEachObject(instance, nullptr, invalidateForAllRows, 0); }

void gfInvalidateTrailingComputeColumns(ReportObject* instance, int32_t row) {
  TableRecord* table = instance->table;
  if (table == nullptr) return;
  // Goes backwards and stops at the first column without a compute expression; slot 0 is not
  // visited. With slotCount 6 and only columns 2, 4 and 5 computed, it repaints 5 and 4, stops at
  // 3 and leaves 2 alone.
  for (int16_t column = static_cast<int16_t>(table->slotCount - 1); column > 0; --column) {
    if (table->columns[column].compute == nullptr) break;
    gfExprInvalidateObject(instance, table->columns[column].object, row, 1);
  }
}
