// Look-ups over the control's edit-slot table.
#include "control/edit/edit_slot.h"

#include "control/child_windows/child_window_classes.h"
#include "control/edit/edit_style_bits.h"
#include "control/helpers/message_readers.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/kernel/ansi_text.h"
#include "platform/user/windows/window.h"

// Turns the slot number kept in a column into a checked pointer into the report's slot table, and
// finds the slot, column and text length of the cell being edited. A column stores its slot index
// plus one, so a number of 0 means no slot and index 0 is stored as 1. Both slot look-ups go
// through one bounds check, which also covers a report that has no table yet, since its count
// reads as 0.
int16_t gfEditSlotCount(const ReportObject* report) {
  return report->editSlots != nullptr ? report->editSlots->count : int16_t{0};
}

EditSlot* gfEditSlotAt(ReportObject* report, int index) {
  if (index < 0 || index >= gfEditSlotCount(report)) return nullptr;
  return &report->editSlots->entries[index];
}

int16_t gfColumnSlotIndex(const ColumnObject* column) {
  return column != nullptr ? static_cast<int16_t>(column->editSlotNumber - 1) : int16_t{-1};
}

void gfColumnSetSlotIndex(ColumnObject* column, int16_t index) {
  column->editSlotNumber = static_cast<int16_t>(index < 0 ? 0 : index + 1);
}

// A released entry stays in the table with a use count of 0, so a number that still names one
// yields null here. gfEditCurrentSlot makes no such check.
EditSlot* gfEditSlotOf(ReportObject* report, const ObjectRecord* object) {
  const auto* column = objectAs<ColumnObject>(object);
  if (report == nullptr || column == nullptr) return nullptr;
  EditSlot* slot = gfEditSlotAt(report, gfColumnSlotIndex(column));
  return slot != nullptr && slot->useCount > 0 ? slot : nullptr;
}

EditSlot* gfEditCurrentSlot(ReportObject* report) { return gfEditSlotAt(report, report->currentEditSlot); }

ColumnObject* gfEditCurrentColumn(ReportObject* report) {
  return const_cast<ColumnObject*>(gfCtlCurrentColumn(report->table));
}

uint32_t gfEditColumnFlags(const ReportObject* report, const ColumnObject* column) {
  return column->editStyle != 0 ? column->editStyle : gfEditDefaultFlags(report, column);
}

uint32_t gfEditDefaultFlags(const ReportObject* report, const ColumnObject* column) {
  const TableRecord* table = report->table;
  // Column ids start at 1 and must lie below slotCount before the array is indexed. An empty
  // values string counts as no list.
  const bool hasValues = table != nullptr && column->columnId > 0 && column->columnId < table->slotCount &&
                         table->columns[column->columnId].values != nullptr &&
                         table->columns[column->columnId].values[0] != '\0';
  return hasValues ? EDITFLAGS_DEFAULT_LIST : EDITFLAGS_DEFAULT_EDIT;
}

bool gfEditIsStatic(HWND edit) {
  char name[16] = "";
  if (edit == 0) return false;
  GetClassName(edit, name, sizeof name);
  return lstrcmpi(name, kStaticClass) == 0;
}

int gfEditTextLength(ReportObject* report) {
  // The handle can outlive its window, so a destroyed edit also reads as length 0.
  if (report->editWindow == 0 || !IsWindow(report->editWindow)) return 0;
  return GetWindowTextLength(report->editWindow);
}
