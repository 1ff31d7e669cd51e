// Hit tests of the row view and the layer bands.
#include "control/view/row_hit_tests.h"

#include <algorithm>

#include "control/view/row_geometry.h"
#include "control/view/row_rects.h"
#include "data/row_records.h"
#include "expr/eval/attribute_eval.h"
#include "model/records/band_record.h"
#include "model/records/object_record.h"
#include "model/records/processing_kinds.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "model/util/object_walk.h"
#include "render/geometry/object_geometry.h"
#include "render/grid/grid_interaction.h"
#include "render/layout/object_layout.h"
#include "render/units.h"

namespace {

constexpr int16_t kNoTabStop = 32766;

// The right and bottom edges are excluded, so a point on the border of two touching cells hits one
// only: with cells 10 to 50 and 50 to 90, x 50 belongs to the second.
bool contains(const RECT& rect, POINT point) {
  return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

// A splitX of 0 means a single pane. The split position itself still counts as the left pane.
int paneAt(const ReportObject* report, int32_t x) { return report->splitX != 0 && x > report->splitX ? 1 : 0; }

ObjectRecord* topmostInRow(ReportObject* report, POINT point, int32_t row) {
  RowHitPoint hit{point, row, paneAt(report, point.x)};
  // Set before the walk, because gfRowObjectHitTest asks whether an object is visible before
  // gfRowObjectRect sets the row itself.
  report->evalRow = row;
  return gfObjFindTopmost(report, &hit, gfRowObjectHitTest, 0);
}

int16_t tabIndexOf(const TableRecord* table, const ObjectRecord* object) {
  if (table->displayColumns == nullptr) return -1;
  // The smaller count bounds the search, so a column past the current tab stops is not found and
  // the array is not read past its end.
  const int16_t stops = std::min(table->currentCellColumnCount, table->displayColumnCount);
  for (int16_t index = 0; index < stops; ++index) {
    if (table->displayColumns[index] == object) return index;
  }
  return -1;
}

// Visitor for gfLayerHitTest, whose argument is the POINT itself and not a RowHitPoint. The cheap
// tests come first, and the rectangle is computed only for an object that could be hit.
int layerOleAtPoint(ReportObject* report, ObjectRecord* object, void* argument) {
  if (object->band != report->background && object->band != report->foreground) return 0;
  const auto* ole = objectAs<OleObject>(object);
  if (ole == nullptr || ole->range != 0 || ole->activation == 0) return 0;
  RECT rect{};
  gfLayerObjectRect(report, object, &rect);
  const POINT point = *static_cast<const POINT*>(argument);
  return point.x >= rect.left && point.x <= rect.right && point.y >= rect.top && point.y <= rect.bottom ? 1 : 0;
}

}  // namespace

int32_t gfRowAtWindowY(ReportObject* report, int32_t y) {
  const TableRecord* table = report->table;
  if (table == nullptr || report->detail == nullptr || table->firstRowOnPage < 0) return -1;
  // Rows on one n-up line share a top, so the first match is the line's first row. The row's own
  // top is used, which leaves the area of its group headers outside it.
  for (int32_t row = table->firstRowOnPage; row <= table->lastRowOnPage && row < table->primary.count; ++row) {
    const RowViewState* view = gfLayoutRowView(report, row);
    if (view == nullptr) continue;
    const int32_t top = gfUnitsDocToWindowY(report, report->detail, view->top, 0);
    if (y >= top && y < top + gfRowHeight(report, row)) return row;
  }
  return -1;
}

int16_t gfRowTabAtPoint(ReportObject* report, POINT point, int32_t* row, int16_t* tab) {
  TableRecord* table = report->table;
  if (table == nullptr || report->detail == nullptr || table->firstRowOnPage < 0) return 0;
  // The first visible row can be scrolled partly above the detail band, so a point up there could
  // otherwise still match it.
  if (point.y < report->detail->rect.top) return 0;
  const int32_t hitRow = gfRowAtWindowY(report, point.y);
  if (hitRow < 0) return 0;
  ObjectRecord* object = topmostInRow(report, point, hitRow);
  if (object == nullptr && report->processing == PROCESSING_GRID) {
    object = gfGridColumnAtPoint(report, hitRow, point.x, point.y);
  }
  const auto* column = objectAs<ColumnObject>(object);
  if (column == nullptr || column->tabSequence == kNoTabStop) return 0;
  // The hit row is the first of its line and the column's copy index leads to the row it shows: 6
  // + 2 = 8, which is refused in a table of 8 rows.
  const int32_t cellRow = hitRow + column->rowInDetail;
  if (cellRow >= table->primary.count) return 0;
  const int16_t index = tabIndexOf(table, object);
  if (index < 0) return 0;
  // The protect expression must be evaluated for the row the cell shows, not for the first row of
  // the line.
  report->evalRow = cellRow;
  // currentRow is compared with the line's first row, the same value that is handed out in `row`.
  // The outputs are written only on success.
  const bool current = table->currentRow == hitRow && table->currentColumn == index;
  if (!current && column->protect != nullptr && gfEvalInteger(report, column->protect) != 0) return 0;
  *row = hitRow;
  *tab = index;
  return 1;
}

int32_t gfRowClickedAt(ReportObject* report, int32_t x, int32_t y) {
  report->clickedObject = nullptr;
  report->clickedRow = 0;
  const int32_t row = gfRowAtWindowY(report, y);
  if (row < 0) return -1;
  // Counts from 1: a click on row 6 gives 7, and a column with copy index 2 makes it 9 while the
  // function returns 2.
  report->clickedRow = row + 1;
  report->clickedObject = topmostInRow(report, POINT{x, y}, row);
  const auto* column = objectAs<ColumnObject>(report->clickedObject);
  if (column == nullptr) return 0;
  report->clickedRow += column->rowInDetail;
  return column->rowInDetail;
}

int gfRowObjectHitTest(ReportObject* report, ObjectRecord* object, void* hitPoint) {
  if (object->kind != KIND_COLUMN && object->kind != KIND_TABLEBLOB) return 0;
  if (!gfLayoutObjectVisible(report, object)) return 0;
  const auto* hit = static_cast<const RowHitPoint*>(hitPoint);
  RECT rect{};
  // A row outside the visible range has no rectangle and so cannot be hit.
  if (gfRowObjectRect(report, &rect, hit->row, object, hit->pane) == 0) return 0;
  return contains(rect, hit->point) ? 1 : 0;
}

int16_t gfLayerHitTest(ReportObject* report, POINT point) {
  report->layerHitObject = nullptr;
  report->clickedRow = 0;
  // The walk is limited to OLE objects and its first match is taken, unlike topmostInRow, which
  // asks for the topmost object.
  report->layerHitObject = forEachObject(report, &point, layerOleAtPoint, KIND_OLE);
  return report->layerHitObject != nullptr ? 1 : 0;
}
