// The window rectangle of a shown row.
#include "control/row_rect.h"

#include <algorithm>

#include "data/row_records.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "render/geometry/object_geometry.h"
#include "render/units.h"

// Builds the row's rectangle from the table's visible range, its layout view and the detail's
// window position, leaving the caller's rectangle untouched whenever it returns 0.
int16_t gfRowObjectRect(ReportObject* report, RECT* rect, int32_t row, ObjectRecord* object, int, int) {
  const TableRecord* table = report->table;
  if (object != nullptr || table == nullptr || report->detail == nullptr) return 0;
  // The count is tested as well because the visible range can still name rows that were just
  // deleted.
  if (table->primary.count == 0 || row < table->firstRowOnPage || row > table->lastRowOnPage ||
      row >= table->primary.count) {
    return 0;
  }
  const RowViewState* view = gfLayoutRowView(report, row);
  if (view == nullptr) return 0;
  int32_t top = gfUnitsDocToWindowY(report, report->detail, view->top, 0);
  if (top < -32767) top = 0;
  // The sum is taken in 64 bits so it cannot overflow before the limit: top 32760 with height 20
  // gives 32767.
  const int64_t bottom = std::min<int64_t>(int64_t{top} + view->height, 32767);
  *rect = RECT{0, top, report->clientWidth, static_cast<int32_t>(bottom)};
  return 1;
}
