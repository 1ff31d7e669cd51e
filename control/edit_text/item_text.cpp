// The texts of items for their edit: the current item's, and any row's in
// canonical or formatted form.
#include "control/edit_text/item_text.h"

#include "composite/code_table.h"
#include "control/edit_text/current_item.h"
#include "control/edit_text/edit_options.h"
#include "control/helpers/message_readers.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/text/text_helpers.h"

namespace {

// Gives 0 when there is no table or the column number is out of range, so callers need no check of
// their own.
uint8_t columnType(const ReportObject* control, int16_t column) {
  const TableRecord* table = control->table;
  if (table == nullptr || column < 1 || column >= table->slotCount) return 0;
  return table->columns[column].type;
}

}  // namespace

char* gfRowItemEditText(ReportObject* control, int32_t row, int16_t column) {
  return gfValueToEditText(control, gfEditStoredValue(control, row, column), columnType(control, column));
}

char* gfRowFormatItem(ReportObject* control, int32_t row, ObjectRecord* object) {
  const ColumnObject* column = objectAs<ColumnObject>(object);
  // An object that is no column still gives a new pool piece, so the caller can free the result in
  // every case.
  if (column == nullptr) return shStrDup(control->heap, "", control->allocTag);
  const void* value = gfEditStoredValue(control, row, column->columnId);
  // Tested before the type is used: in query mode the slot holds criteria text even in a number or
  // date column, and formatting it by type would misread it.
  if ((control->stateFlags & STATE_QUERY_MODE) != 0) {
    return shStrDup(control->heap, value != nullptr ? static_cast<const char*>(value) : "", control->allocTag);
  }
  return gfRowFormatValue(control, value, columnType(control, column->columnId), object);
}

char* gfEditItemText(ReportObject* control) {
  const TableRecord* table = control->table;
  // The current column is looked up only when the current cell has columns.
  const ColumnObject* column = table != nullptr && table->currentCellColumnCount > 0 ? gfCtlCurrentColumn(table)
                                                                                       : nullptr;
  if (column == nullptr) return nullptr;
  // A detail may show several rows, so the column adds its own offset: currentRow 4 with
  // rowInDetail 1 reads row 5.
  const int32_t row = table->currentRow + column->rowInDetail;
  if (row < 0 || row >= table->primary.count) return nullptr;
  // Only a null value takes this way. Without a code table entry for null, or with one that has no
  // display text, the normal forms below apply.
  if (gfEditStoredValue(control, row, column->columnId) == nullptr) {
    const CodeTableEntry* entry = gfCodeFindData(gfCurItemCodeTable(control), kCodeNullData);
    if (entry != nullptr && entry->display != nullptr) return shStrDup(control->heap, entry->display, control->allocTag);
  }
  // A drop-down child report gets the canonical text, the form that typed text is read back from.
  if (gfEditColumnStyleCode(control, column) == EDITSTYLE_DDGF) return gfRowItemEditText(control, row, column->columnId);
  return gfRowFormatItem(control, row, const_cast<ObjectRecord*>(&column->head));
}
