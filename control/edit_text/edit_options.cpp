// Reading the accepting options out of a column's edit-style word.
#include "control/edit_text/edit_options.h"

#include "control/helpers/edit_style_flags.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"

namespace {

constexpr uint32_t kEditableDropDownList = 0x40000002;

bool hasValuesList(const ReportObject* report, const ColumnObject* column) {
  const TableRecord* table = report->table;
  if (table == nullptr || column->columnId < 1 || column->columnId >= table->slotCount) return false;
  const char* values = table->columns[column->columnId].values;
  return values != nullptr && values[0] != '\0';
}

}  // namespace

uint32_t gfEditStyleWord(const ReportObject* report, const ColumnObject* column) {
  if (column == nullptr) return 0;
  const bool queryMode = (report->stateFlags & STATE_QUERY_MODE) != 0;
  const uint32_t word = queryMode ? gfEditColumnStyle(report, &column->head) : column->editStyle;
  if (word != 0) return word;
  return hasValuesList(report, column) ? kEditableDropDownList : EDITSTYLE_EDIT;
}

uint32_t gfEditStyleCode(const ReportObject* report, const ColumnObject* column) {
  return gfEditStyleWord(report, column) & EDITSTYLE_CODE_MASK;
}

bool gfEditNilIsNull(const ReportObject* report, const ColumnObject* column) {
  const uint32_t word = gfEditStyleWord(report, column);
  switch (word & EDITSTYLE_CODE_MASK) {
    case EDITSTYLE_EDIT: return (word & EDITFLAG_EDIT_NILISNULL) != 0;
    case EDITSTYLE_DDLB: return (word & EDITFLAG_DDLB_NILISNULL) != 0;
    case EDITSTYLE_DDGF: return (word & EDITFLAG_DDGF_NILISNULL) != 0;
    default: return false;
  }
}

bool gfEditRequired(const ReportObject* report, const ColumnObject* column) {
  const uint32_t word = gfEditStyleWord(report, column);
  switch (word & EDITSTYLE_CODE_MASK) {
    case EDITSTYLE_EDIT: return (word & EDITFLAG_EDIT_REQUIRED) != 0;
    case EDITSTYLE_DDLB: return (word & EDITFLAG_DDLB_REQUIRED) != 0;
    case EDITSTYLE_DDGF: return (word & EDITFLAG_DDGF_REQUIRED) != 0;
    case EDITSTYLE_EDITMASK: return (word & EDITFLAG_EDITMASK_REQUIRED) != 0;
    default: return false;
  }
}
