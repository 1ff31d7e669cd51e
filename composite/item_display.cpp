// Item display text through the report's default formats of each type.
#include "composite/item_display.h"

#include "data/row_records.h"
#include "format/value_format.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/kernel/ansi_text.h"

void gfItemDisplayText(ReportObject* report, char* buffer, int size, int32_t row, int16_t column) {
  buffer[0] = '\0';
  const TableRecord* table = report->table;
  if (table == nullptr || row < 0 || row >= table->primary.count || column < 1 || column >= table->slotCount) return;
  const void* value = rowSlot(table->primary.rows[row], column);
  if (value == nullptr) return;
  int width = size - 1;
  switch (table->columns[column].type) {
    case DATATYPE_CHAR: lstrcpyn(buffer, static_cast<const char*>(value), size); break;
    case DATATYPE_NUMBER: gfFormatNumber(buffer, width, report->defaultNumberFormat, value, FMT_CHOICE_VALUE, false, false); break;
    case DATATYPE_DECIMAL: gfFormatNumber(buffer, width, report->defaultNumberFormat, value, FMT_CHOICE_VALUE, true, false); break;
    case DATATYPE_REAL: gfFormatNumber(buffer, width, report->defaultNumberFormat, value, FMT_CHOICE_VALUE, false, true); break;
    case DATATYPE_LONG:
      fmtFormatDouble(buffer, width, report->defaultNumberFormat, *static_cast<const int32_t*>(value), FMT_CHOICE_VALUE);
      break;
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
