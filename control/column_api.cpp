// Column services of the control over the table's column entries and its
// array of column objects in tab order.
#include "control/column_api.h"

#include "composite/code_table.h"
#include "control/window/control_lookup.h"
#include "control/view/tab_order.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"

namespace {

TableColumn* columnOf(ReportObject* report, int16_t column) {
  if (report == nullptr || report->table == nullptr) return nullptr;
  // Valid columns run from 1 to slotCount - 1: with a slotCount of 5, columns 1 to 4 pass, while 0
  // and 5 give null.
  if (column < 1 || column >= report->table->slotCount) return nullptr;
  return &report->table->columns[column];
}

}  // namespace

void gfApiClearCodeTable(HWND window, int16_t column) {
  ReportObject* report = gfApiControlFromHwnd(window);
  TableColumn* entry = columnOf(report, column);
  if (entry == nullptr) return;
  gfCodeTableFree(report, entry->codeTable);
  // Without this the entry would keep pointing to the freed table.
  entry->codeTable = nullptr;
}

int gfApiSetTabOrder(HWND window, int16_t column, int16_t sequence, ObjectRecord* object) {
  ReportObject* report = gfApiControlFromHwnd(window);
  TableColumn* entry = columnOf(report, column);
  if (entry == nullptr) return -2;
  // An object passed in takes precedence over the column's own, but the column number must be
  // valid either way. Anything that is not a column object is answered with -2.
  ObjectRecord* shown = object != nullptr ? object : entry->object;
  if (objectAs<ColumnObject>(shown) == nullptr) return -2;
  gfColumnSetTabSequence(report, shown, sequence);
  return 0;
}

void gfColumnSetTabSequence(ReportObject* report, ObjectRecord* object, int16_t sequence) {
  auto* shown = objectAs<ColumnObject>(object);
  if (shown == nullptr) return;
  // A sequence of 0 means that the column is no tab stop and is stored as the marker for that. The
  // sort comes afterwards, so it sees the new value.
  shown->tabSequence = sequence == 0 ? GF_NO_TAB_STOP : sequence;
  gfRowSortTabOrder(report);
}
