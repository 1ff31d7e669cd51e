// Edit-style flags of the control's cells. The control keeps no edit slots
// yet; a slot copies its column's flags, so the column's own flags stand for
// its slot's.
#include "control/helpers/edit_style_flags.h"

#include "control/helpers/message_readers.h"

#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"

namespace {

bool inQueryMode(const ReportObject* report) { return (report->stateFlags & STATE_QUERY_MODE) != 0; }

// Row 0 is special only while both the query-mode bit and MODE_QUERY_SORT are set; with either
// clear it is an ordinary row.
bool isSortRow(const ReportObject* report, int32_t row) {
  return inQueryMode(report) && (report->modeFlags & MODE_QUERY_SORT) != 0 && row == 0;
}

// Judges by the table's current row, not by a row the caller names; gfEditSlotFlags passes its own
// row to isSortRow instead.
bool onSortRow(const ReportObject* report) {
  return report->table != nullptr && isSortRow(report, report->table->currentRow);
}

bool hasCriteriaMark(const ObjectRecord* object) {
  const auto* column = objectAs<ColumnObject>(object);
  return column != nullptr && (column->flagsC & COLFLAG_CRITERIA_OVERRIDE_EDIT) != 0;
}

// An object that is not a column has no edit style here and answers 0, as a column without flags
// does.
uint32_t slotFlags(const ObjectRecord* object) {
  const auto* column = objectAs<ColumnObject>(object);
  return column != nullptr ? column->editStyle : 0;
}

// The column number of the current column, 0 without one.
int16_t currentColumnNumber(const TableRecord* table) {
  const ColumnObject* column = gfCtlCurrentColumn(table);
  return column != nullptr ? column->columnId : 0;
}

}  // namespace

uint32_t gfEditColumnStyle(const ReportObject* report, const ObjectRecord* object) {
  if (object == nullptr) return 0;
  // Tested before the criteria mark, so a marked column still gets the drop-down list while the
  // current row is the sort row.
  if (onSortRow(report)) return GF_QUERY_SORT_STYLE;
  if (hasCriteriaMark(object)) return GF_QUERY_CRITERIA_STYLE;
  return slotFlags(object);
}

uint32_t gfEditSlotFlags(const ReportObject* report, int32_t row, int16_t columnNumber, const ObjectRecord* object) {
  const int16_t current = currentColumnNumber(report->table);
  // Column number 0 means there is no current column to compare with, so the object's own flags
  // are answered even for the sort row.
  if (current == 0) return slotFlags(object);
  // With column 3 current, row 0 gives 0x00000002 for column 3 and 0x00200000 for column 4; the
  // criteria mark has no say on this row.
  if (isSortRow(report, row)) return columnNumber == current ? GF_QUERY_SORT_STYLE : GF_QUERY_SORT_OTHER_STYLE;
  if (inQueryMode(report) && hasCriteriaMark(object)) return GF_QUERY_CRITERIA_STYLE;
  return slotFlags(object);
}

bool gfEditUsesQueryEdit(const ReportObject* report, const ObjectRecord* object) {
  return hasCriteriaMark(object) || onSortRow(report);
}
