// The current item's slot, limit, code table and font.
#include "control/edit_text/current_item.h"

#include "composite/code_table.h"
#include "control/edit/edit_slot.h"
#include "control/edit_text/edit_options.h"
#include "control/helpers/message_readers.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"

namespace {

// Resolves the column object at the current tab position and reads one property of it for each
// question. The table and its column count are tested before gfCtlCurrentColumn is called, and the
// result may still be null, so the callers test it before use.
const ColumnObject* currentColumn(const ReportObject* control) {
  const TableRecord* table = control->table;
  if (table == nullptr || table->currentCellColumnCount == 0) return nullptr;
  return gfCtlCurrentColumn(table);
}

}  // namespace

int16_t gfCurItemSlot(ReportObject* control) {
  const ColumnObject* column = currentColumn(control);
  if (column == nullptr) return 0;
  return gfEditSlotOf(control, &column->head) != nullptr ? gfColumnSlotIndex(column) : int16_t{-1};
}

int16_t gfCurItemLimit(ReportObject* control) {
  const ColumnObject* column = currentColumn(control);
  if (column == nullptr) return 0;
  // The style is resolved through the style word, not read from the column directly, because query
  // mode can give the cell another style and a word of 0 stands for a default.
  switch (gfEditColumnStyleCode(control, column)) {
    case EDITSTYLE_EDIT:
    case EDITSTYLE_DDLB:
    case EDITSTYLE_DDGF: return column->editLimit;
    default: return 0;
  }
}

CodeTable* gfCurItemCodeTable(ReportObject* control) {
  const ColumnObject* column = currentColumn(control);
  return column != nullptr ? gfCodeTableOf(control, column->columnId) : nullptr;
}

FontSpec* gfCurItemFont(ReportObject* control) {
  const ColumnObject* column = currentColumn(control);
  return column != nullptr ? column->font : nullptr;
}

bool gfCurItemIs(const ReportObject* control, int32_t row, int16_t column) {
  const ColumnObject* current = currentColumn(control);
  // Without the test for a negative current row, a currentRow of -1 with a copy index of 1 would
  // match row 0.
  if (current == nullptr || current->columnId != column || control->table->currentRow < 0) return false;
  return control->table->currentRow + current->rowInDetail == row;
}
