// Building a column's code table from its values text: entries separated by
// "/", a tab between display and data value, "//" for a literal "/"; the
// extra date-format entries of datetime columns; and the rule for columns
// without values text.
#include <string>

#include "composite/code_table.h"
#include "composite/code_table_store.h"
#include "format/date_time.h"
#include "format/value_format.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/text/text_helpers.h"

namespace {

constexpr int kDateTextSize = 40;

// Scans `values` into entries, not yet completed nor indexed.
CodeTable* scanValues(ReportObject* report, const char* values) {
  CodeTable* table = codeTableStore(report, nullptr, 0, nullptr, CODE_DISPLAY);
  table->count = 0;
  std::string buffer;
  bool hasData = false;
  int32_t index = 0;
  auto endEntry = [&] {
    table = codeTableStore(report, table, index++, buffer.c_str(), hasData ? CODE_DATA : CODE_DISPLAY);
    buffer.clear();
    hasData = false;
  };
  const std::string text = values != nullptr ? values : "";
  size_t at = text.empty() || text[0] != '/' ? 0 : 1;
  for (; at < text.size(); ++at) {
    const char character = text[at];
    if (character == '/' && at + 1 < text.size() && text[at + 1] == '/') {
      buffer += '/';
      ++at;
    } else if (character == '\t') {
      table = codeTableStore(report, table, index, buffer.c_str(), CODE_DISPLAY);
      buffer.clear();
      hasData = true;
    } else if (character == '/' || at + 1 == text.size()) {
      if (character != '/') buffer += character;
      endEntry();
    } else {
      buffer += character;
    }
  }
  // A text ending in "//" would otherwise lose its last entry.
  if (!buffer.empty()) endEntry();
  return table;
}

bool isMidnight(const DateTimeValue& value) {
  return value.year != kNoDatePart && value.hour == 0 && value.minute == 0 && value.second == 0 &&
         value.microseconds == 0;
}

// For each data value that is a date at midnight, an entry with the same
// display value and the date in the default date format, or in the default
// datetime format when the date format writes the data text itself.
CodeTable* addDateForms(ReportObject* report, CodeTable* table) {
  if (report->defaultDateFormat == nullptr) return table;
  const uint16_t written = table->count;
  for (uint16_t slot = 0; slot < written; ++slot) {
    const CodeTableEntry* entry = table->entries[slot];
    DateTimeValue value{};
    if (entry->data == nullptr || gfParseDateTime(&value, entry->data, DT_PARSE_DATETIME) != 0) continue;
    if (!isMidnight(value)) continue;
    char text[kDateTextSize + 1] = "";
    gfFormatDateTime(text, kDateTextSize, report->defaultDateFormat, &value, FMT_CHOICE_VALUE);
    if (std::string(text) == entry->data) {
      if (report->defaultDateTimeFormat == nullptr) continue;
      gfFormatDateTime(text, kDateTextSize, report->defaultDateTimeFormat, &value, FMT_CHOICE_VALUE);
    }
    const std::string display = entry->display != nullptr ? entry->display : "";
    const int32_t added = table->count;
    table = codeTableStore(report, table, added, display.c_str(), CODE_DISPLAY);
    table = codeTableStore(report, table, added, text, CODE_DATA);
  }
  return table;
}

// Gives each entry both halves: a missing one copies the other ("" when
// both are missing).
void completeEntries(ReportObject* report, CodeTable* table) {
  for (uint16_t slot = 0; slot < table->count; ++slot) {
    CodeTableEntry* entry = table->entries[slot];
    if (entry->data == nullptr) entry->data = shStrDup(report->heap, entry->display != nullptr ? entry->display : "", report->allocTag);
    if (entry->display == nullptr) entry->display = shStrDup(report->heap, entry->data, report->allocTag);
  }
}

// True when a column without values text keeps no table: its edit style
// has option 0x0001 or 0x0020 and not 0x8000.
bool styleKeepsNoTable(const ColumnObject* column) {
  const uint32_t options = column->editStyle >> 16;
  return (options & (0x0001 | 0x0020)) != 0 && (options & 0x8000) == 0;
}

}  // namespace

CodeTable* gfCodeParseValues(ReportObject* report, const char* values, uint8_t columnType) {
  CodeTable* table = scanValues(report, values);
  if (columnType == DATATYPE_DATETIME) table = addDateForms(report, table);
  completeEntries(report, table);
  codeTableIndex(report, table);
  return table;
}

CodeTable* gfCodeBuildTable(ReportObject* report, int16_t columnIndex) {
  const TableRecord* rows = report->table;
  if (rows == nullptr || columnIndex < 1 || columnIndex >= rows->slotCount) return nullptr;
  const TableColumn& column = rows->columns[columnIndex];
  if (column.values != nullptr && column.values[0] != '\0') {
    return gfCodeParseValues(report, column.values, column.type);
  }
  const auto* object = objectAs<ColumnObject>(column.object);
  if (object == nullptr || styleKeepsNoTable(object)) return nullptr;
  return gfCodeParseValues(report, nullptr, column.type);
}
