// Candidate cells of the cursor.
#include "control/cursor/cell_checks.h"

#include "control/view/row_geometry.h"
#include "expr/eval/attribute_eval.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "render/geometry/object_geometry.h"
#include "render/layout/object_layout.h"

// Answers which column object stands at a tab position, which row copy and column it shows, and
// whether it can hold the cursor. Callers step the position and ask again until a cell is
// accepted. Width, protection and visibility are judged for report->evalRow, so evalRow has to be
// set to the candidate's row first.
ObjectRecord* gfCursorColumnAt(const TableRecord* table, int32_t tab) {
  if (table == nullptr || table->displayColumns == nullptr || tab < 0 || tab >= table->displayColumnCount) {
    return nullptr;
  }
  return table->displayColumns[tab];
}

int32_t gfCursorCopyIndex(const ObjectRecord* object) {
  const auto* column = objectAs<ColumnObject>(object);
  return column != nullptr ? column->rowInDetail : 0;
}

int16_t gfCursorColumnNumber(const ObjectRecord* object) {
  const auto* column = objectAs<ColumnObject>(object);
  return column != nullptr ? column->columnId : 0;
}

bool gfCursorTakesCell(ReportObject* report, ObjectRecord* object) {
  const ObjectGeometryAttrs geometry = gfLayoutGeometryAttrs(object);
  if (geometry.width != nullptr && gfEvalInteger(report, geometry.width) <= 0) return false;
  const auto* column = objectAs<ColumnObject>(object);
  if (column != nullptr && column->protect != nullptr && gfEvalInteger(report, column->protect) != 0) return false;
  return gfLayoutObjectVisible(report, object);
}

bool gfCursorRowHidden(ReportObject* report, const ObjectRecord* object, int32_t row) {
  return object->band == report->detail && gfRowsVaryInHeight(report) && gfRowHeight(report, row) <= 0;
}

// Either wrap can leave *row outside the rows, so the caller has to test it. With 4 tab stops and
// n 2, tab 3 of row 6 stepping +1 becomes tab 0 of row 8.
void gfCursorStepTab(const TableRecord* table, int32_t n, int step, int32_t* row, int32_t* tab) {
  *tab += step;
  if (*tab >= table->currentCellColumnCount) {
    *tab = 0;
    *row += n;
  } else if (*tab < 0) {
    *tab = table->currentCellColumnCount - 1;
    *row -= n;
  }
}
