// Row and current-cell readers of the control's private messages.
#include "control/helpers/message_readers.h"

#include "data/row_records.h"
#include "format/edit_style/drop_down_draw.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "model/util/nup_cells.h"
#include "props/item_names.h"

namespace {

// The current row counts from 0, so it must lie below the primary buffer's count; an empty buffer
// therefore has no current row.
bool hasCurrentRow(const TableRecord* table) {
  return table != nullptr && table->currentRow >= 0 && table->currentRow < table->primary.count;
}

int32_t modifiedRows(const RowBuffer& buffer) {
  int32_t count = 0;
  for (int32_t row = 0; row < buffer.count; ++row) {
    // The status is read without a null test: each row in a buffer must have a status record.
    const RowStatus* status = buffer.rows[row]->status;
    if ((status->flags & ROWFLAG_MODIFIED) != 0) ++count;
  }
  return count;
}

bool editsText(uint32_t style) {
  // Flags of 0 stand for an edit, or an editable list for a column with
  // values: either edits text.
  if (style == 0) return true;
  // The masked code selects the kind of edit, while the allow-edit bits are read from the unmasked
  // style. Kinds not listed here take no typed text.
  switch (style & EDITSTYLE_CODE_MASK) {
    case EDITSTYLE_EDIT:
    case EDITSTYLE_EDITMASK: return true;
    case EDITSTYLE_DDLB: return (style & EDITFLAG_DDLB_ALLOWEDIT) != 0;
    case EDITSTYLE_DDGF: return (style & EDITFLAG_DDGF_ALLOWEDIT) != 0;
    default: return false;
  }
}

}  // namespace

const ColumnObject* gfCtlCurrentColumn(const TableRecord* table) {
  if (table == nullptr || table->displayColumns == nullptr) return nullptr;
  // currentColumn is a position in displayColumns, not a column number; the number is the columnId
  // of the object found there.
  if (table->currentColumn < 0 || table->currentColumn >= table->displayColumnCount) return nullptr;
  return objectAs<ColumnObject>(table->displayColumns[table->currentColumn]);
}

int32_t gfApiGetRow(const ReportObject* report) {
  const TableRecord* table = report->table;
  if (gfPropIsNestedChild(report) != 0 || !hasCurrentRow(table)) return 0;
  // The conversion takes positions counted from 0, and 1 is added only at the end, which keeps 0
  // free to mean no row. A real row of 4 is answered as 5. The converted column is not used.
  int32_t row = table->currentRow;
  int16_t column = 0;
  gfModelNupToRealCell(report, table->currentRow, table->currentColumn, &row, &column);
  return row + 1;
}

LRESULT gfApiGetColumn(const ReportObject* report, int wantName) {
  const TableRecord* table = report->table;
  if (gfPropIsNestedChild(report) != 0 || !hasCurrentRow(table)) return 0;
  const ColumnObject* column = gfCtlCurrentColumn(table);
  if (column == nullptr) return 0;
  if (wantName == 0) return column->columnId;
  const char* name = column->head.name;
  // The column number indexes the table's columns directly, with 0 meaning no column, so it must
  // be above 0 and below slotCount. Outside that range the name stays null and the answer is 0.
  if (name == nullptr && column->columnId > 0 && column->columnId < table->slotCount) {
    name = table->columns[column->columnId].name;
  }
  return reinterpret_cast<LRESULT>(name);
}

int32_t gfApiDeletedCount(const ReportObject* report) {
  return report->table != nullptr ? report->table->deleted.count : 0;
}

int32_t gfApiModifiedCount(const ReportObject* report) {
  const TableRecord* table = report->table;
  if (table == nullptr) return 0;
  // Rows in the delete buffer are not counted, even when they carry the modified flag.
  return modifiedRows(table->primary) + modifiedRows(table->filtered);
}

int32_t gfSelNextSelected(const ReportObject* report, int32_t row) {
  const TableRecord* table = report->table;
  if (gfPropIsNestedChild(report) != 0 || table == nullptr || row < 0) return 0;
  // A row number counted from 1 is also the index of the row after it: passing 3 starts at index
  // 3, the fourth row. A caller can thus feed each answer back in and visit every selected row
  // once, until 0 comes back.
  for (int32_t index = row; index < table->primary.count; ++index) {
    // Selection is kept per view in the row's status, so viewIndex picks this control's entry; a
    // row with no entry for the view counts as unselected.
    const RowViewState* view = table->primary.rows[index]->status->views[table->viewIndex];
    if (view != nullptr && (view->viewFlags & VIEWFLAG_SELECTED) != 0) return index + 1;
  }
  return 0;
}

HWND gfApiGetEditHwnd(const ReportObject* report) {
  if (gfPropIsNestedChild(report) != 0) return 0;
  // Decided before the current column is looked at, so query mode answers its edit even when there
  // is no current column.
  if ((report->stateFlags & STATE_QUERY_MODE) != 0) return report->queryEdit;
  const ColumnObject* column = gfCtlCurrentColumn(report->table);
  // A computed field yields no column object here and therefore has no edit window.
  if (column == nullptr || !editsText(column->editStyle)) return 0;
  return report->editWindow;
}
