// Rows at window positions.
#include "control/helpers/row_at_y.h"

#include <algorithm>

#include "data/row_records.h"
#include "model/records/band_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "render/geometry/object_geometry.h"
#include "render/units.h"

// Settles positions outside the detail area at once, then turns the rest into document positions
// and searches the visible rows upwards from the last.
int32_t gfRowAtY(ReportObject* report, int32_t y) {
  const TableRecord* table = report->table;
  if (table == nullptr || table->primary.count == 0) return -1;
  const int32_t last = table->primary.count - 1;
  // The page's row numbers are clamped to the existing rows; a negative last row stands for the
  // table's last.
  const int32_t firstVisible = std::clamp(table->firstRowOnPage, 0, last);
  const int32_t lastVisible = std::clamp(table->lastRowOnPage < 0 ? last : table->lastRowOnPage, firstVisible, last);
  if (y < 0) return firstVisible;
  if (y >= report->clientHeight) return lastVisible;
  const int32_t detailTop = report->detail != nullptr ? report->detail->rect.top : 0;
  if (y < detailTop) return firstVisible;
  if (report->footer != nullptr && report->footer->height > 0 && y >= report->footer->rect.top) return lastVisible;

  // With the detail top at 30 and a scroll of 40, y 30 becomes 40.
  const int32_t docY = y - detailTop + report->scrollY;
  int32_t row = lastVisible;
  while (row > firstVisible && gfLayoutRowTop(report, row) > docY) --row;
  // Space beneath the rows needs checking only when the table's last row was hit.
  if (row != last) return row;
  const RowViewState* view = gfLayoutRowView(report, row);
  const int32_t bottom = view != nullptr ? view->top + view->height : 0;
  if (docY < bottom) return row;
  const int32_t summary = report->summary != nullptr ? gfUnitsToPixelsY(report, report->summary->height) : 0;
  return docY < bottom + summary ? row : -1;
}
