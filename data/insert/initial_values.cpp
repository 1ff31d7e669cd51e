// Initial values of the columns of a new row.
#include "data/insert/initial_values.h"

#include <cstring>
#include <string>

#include "format/date_time.h"
#include "format/locale.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/kernel/ansi_text.h"
#include "runtime/decimal/decimal.h"
#include "runtime/decimal/decimal_convert.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/text/number_text.h"
#include "runtime/values/date_time_value.h"

namespace {

// Turns a column's initial text into a newly allocated pool piece in the form the column stores,
// or into null for a NULL start. tblInitialValue settles query mode and the special words first
// and hands the remaining texts to literalValue, which converts by column type. Each non-null
// result ends in copyOf, so it is a separate piece carrying the report's allocation tag.
void* copyOf(ReportObject* report, const void* bytes, std::size_t size) {
  void* piece = shPoolAlloc(report->heap, static_cast<uint32_t>(size), report->allocTag);
  std::memcpy(piece, bytes, size);
  return piece;
}

// The extra byte copies the terminating zero, so even an empty text gives a one-byte piece and not
// a NULL.
void* textValue(ReportObject* report, const std::string& text) { return copyOf(report, text.c_str(), text.size() + 1); }

// The piece is exactly sizeof(Value) bytes, so callers must cast to the column's stored type
// first: a double passed for a real column would store 8 bytes instead of 4.
template <typename Value>
void* fixedValue(ReportObject* report, const Value& value) {
  return copyOf(report, &value, sizeof(Value));
}

// The number an initial text gives: locale separators normalised first.
double numberOf(const char* text) {
  std::string normal(std::strlen(text) + 1, '\0');
  fmtNormalizeNumberText(normal.data(), text);
  double value = 0;
  shAtof(&value, normal.c_str());
  return value;
}

// A datetime column keeps both parts; the other two types overwrite the part they lack with its
// marker.
void* todayValue(ReportObject* report, uint8_t type) {
  DateTimeValue now{};
  fmtNow(&now);
  if (type == DATATYPE_DATE) now.hour = kNoTimePart;
  if (type == DATATYPE_TIME) now.year = kNoDatePart;
  return fixedValue(report, now);
}

void* parsedDateTime(ReportObject* report, uint8_t type, const char* text) {
  const int mode = type == DATATYPE_DATETIME ? DT_PARSE_DATETIME : type == DATATYPE_DATE ? DT_PARSE_DATE : DT_PARSE_TIME;
  // Both parts start out marked as absent, so a part the parser does not fill stays absent.
  DateTimeValue value{0, kNoDatePart, 0, 0, kNoTimePart, 0, 0, 0};
  if (gfParseDateTime(&value, text, mode) != 0) return nullptr;
  return fixedValue(report, value);
}

void* literalValue(ReportObject* report, const TableColumn& entry, const char* text) {
  switch (entry.type) {
    case DATATYPE_CHAR: return textValue(report, text);
    case DATATYPE_NUMBER: return fixedValue(report, numberOf(text));
    case DATATYPE_DATETIME:
    case DATATYPE_DATE:
    case DATATYPE_TIME: return parsedDateTime(report, entry.type, text);
    case DATATYPE_DECIMAL: {
      DEC converted{};
      DEC scaled{};
      CONVASCIITODECIMAL(&converted, text);
      shDecRound(&scaled, &converted, static_cast<int16_t>(entry.scale));
      return fixedValue(report, scaled);
    }
    case DATATYPE_REAL: return fixedValue(report, static_cast<float>(numberOf(text)));
    case DATATYPE_LONG: return fixedValue(report, static_cast<int32_t>(numberOf(text)));
    // Going through int64_t keeps negative numbers defined: -1 wraps to 4294967295, whereas
    // casting a negative double straight to an unsigned type is undefined.
    case DATATYPE_ULONG: return fixedValue(report, static_cast<uint32_t>(static_cast<int64_t>(numberOf(text))));
    default: return nullptr;
  }
}

}  // namespace

void* tblInitialValue(ReportObject* report, int16_t column) {
  const TableColumn& entry = report->table->columns[column];
  const char* text = entry.initial;
  if (text == nullptr || (report->stateFlags & STATE_QUERY_MODE) != 0 || lstrcmpi(text, "null") == 0) return nullptr;
  if (lstrcmpi(text, "spaces") == 0) {
    if (entry.type != DATATYPE_CHAR) return nullptr;
    // The entry's length is one more than the declared width, so char(5) gives five spaces. The
    // test keeps a length of 0 from becoming a negative count.
    return textValue(report, std::string(entry.length > 1 ? entry.length - 1 : 0, ' '));
  }
  if (lstrcmpi(text, "empty") == 0) return entry.type == DATATYPE_CHAR ? textValue(report, "") : nullptr;
  // The words win over literal text: a char column whose initial text is "today" starts as NULL,
  // not with that word.
  if (lstrcmpi(text, "today") == 0) {
    const bool dated = entry.type == DATATYPE_DATETIME || entry.type == DATATYPE_DATE || entry.type == DATATYPE_TIME;
    return dated ? todayValue(report, entry.type) : nullptr;
  }
  return literalValue(report, entry, text);
}
