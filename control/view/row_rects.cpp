// Window rectangles of rows, cells and layer objects.
#include "control/view/row_rects.h"

#include <algorithm>

#include "control/view/row_geometry.h"
#include "data/row_records.h"
#include "model/records/band_record.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/gdi/gdi.h"
#include "platform/user/paint/paint.h"
#include "platform/user/paint/system_metrics.h"
#include "render/geometry/object_geometry.h"
#include "render/layout/object_layout.h"
#include "render/paint_context.h"
#include "render/units.h"

namespace {

// The count is tested as well as the range: an empty table has the range -1 to -1, which row -1
// would match, and a stored range can reach past a table that has since become shorter.
bool isVisibleRow(const ReportObject* report, int32_t row) {
  const TableRecord* table = report->table;
  return table != nullptr && table->primary.count > 0 && row >= table->firstRowOnPage &&
         row <= table->lastRowOnPage && row < table->primary.count;
}

// Both flags are masked together, so an object that also has OBJFLAG_SIZETODISPLAY does not count
// as autosizing. slidesLeft works the same way.
bool autosizes(const ObjectRecord* object) {
  return (object->flags & (OBJFLAG_HEIGHT_AUTOSIZE | OBJFLAG_SIZETODISPLAY)) == OBJFLAG_HEIGHT_AUTOSIZE;
}

bool slidesLeft(const ObjectRecord* object) {
  return (object->flags & (OBJFLAG_SLIDELEFT | OBJFLAG_SIZETODISPLAY)) == OBJFLAG_SLIDELEFT;
}

// A measuring context on the control window's DC, taken only when an
// object needs measuring and released when the rectangle is done.
class Measure {
 public:
  explicit Measure(ReportObject* report) : report_(report) {}
  ~Measure() {
    // The window is read again here, so the report must outlive this object and keep the same
    // window until then.
    if (dc_ != 0) ReleaseDC(report_->window, dc_);
  }
  // A copy would release the same DC a second time.
  Measure(const Measure&) = delete;
  Measure& operator=(const Measure&) = delete;

  PaintContext* context() {
    // A dc_ of 0 means not taken yet. Later calls return the same context, so one rectangle uses
    // at most one DC.
    if (dc_ == 0) {
      dc_ = GetDC(report_->window);
      context_ = gfPaintNewContext(dc_);
    }
    return &context_;
  }

 private:
  ReportObject* report_;
  HDC dc_ = 0;
  PaintContext context_{};
};

// The top of the detail band instance of `row` (its line's top) for an
// object of the detail band, else 0.
int32_t instanceTop(const ReportObject* report, const ObjectRecord* object, int32_t row) {
  return object->band == report->detail ? gfLayoutRowTop(report, row) : 0;
}

// The window rectangle of a column or tableblob object in `row`, its row
// for evaluation being `evalRow`; `zeroHeight` is the height a measured
// height of 0 becomes (-1: measure again without autosize).
RECT objectRect(ReportObject* report, ObjectRecord* object, int32_t row, int pane, int32_t zeroHeight) {
  // Starts from the design rectangle and replaces only what the object's flags make variable, so
  // an object that neither autosizes nor slides left needs no DC.
  RECT design{};
  gfLayoutObjectRect(report, object, &design, 0);
  Measure measure(report);
  int32_t y = gfLayoutObjectAttrY(report, object);
  int32_t height = design.bottom - design.top;
  if (autosizes(object)) {
    y = gfLayoutObjectRowY(report, object, measure.context(), row);
    height = gfLayoutObjectRowHeight(report, object, measure.context(), row, 1);
    if (height == 0) {
      // gfRowCellRect passes 2, which keeps an empty autosizing cell 2 pixels high.
      // gfRowObjectRect passes -1 and gets the height measured without autosize.
      height = zeroHeight >= 0 ? zeroHeight : gfLayoutObjectRowHeight(report, object, measure.context(), row, 0);
    }
  }
  int32_t x = design.left;
  int32_t width = design.right - design.left;
  if (slidesLeft(object)) {
    x = gfLayoutObjectRowX(report, object, measure.context(), row);
    // A sliding object may become narrower than its design but not wider: a measured 140 against a
    // design width of 100 stays 100.
    width = std::min(gfLayoutObjectWidth(report, object, measure.context(), row, x), width);
  }
  // The object's y is relative to its band, so the top of the row's instance is added before the
  // conversion to window coordinates. Width and height are added after it.
  const int32_t top = gfUnitsDocToWindowY(report, object->band, y + instanceTop(report, object, row), 0);
  const int32_t left = gfUnitsDocToWindowX(report, pane, x, 0);
  return RECT{left, top, left + width, top + height};
}

int16_t copyIndex(const ObjectRecord* object) {
  const auto* column = objectAs<ColumnObject>(object);
  return column != nullptr ? static_cast<int16_t>(column->rowInDetail) : 0;
}

// Cuts `cell` by the visible objects of the foreground layer; false when
// one covers what is left of it.
bool cutByForeground(ReportObject* report, RECT* cell) {
  if (report->foreground == nullptr) return true;
  // Cuts add up, each object being tested against what the earlier ones left. Only left and right
  // move, so an object that overlaps part of the cell's height still cuts it over the full height.
  for (ObjectRecord* object = report->foreground->firstObject; object != nullptr; object = object->next) {
    if (!gfLayoutObjectVisible(report, object)) continue;
    RECT layer{};
    gfLayerObjectRect(report, object, &layer);
    if (layer.right <= cell->left || layer.left >= cell->right || layer.bottom <= cell->top ||
        layer.top >= cell->bottom) {
      continue;
    }
    // For a cell from 100 to 200, a layer object from 150 to 250 leaves 100 to 150. One from 120
    // to 150 leaves 100 to 120, as the piece to its right is dropped too.
    if (layer.left > cell->left && layer.left < cell->right) {
      cell->right = layer.left;
    } else if (layer.right > cell->left && layer.right < cell->right) {
      // Here the object covers the cell's left edge: 50 to 120 over a cell from 100 to 200 leaves
      // 120 to 200.
      cell->left = layer.right;
    } else {
      // The object spans the whole remaining width, so the cell is made empty.
      cell->right = cell->left;
      return false;
    }
  }
  return true;
}

}  // namespace

