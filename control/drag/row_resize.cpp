// Row-height drags and the stretching cell heights of the first one.
#include "control/drag/row_resize.h"

#include <cstdio>

#include "control/helpers/mouse_cursor.h"
#include "control/view/row_geometry.h"
#include "control/view/scroll_bars.h"
#include "data/row_buffers.h"
#include "data/row_records.h"
#include "expr/compile/compiler.h"
#include "expr/eval/attribute_eval.h"
#include "expr/tree/expr_tree.h"
#include "model/records/band_record.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/gdi/gdi.h"
#include "platform/user/paint/paint.h"
#include "render/geometry/object_geometry.h"
#include "render/page_layout/page_layout.h"
#include "render/units.h"

namespace {

// Turns a mouse press, its moves and the release into a new height for one row. The drag's state
// lives in the report: the press stores row and start y, each accepted move replaces the tracking
// line, and the release applies the distance from the start y. The first drag also rewrites the
// heights of the cells that stretch, before the row's own height changes.
constexpr uint16_t kIntegerRoot = 36;
constexpr uint32_t kStretchingStyles = EDITSTYLE_EDIT | EDITSTYLE_CHECKBOX | EDITSTYLE_RADIOBUTTONS;

// Draws in the raster mode the caller selected. Under R2_NOTXORPEN a second line at the same y
// restores the pixels.
void drawLine(ReportObject* report, HDC dc, int y) {
  MoveToEx(dc, 0, y, nullptr);
  LineTo(dc, report->clientWidth, y);
}

bool stretchesWithRow(const ObjectRecord* object) {
  if (object->kind == KIND_COMPUTE) return true;
  const auto* column = objectAs<ColumnObject>(object);
  return column != nullptr && (column->editStyle & EDITSTYLE_CODE_MASK & kStretchingStyles) != 0;
}

// The report units an integer attribute stands for in the evaluation row.
int32_t verticalUnits(ReportObject* report, CompiledExpr* attribute) {
  // A constant is already in report units, while an evaluated expression yields pixels and has to
  // be converted.
  const auto* integer = exprRootAs<IntegerRoot>(attribute);
  if (integer == nullptr) return 0;
  if (attribute->tree == nullptr) return integer->defaultValue;
  return gfUnitsFromPixelsY(report, gfEvalInteger(report, attribute));
}

// The object's height keeps its distance from the band's bottom.
void stretchHeight(ReportObject* report, ObjectRecord* object, int32_t bandHeight) {
  const ObjectGeometrySlots slots = gfLayoutGeometrySlots(object);
  if (slots.height == nullptr || slots.y == nullptr) return;
  const int32_t height = verticalUnits(report, *slots.height);
  // With a band of 30, y 5 and height 20 the gap is 30 - 5 - 20 = 5, so a row of 45 gives a cell
  // of 40. The parentheses in the text keep a negative gap valid, as in "-(-5)".
  const int32_t gap = bandHeight - verticalUnits(report, *slots.y) - height;
  char text[64];
  std::snprintf(text, sizeof text, "%ld\trowheight()-(%ld)", static_cast<long>(height), static_cast<long>(gap));
  CompiledExpr* compiled = gfExprCompile(report, text, kIntegerRoot);
  auto* integer = exprRootAs<IntegerRoot>(compiled);
  // If the text yields no integer expression, the object keeps the height it had.
  if (integer == nullptr) return;
  compiled->reevaluate = 1;
  integer->axis = AXIS_VERTICAL;
  *slots.height = compiled;
}

void startOwnHeights(ReportObject* report) {
  // The flag also records that the cells were handled: gfRowResizeEnd calls this only while it is
  // clear, so later drags do not rewrite the expressions.
  report->layout.flags |= PAGEFLAG_OWN_HEIGHTS;
  BandRecord* detail = report->detail;
  for (ObjectRecord* object = detail->firstObject; object != nullptr; object = object->next) {
    if (stretchesWithRow(object)) stretchHeight(report, object, detail->height);
  }
}

}  // namespace

void gfRowResizeBegin(ReportObject* report, POINT point, int32_t row) {
  // Callers count rows from 1, the row tables from 0; evalRow already counts from 0.
  report->rowDragRow = row >= 1 ? row - 1 : report->evalRow;
  report->rowDragStartY = static_cast<int16_t>(point.y);
  report->rowDragLastY = static_cast<int16_t>(point.y);
  // No line is on the screen yet, so the first move must not try to remove one.
  report->rowDragFirstLine = 1;
}

void gfRowResizeTrack(ReportObject* report, int, int y) {
  // For a row of 30 pressed at y 30, a move to 5 leaves 5 pixels and is shown. A move to -10
  // leaves -10 and returns, so the previous line stays where it was.
  if (gfRowHeight(report, report->rowDragRow) + (y - report->rowDragStartY) < 0) return;
  HDC dc = report->window != 0 ? GetDC(report->window) : 0;
  if (dc == 0) return;
  const int oldMode = SetROP2(dc, R2_NOTXORPEN);
  if (report->rowDragFirstLine != 0) {
    report->rowDragFirstLine = 0;
  } else {
    drawLine(report, dc, report->rowDragLastY);
  }
  drawLine(report, dc, y);
  report->rowDragLastY = static_cast<int16_t>(y);
  // A window or class DC keeps its settings after release, so the old mode is put back.
  SetROP2(dc, oldMode);
  ReleaseDC(report->window, dc);
}

void gfRowResizeEnd(ReportObject* report, int, int y) {
  // Cleared before the row is checked, so the drag ends even when no row can be changed.
  report->resizeMode = RESIZE_NONE;
  const int32_t row = report->rowDragRow;
  report->evalRow = row;
  TableRecord* table = report->table;
  const bool valid = table != nullptr && report->detail != nullptr && row >= 0 && row < table->primary.count;
  RowViewState* view = valid ? tblOwnViewState(table, table->primary.rows[row]) : nullptr;
  if (view != nullptr && y != report->rowDragStartY) {
    if ((view->viewFlags & VIEWFLAG_OWN_HEIGHT) == 0) {
      view->viewFlags |= VIEWFLAG_OWN_HEIGHT;
      // The first change starts from the band's height, so that the distance is added to what the
      // row showed until now.
      view->ownHeight = report->detail->height;
    }
    if ((report->layout.flags & PAGEFLAG_OWN_HEIGHTS) == 0) startOwnHeights(report);
    // Pressed at 30 and released at -10, a row of 30 comes to 30 - 40 = -10 and is set to 0 below.
    // gfRowResizeTrack's refusal does not help here, since the release y is used as it comes.
    view->ownHeight += gfUnitsFromPixelsY(report, y - report->rowDragStartY);
    // A release above the row's top must not give it a negative height.
    if (view->ownHeight < 0) view->ownHeight = gfUnitsFromPixelsY(report, 0);
    view->height = gfUnitsToPixelsY(report, view->ownHeight);
    gfLayoutRecalc(report, 0);
    gfUpdateScrollBars(report);
    gfVisibleRows(report);
  }
  // The last tracking line is not removed by a second drawing; that is left to this repaint of the
  // whole client area.
  if (report->window == 0) return;
  InvalidateRect(report->window, nullptr, FALSE);
  UpdateWindow(report->window);
}
