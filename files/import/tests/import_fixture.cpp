// The import test fixture.
#include "files/import/tests/import_fixture.h"

#include <cstdio>
#include <cstring>

#include "data/row_records.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "runtime/decimal/decimal_convert.h"
#include "runtime/values/date_time_value.h"

namespace {

// Gives a cell a text that two reports can be compared by. A null cell is "~" and a type without a
// case is "?", so neither looks like an empty string.
std::string valueText(uint8_t type, const void* value) {
  if (value == nullptr) return "~";
  char text[64];
  switch (type) {
    case DATATYPE_CHAR:
      return static_cast<const char*>(value);
    case DATATYPE_NUMBER: {
      double number;
      std::memcpy(&number, value, sizeof number);
      // Seventeen significant digits tell any two different doubles apart, while exact values stay
      // short: 12.5 prints as "12.5".
      std::snprintf(text, sizeof text, "%.17g", number);
      return text;
    }
    case DATATYPE_LONG: {
      int32_t number;
      std::memcpy(&number, value, sizeof number);
      return std::to_string(number);
    }
    case DATATYPE_DECIMAL: {
      char buffer[64];
      return shDecToText(buffer, static_cast<const DEC*>(value));
    }
    case DATATYPE_DATE:
    case DATATYPE_DATETIME:
    case DATATYPE_TIME: {
      DateTimeValue moment;
      std::memcpy(&moment, value, sizeof moment);
      // The members are printed as stored, without turning them into calendar numbers, so
      // 1997-03-05 shows as "97-2-5".
      std::snprintf(text, sizeof text, "%d-%d-%d %d:%d:%d", moment.year, moment.month, moment.day, moment.hour,
                    moment.minute, moment.second);
      return text;
    }
    default:
      return "?";
  }
}

}  // namespace

std::vector<std::vector<std::string>> ImportTest::cells(const ReportObject* report) {
  const TableRecord* table = report->table;
  std::vector<std::vector<std::string>> rows;
  for (int32_t row = 0; row < table->primary.count; ++row) {
    std::vector<std::string> line;
    // Columns count from 1 and slotCount is one past the last, so a table with three columns has a
    // slotCount of 4.
    for (int16_t column = 1; column < table->slotCount; ++column)
      line.push_back(valueText(table->columns[column].type, rowSlot(table->primary.rows[row], column)));
    rows.push_back(line);
  }
  return rows;
}

ImportRequest ImportTest::request(int16_t source, const char* data) {
  return ImportRequest{data, source, 1, 0, 1, 0, 1};
}
