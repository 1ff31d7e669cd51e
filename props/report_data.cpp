// The report's rows in Describe. gridform.data gives every primary row as
// display texts, values parted by TAB and rows by CR LF; a TAB, CR, LF or
// tilde inside a value is written as ~t, ~r, ~n or ~~, so that the rows and
// columns of the answer can always be told apart and every value read back.
// gridform.syntax.data gives the rows as a data statement of the report
// source, every row of the buffer, which compiles back into the same rows.
#include <charconv>
#include <cstdio>
#include <string>

#include "composite/item_display.h"
#include "control/edit_text/item_text.h"
#include "data/row_records.h"
#include "format/locale.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "props/describe_context.h"
#include "props/describe_readers.h"
#include "props/describe_writers.h"
#include "props/prop_texts.h"
#include "runtime/decimal/decimal_convert.h"
#include "runtime/values/date_time_value.h"

namespace {

constexpr int kDisplayTextSize = 1024;

// The edit slot the value formatting consults, cleared for one answer and
// put back.
class NoEditSlot {
 public:
  explicit NoEditSlot(ReportObject* report) : report_(report), saved_(report->currentEditSlot) {
    report->currentEditSlot = -1;
  }
  ~NoEditSlot() { report_->currentEditSlot = saved_; }
  NoEditSlot(const NoEditSlot&) = delete;
  NoEditSlot& operator=(const NoEditSlot&) = delete;

 private:
  ReportObject* report_;
  int16_t saved_;
};

bool holdsItems(uint8_t type) { return type == DATATYPE_BLOB || type == DATATYPE_OLE; }

void appendEscaped(std::string* out, const char* text) {
  for (const char* at = text; *at != '\0'; ++at) {
    switch (*at) {
      case '\t': *out += "~t"; break;
      case '\r': *out += "~r"; break;
      case '\n': *out += "~n"; break;
      case '~': *out += "~~"; break;
      default: *out += *at; break;
    }
  }
}

// The display text of one value of the DATA answer.
void appendDataValue(ReportObject* report, std::string* out, int32_t row, int16_t column) {
  const TableRecord* table = report->table;
  const void* value = rowSlot(table->primary.rows[row], column);
  if (value == nullptr) return;
  if (table->columns[column].type == DATATYPE_CHAR || (report->stateFlags & STATE_QUERY_MODE) != 0) {
    appendEscaped(out, static_cast<const char*>(value));
    return;
  }
  char text[kDisplayTextSize];
  gfItemDisplayText(report, text, sizeof text, row, column);
  appendEscaped(out, text);
}

void appendNumberText(std::string* out, const char* text) {
  std::string normalized(text);
  fmtNormalizeNumberText(normalized.data(), text);
  normalized.resize(std::char_traits<char>::length(normalized.c_str()));
  *out += ' ';
  *out += normalized;
}

template <typename Number>
void appendShortest(std::string* out, Number number) {
  char text[64];
  const auto end = std::to_chars(text, text + sizeof text - 1, number).ptr;
  *end = '\0';
  appendNumberText(out, text);
}

void appendDateTime(std::string* out, const DateTimeValue& when, uint8_t type) {
  char text[64];
  gfEditDateTimeText(text, sizeof text, when, type);
  *out += text;
}

// One value of the data statement with the comma after it; "null " for a
// null value.
void appendStatementValue(DescribeContext* context, std::string* out, const TableColumn& column, const void* value) {
  if (value == nullptr) {
    *out += "null ";
    return;
  }
  switch (column.type) {
    case DATATYPE_CHAR:
    case DATATYPE_TIMESTAMP: {
      char* escaped = gfPropEscapeText(context, static_cast<const char*>(value));
      *out += '"';
      *out += escaped;
      *out += '"';
      shPoolFree(context->heap, escaped);
      break;
    }
    case DATATYPE_NUMBER: appendShortest(out, *static_cast<const double*>(value)); break;
    case DATATYPE_REAL: appendShortest(out, *static_cast<const float*>(value)); break;
    case DATATYPE_LONG: appendShortest(out, *static_cast<const int32_t*>(value)); break;
    case DATATYPE_ULONG: appendShortest(out, *static_cast<const uint32_t*>(value)); break;
    case DATATYPE_DECIMAL: {
      char text[DEC_TEXT_SIZE];
      appendNumberText(out, shDecToText(text, static_cast<const DEC*>(value)));
      break;
    }
    default: appendDateTime(out, *static_cast<const DateTimeValue*>(value), column.type); break;
  }
  *out += ',';
}

bool writtenInStatement(const TableColumn& column) {
  return !holdsItems(column.type) && (column.flags & TCFLAG_DESTROYED) == 0 && column.compute == nullptr;
}

}  // namespace

void gfDescData(DescribeContext* context) {
  ReportObject* report = context->report;
  const TableRecord* table = report->table;
  const NoEditSlot noEditSlot(report);
  std::string rows;
  for (int32_t row = 0; table != nullptr && row < table->primary.count; ++row) {
    if (row > 0) rows += "\r\n";
    bool first = true;
    for (int16_t column = 1; column < table->slotCount; ++column) {
      const TableColumn& entry = table->columns[column];
      if (holdsItems(entry.type) || (entry.flags & TCFLAG_DESTROYED) != 0) continue;
      if (!first) rows += '\t';
      first = false;
      appendDataValue(report, &rows, row, column);
    }
  }
  gfDescWriteHugeText(context, rows.c_str());
}

void gfDescSyntaxData(DescribeContext* context) {
  const TableRecord* table = context->report->table;
  std::string statement = "data(";
  for (int32_t row = 0; table != nullptr && row < table->primary.count; ++row) {
    const RowRecord* record = table->primary.rows[row];
    for (int16_t column = 1; column < table->slotCount; ++column) {
      const TableColumn& entry = table->columns[column];
      if (writtenInStatement(entry)) appendStatementValue(context, &statement, entry, rowSlot(record, column));
    }
  }
  statement += ") ";
  gfDescWriteHugeText(context, statement.c_str());
}
