// The child-control entries the look-ups need, over the control's own rows.
#include "control/api_rows_least.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "control/window/control_lookup.h"
#include "data/row_records.h"
#include "expr/compile/compiler.h"
#include "expr/eval/evaluators.h"
#include "expr/tree/node_types.h"
#include "expr/tree/tree_utilities.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/kernel/ansi_text.h"
#include "runtime/values/date_time_value.h"

namespace {

constexpr int16_t kNoControl = -5;

TableRecord* tableOf(HWND window, ReportObject** report) {
  *report = gfApiControlFromHwnd(window);
  return *report != nullptr ? (*report)->table : nullptr;
}

}  // namespace

void gfFixedDateTimeText(char* out, size_t size, const DateTimeValue& value, uint8_t type) {
  if (type == DATATYPE_DATE) {
    std::snprintf(out, size, "%04d-%02d-%02d", value.year + 1900, value.month + 1, value.day);
  } else if (type == DATATYPE_TIME) {
    std::snprintf(out, size, "%02d:%02d:%02d.%06u", value.hour, value.minute, value.second, value.microseconds);
  } else {
    std::snprintf(out, size, "%04d-%02d-%02d %02d:%02d:%02d.%06u", value.year + 1900, value.month + 1, value.day,
                  value.hour, value.minute, value.second, value.microseconds);
  }
}

int16_t gfApiGetColumnNumber(HWND window, const char* name) {
  ReportObject* report = nullptr;
  const TableRecord* table = tableOf(window, &report);
  if (report == nullptr) return kNoControl;
  if (table == nullptr || name == nullptr) return 0;
  for (int16_t column = 1; column < table->slotCount; ++column) {
    const char* columnName = table->columns[column].name;
    if (columnName != nullptr && lstrcmpi(columnName, name) == 0) return column;
  }
  return 0;
}

uint8_t gfApiGetItemType(HWND window, int16_t column) {
  ReportObject* report = nullptr;
  const TableRecord* table = tableOf(window, &report);
  if (table == nullptr || column < 1 || column >= table->slotCount) return 0;
  return table->columns[column].type;
}

int32_t gfReportItemString(ReportObject* report, int32_t row, int16_t column, char* buffer, int size) {
  const TableRecord* table = report->table;
  buffer[0] = '\0';
  if (table == nullptr || row < 1 || row > table->primary.count || column < 1 || column >= table->slotCount) return -1;
  const void* value = rowSlot(table->primary.rows[row - 1], column);
  if (value == nullptr) return GF_API_NOT_FOUND;
  const uint8_t type = table->columns[column].type;
  char text[64] = "";
  switch (type) {
    case DATATYPE_CHAR: lstrcpyn(buffer, static_cast<const char*>(value), size); return static_cast<int32_t>(std::strlen(buffer));
    case DATATYPE_DATETIME:
    case DATATYPE_DATE:
    case DATATYPE_TIME: gfFixedDateTimeText(text, sizeof text, *static_cast<const DateTimeValue*>(value), type); break;
    case DATATYPE_NUMBER: std::snprintf(text, sizeof text, "%.15g", *static_cast<const double*>(value)); break;
    case DATATYPE_REAL: std::snprintf(text, sizeof text, "%.7g", *static_cast<const float*>(value)); break;
    case DATATYPE_LONG: std::snprintf(text, sizeof text, "%d", *static_cast<const int32_t*>(value)); break;
    case DATATYPE_ULONG: std::snprintf(text, sizeof text, "%u", *static_cast<const uint32_t*>(value)); break;
    default: return -1;
  }
  lstrcpyn(buffer, text, size);
  return static_cast<int32_t>(std::strlen(buffer));
}

int32_t gfApiGetItemString(HWND window, int32_t row, int16_t column, char* buffer, int size) {
  ReportObject* report = gfApiControlFromHwnd(window);
  if (report == nullptr) return kNoControl;
  return gfReportItemString(report, row, column, buffer, size);
}

int32_t gfApiFind(HWND window, const char* expression, int32_t start, int32_t end) {
  ReportObject* report = nullptr;
  TableRecord* table = tableOf(window, &report);
  if (report == nullptr) return kNoControl;
  if (table == nullptr) return 0;
  CompiledExpr* test = gfExprCompile(report, expression, ROOT_BOOLEAN);
  if (test == nullptr) return -1;
  int32_t found = 0;
  const int32_t last = std::min(end, table->primary.count);
  for (int32_t row = std::max(start, 1); row <= last && found == 0; ++row) {
    const EvalContext context{report, row - 1, table};
    if (gfEvalBooleanNode(&test->head, &context) == 1) found = row;
  }
  gfFreeExpr(report, test);
  return found;
}
