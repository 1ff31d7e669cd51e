// The child-control entries the look-ups need, over the control's own rows.
#include "control/api_rows_least.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "control/api/api_lookup.h"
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

// Fills `report` even when it answers null, so the caller can tell a window with no control from a
// control with no table.
TableRecord* tableOf(HWND window, ReportObject** report) {
  *report = gfApiControlFromHwnd(window);
  return *report != nullptr ? (*report)->table : nullptr;
}

}  // namespace

void gfFixedDateTimeText(char* out, size_t size, const DateTimeValue& value, uint8_t type) {
  if (type == DATATYPE_DATE) {
    // The year counts from 1900 and the month from 0: year 124, month 0, day 5 reads 2024-01-05.
    std::snprintf(out, size, "%04d-%02d-%02d", value.year + 1900, value.month + 1, value.day);
  } else if (type == DATATYPE_TIME) {
    std::snprintf(out, size, "%02d:%02d:%02d.%06u", value.hour, value.minute, value.second, value.microseconds);
  } else {
    std::snprintf(out, size, "%04d-%02d-%02d %02d:%02d:%02d.%06u", value.year + 1900, value.month + 1, value.day,
                  value.hour, value.minute, value.second, value.microseconds);
  }
}

int32_t gfApiFind(HWND window, const char* expression, int32_t start, int32_t end) {
  ReportObject* report = nullptr;
  TableRecord* table = tableOf(window, &report);
  if (report == nullptr) return kNoControl;
  if (table == nullptr) return 0;
  CompiledExpr* test = gfExprCompile(report, expression, ROOT_BOOLEAN);
  if (test == nullptr) return -1;
  int32_t found = 0;
  // Bounds an `end` past the last row: with 6 rows, 0 to 99 scans rows 1 to 6. A start beyond that
  // scans nothing and the answer stays 0.
  const int32_t last = std::min(end, table->primary.count);
  for (int32_t row = std::max(start, 1); row <= last && found == 0; ++row) {
    // The evaluator's row is 0-based while the loop and the answer are 1-based.
    const EvalContext context{report, row - 1, table};
    if (gfEvalBooleanNode(&test->head, &context) == 1) found = row;
  }
  // Reached on a match and on none, so the compiled test is freed either way.
  gfFreeExpr(report, test);
  return found;
}
