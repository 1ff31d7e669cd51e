// Item display texts: formatting by the column's display format, then the
// code-table look-up of the formatted text.
#include "composite/item_display.h"

#include "composite/code_table.h"
#include "data/row_records.h"
#include "format/value_format.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/kernel/ansi_text.h"
#include "render/painters/column_text.h"

namespace {

// Builds the text a cell shows in two stages: the value is first turned into text by a format, and
// that text then serves as the key into the column's code table, whose display text replaces it on
// a hit. Both stages work in the caller's buffer, so the formatted text simply stays there when
// the table, the entry or its display text is missing. Query mode leaves before either stage.
constexpr int kGeneralTextSize = 40;

bool isNumberType(uint8_t type) {
  return type == DATATYPE_NUMBER || type == DATATYPE_DECIMAL || type == DATATYPE_REAL || type == DATATYPE_LONG ||
         type == DATATYPE_ULONG;
}

// The code-table entry for the formatted text of a value.
const CodeTableEntry* lookUp(ReportObject* report, const CodeTable* codes, uint8_t type, const void* value,
                             const char* formatted) {
  // A null item whose format does give text skips this step and is looked up by that text; a miss
  // here goes on to look up the empty text.
  if (value == nullptr && formatted[0] == '\0') {
    if (const CodeTableEntry* entry = gfCodeFindData(codes, kCodeNullData)) return entry;
  }
  if (const CodeTableEntry* entry = gfCodeFindData(codes, formatted)) return entry;
  // The display format can hide the data value: a 5 shown as $5.00 misses the code 5, while a
  // default format that gives 5 finds it. A null value has no number to format again.
  if (!isNumberType(type) || value == nullptr || report->defaultNumberFormat == nullptr) return nullptr;
  char general[kGeneralTextSize + 1] = "";
  gfItemDefaultText(report, general, kGeneralTextSize, type, value);
  return gfCodeFindData(codes, general);
}

}  // namespace

void gfItemDisplayText(ReportObject* report, char* buffer, int size, int32_t row, int16_t column) {
  buffer[0] = '\0';
  const TableRecord* table = report->table;
  if (table == nullptr || row < 0 || row >= table->primary.count || column < 1 || column >= table->slotCount) return;
  const void* value = rowSlot(table->primary.rows[row], column);
  const TableColumn& tableColumn = table->columns[column];
  // Row slots hold criteria as text in this mode whatever the column's type, so the branch must
  // come before a formatter reads the slot as a number or date.
  if ((report->stateFlags & STATE_QUERY_MODE) != 0) {
    if (value != nullptr) lstrcpyn(buffer, static_cast<const char*>(value), size);
    return;
  }
  if (tableColumn.object != nullptr) {
    gfPaintFormatColumnValue(report, tableColumn.object, tableColumn.type, value, buffer, size);
  } else {
    // The width leaves out the closing NUL, so a buffer of 41 bytes passes 40.
    gfItemDefaultText(report, buffer, size - 1, tableColumn.type, value);
  }
  const CodeTable* codes = gfCodeTableOf(report, column);
  if (codes == nullptr) return;
  const CodeTableEntry* entry = lookUp(report, codes, tableColumn.type, value, buffer);
  if (entry != nullptr && entry->display != nullptr) lstrcpyn(buffer, entry->display, size);
}

void gfItemDefaultText(ReportObject* report, char* buffer, int width, uint8_t type, const void* value) {
  buffer[0] = '\0';
  if (value == nullptr) return;
  switch (type) {
    case DATATYPE_CHAR: lstrcpyn(buffer, static_cast<const char*>(value), width + 1); break;
    case DATATYPE_NUMBER: gfFormatNumber(buffer, width, report->defaultNumberFormat, value, FMT_CHOICE_VALUE, false, false); break;
    case DATATYPE_DECIMAL: gfFormatNumber(buffer, width, report->defaultNumberFormat, value, FMT_CHOICE_VALUE, true, false); break;
    case DATATYPE_REAL: gfFormatNumber(buffer, width, report->defaultNumberFormat, value, FMT_CHOICE_VALUE, false, true); break;
    case DATATYPE_LONG:
      fmtFormatDouble(buffer, width, report->defaultNumberFormat, *static_cast<const int32_t*>(value), FMT_CHOICE_VALUE);
      break;
    // Reading the slot as unsigned matters for the upper half of the range: all bits set gives
    // 4294967295 here, where the signed read above would give -1.
    case DATATYPE_ULONG:
      fmtFormatDouble(buffer, width, report->defaultNumberFormat, *static_cast<const uint32_t*>(value), FMT_CHOICE_VALUE);
      break;
    case DATATYPE_DATETIME:
      gfFormatDateTime(buffer, width, report->defaultDateTimeFormat, static_cast<const DateTimeValue*>(value), FMT_CHOICE_VALUE);
      break;
    case DATATYPE_DATE:
      gfFormatDateTime(buffer, width, report->defaultDateFormat, static_cast<const DateTimeValue*>(value), FMT_CHOICE_VALUE);
      break;
    case DATATYPE_TIME:
      gfFormatDateTime(buffer, width, report->defaultTimeFormat, static_cast<const DateTimeValue*>(value), FMT_CHOICE_VALUE);
      break;
    default: break;
  }
}