// Multiplying before dividing keeps the quarter until the end: a frame width of 4 gives 5, and 5
// gives 6.
int32_t gfSplitBarWidth() { return GetSystemMetrics(SM_CXFRAME) * 5 / 4; }

int16_t gfRowObjectRect(ReportObject* report, RECT* rect, int32_t row, ObjectRecord* object, int rightPane) {
  if (!isVisibleRow(report, row)) return 0;
  if (object == nullptr) {
    const RowViewState* view = gfLayoutRowView(report, row);
    if (view == nullptr || report->detail == nullptr) return 0;
    int32_t top = gfUnitsDocToWindowY(report, report->detail, view->top, 0);
    if (top < -32767) top = 0;
    // The sum is made in 64 bits so that a very tall row cannot overflow before the limit of 32767
    // is applied.
    const int64_t bottom = std::min<int64_t>(int64_t{top} + gfRowHeight(report, row), 32767);
    *rect = RECT{0, top, report->clientWidth, static_cast<int32_t>(bottom)};
    return 1;
  }
  if (object->kind != KIND_COLUMN && object->kind != KIND_TABLEBLOB) return 0;
  // Set before measuring, so that the object's height and position are worked out for this row.
  report->evalRow = row;
  *rect = objectRect(report, object, row, rightPane != 0 ? 1 : 0, -1);
  return 1;
}

void gfRowInvalidateWithNext(ReportObject* report, int32_t row) {
  // InvalidateRect with a null window would repaint every window on the screen.
  if (report->window == 0) return;
  // The next row passes the same visibility test, so nothing is invalidated for it when `row` is
  // the last one shown.
  for (const int32_t shown : {row, row + 1}) {
    RECT rect{};
    if (gfRowObjectRect(report, &rect, shown, nullptr, 0) != 0) InvalidateRect(report->window, &rect, TRUE);
  }
}

int16_t gfRowCellRect(ReportObject* report, RECT* rect, int32_t row, int16_t tab) {
  const TableRecord* table = report->table;
  if (table == nullptr || table->primary.count == 0 || tab < 0 || table->displayColumns == nullptr ||
      tab >= table->displayColumnCount || !isVisibleRow(report, row)) {
    return 0;
  }
  ObjectRecord* object = table->displayColumns[tab];
  if (object == nullptr) return 0;
  // Two rows are in play: `row`, the first of the line, decides visibility and position, while
  // cellRow is the one the copy shows and is used for evaluation.
  const int32_t cellRow = row + copyIndex(object);
  if (cellRow >= table->primary.count) return 0;
  report->evalRow = cellRow;
  const bool rightPane = (report->viewFlags & VIEW_RIGHT_PANE) != 0;
  RECT cell = objectRect(report, object, row, rightPane ? 1 : 0, 2);
  if (rightPane) {
    cell.right = std::min<int32_t>(cell.right, report->clientWidth);
    // The right pane begins after the split bar. With splitX 200 and a bar of 5, a cell starting
    // at 190 is cut to start at 205.
    const int32_t paneLeft = report->splitX + gfSplitBarWidth();
    if (cell.left < paneLeft) cell.left = paneLeft;
  } else if (report->splitX != 0) {
    cell.right = std::min<int32_t>(cell.right, report->splitX);
  }
  // The foreground is cut after the pane, so only the part inside the pane has to be covered. The
  // rectangle is stored even when nothing of the cell remains and 0 is returned.
  const bool shown = cutByForeground(report, &cell);
  *rect = cell;
  return shown ? 1 : 0;
}

void gfLayerObjectRect(ReportObject* report, ObjectRecord* object, RECT* rect) {
  // Such an object fills the client area whatever its design rectangle or the scroll position.
  if ((object->flags & OBJFLAG_SIZETODISPLAY) != 0) {
    *rect = RECT{0, 0, report->clientWidth, report->clientHeight};
    return;
  }
  RECT design{};
  gfLayoutObjectRect(report, object, &design, 0);
  // Layer objects belong to no row, so no instance top is added, and they are placed by the left
  // pane even when the view is split.
  const int32_t top = gfUnitsDocToWindowY(report, object->band, design.top, 0);
  const int32_t left = gfUnitsDocToWindowX(report, 0, design.left, 0);
  *rect = RECT{left, top, left + (design.right - design.left), top + (design.bottom - design.top)};
}
