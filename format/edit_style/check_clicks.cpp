// Check-box and radio-button clicks: the guards every click shares, then the
// value cycle or the chosen button.
#include "format/edit_style/check_clicks.h"

#include "composite/code_table.h"
#include "control/edit_text/accept_text.h"
#include "format/edit_style/check_cells.h"
#include "format/edit_style/check_values.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/user/paint/paint.h"
#include "platform/user/rect.h"
#include "runtime/text/text_helpers.h"

EditStyleAccept gEditStyleAccept = gfAcceptText;

namespace {

constexpr int kTextSize = 1024;

// True when `column` holds the current cell of a report that takes clicks:
// a current row and column, neither read-only nor in print preview.
bool clickable(const ReportObject* report, const ObjectRecord* column) {
  const TableRecord* table = report->table;
  if (table == nullptr || (report->stateFlags & (STATE_READONLY | STATE_PRINT_PREVIEW)) != 0) return false;
  if (table->currentRow < 0 || table->currentRow >= table->primary.count) return false;
  if (table->currentColumn < 0 || table->currentColumn >= table->displayColumnCount) return false;
  return table->displayColumns != nullptr && table->displayColumns[table->currentColumn] == column;
}

// Hands `text` to the acceptance as a pool copy, as if the person had
// typed it.
void accept(ReportObject* report, const char* text) {
  report->editMarks |= EDITMARK_TEXT_CHANGED;
  gEditStyleAccept(report, text != nullptr ? shStrDup(report->heap, text, report->allocTag) : nullptr);
}

void updateWindow(ReportObject* report) {
  if (report->window != 0) UpdateWindow(report->window);
}

}  // namespace

int gfEditStyleCheckboxClick(ReportObject* report, ObjectRecord* object, const RECT* cellRect, POINT point) {
  auto* column = objectAs<ColumnObject>(object);
  if (column == nullptr || column->checkBox == nullptr || !clickable(report, object)) return 0;
  const bool key = point.x == -1 && point.y == -1;
  if (!key && (cellRect == nullptr || !PtInRect(cellRect, point))) return 0;
  char text[kTextSize];
  gfEditStyleCellText(report, object, report->table->currentRow, text, kTextSize);
  accept(report, gfCheckNextValue(column->checkBox, text));
  updateWindow(report);
  return 1;
}

int gfDrawCheckCellActivate(ReportObject* report, ObjectRecord* object, const RECT* cellRect, int x, int y) {
  auto* column = objectAs<ColumnObject>(object);
  if (column == nullptr || cellRect == nullptr || !clickable(report, object)) return 0;
  const CodeTable* table = gfCodeTableOf(report, column->columnId);
  RadioGrid grid{};
  if (!gfRadioGridOf(table, column->editLimit, *cellRect, &grid)) return 0;
  char text[kTextSize];
  gfEditStyleCellText(report, object, report->table->currentRow, text, kTextSize);
  const int current = gfRadioSelectedIndex(table, text);
  const int picked = gfRadioPickedIndex(grid, *cellRect, current, x, y);
  if (picked == current || picked < 0 || picked >= grid.count) return 0;
  accept(report, table->entries[picked]->data);
  gfDrawInvalidateCheckCell(report, cellRect, object, 1);
  updateWindow(report);
  return 1;
}
