// The grid's tab order: tab sequences renumbered in grid order after every
// layout, with the control's tab-walk array and its current cell following.
#include <algorithm>

#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "render/grid/grid_column_table.h"
#include "render/view_calls.h"

namespace {

// Right-to-left columns keep the order the designer gave them.
bool anyRightToLeft(const GridColumnTable* grid) {
  for (int16_t i = 0; i < grid->shownCount; ++i) {
    const ObjectRecord* column = grid->columns[i].column;
    if (column->kind == KIND_COLUMN && (column->flags & OBJFLAG_RIGHTTOLEFT) != 0) return true;
  }
  return false;
}

bool outsideTabOrder(const ColumnObject* column) {
  return column->tabSequence == 0 || column->tabSequence == GF_NO_TAB_STOP;
}

// Moves `column` to `position` of the walk array, shifting the entries
// between down by one so that they keep their order. The column is searched
// from `position` on, past the entries already placed; false when the array
// does not hold it.
bool placeAt(TableRecord* table, int16_t position, const ObjectRecord* column) {
  ObjectRecord** walk = table->displayColumns;
  ObjectRecord** end = walk + table->displayColumnCount;
  ObjectRecord** found = std::find(walk + position, end, column);
  if (found == end) return false;
  std::rotate(walk + position, found, found + 1);
  return true;
}

// The column object at the current column index, or null.
const ObjectRecord* currentColumnObject(const TableRecord* table) {
  if (table == nullptr || table->displayColumns == nullptr) return nullptr;
  if (table->currentColumn < 0 || table->currentColumn >= table->displayColumnCount) return nullptr;
  return table->displayColumns[table->currentColumn];
}

}  // namespace

void gfGridRenumberTabOrder(ReportObject* report) {
  GridColumnTable* grid = report->gridColumns;
  if (grid == nullptr || anyRightToLeft(grid)) return;
  TableRecord* table = report->table;
  const bool hasWalk = table != nullptr && table->displayColumns != nullptr;
  const ObjectRecord* current = currentColumnObject(table);

  int16_t placed = 0;
  int16_t next = 10;
  bool noted = false;
  for (int16_t i = 0; i < grid->shownCount; ++i) {
    ObjectRecord* object = grid->columns[i].column;
    auto* column = objectAs<ColumnObject>(object);
    if (column == nullptr) continue;
    if (outsideTabOrder(column)) {
      noted = true;
      continue;
    }
    column->tabSequence = next;
    next = static_cast<int16_t>(next + 10);
    if (hasWalk && placeAt(table, placed, object)) ++placed;
  }
  if (!hasWalk) return;
  table->currentCellColumnCount = placed;
  for (int16_t i = 0; noted && i < grid->shownCount; ++i) {
    ObjectRecord* object = grid->columns[i].column;
    const auto* column = objectAs<ColumnObject>(object);
    if (column != nullptr && column->tabSequence == 0 && placeAt(table, placed, object)) ++placed;
  }

  if (current == nullptr) return;
  ObjectRecord** walk = table->displayColumns;
  const auto position = static_cast<int16_t>(std::find(walk, walk + table->displayColumnCount, current) - walk);
  if (position != table->currentColumn) renderCellCalls().setCurrentCell(report, table->currentRow, position, 1);
}
