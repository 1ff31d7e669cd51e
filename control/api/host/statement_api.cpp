// The database error and the statement being executed, as the host reads
// and changes them during the control's notifications.
#include "control/api/host/statement_api.h"

#include <cstdio>
#include <cstring>

#include "control/api/api_codes.h"
#include "control/api/api_lookup.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"

namespace {

// A missing table and a missing error text both read as an empty string, so the callers can format
// or measure the result without a null check.
const char* errorText(const TableRecord* table) {
  return table != nullptr && table->lastDbErrorText != nullptr ? table->lastDbErrorText : "";
}

// The control whose statement row may be read, or null.
const ReportObject* rowReport(const ApiCall& call) {
  // Rows count from 1, so an updateRow of 0 means that no row is being written.
  if (call.status() != 0 || call.nested() || call.report()->updateRow == 0) return nullptr;
  return call.report();
}

}  // namespace

int32_t gfApiGetDbError(HWND window, char* buffer, int32_t length) {
  // Checked before the window is looked up; a refusal here or for the window leaves the buffer as
  // it was.
  if (buffer == nullptr || length < 1) return GF_API_BAD_ARGUMENT;
  ApiCall call(window);
  if (call.status() != 0) return call.status();
  std::snprintf(buffer, static_cast<size_t>(length), "%s", errorText(call.table()));
  return call.table() != nullptr ? call.table()->lastDbError : 0;
}

int32_t gfApiGetDbErrorLength(HWND window) {
  ApiCall call(window);
  if (call.status() != 0) return call.status();
  return static_cast<int32_t>(std::strlen(errorText(call.table())));
}

char* GFSQLGETSYNTAX(HWND window) {
  ApiCall call(window);
  return call.status() == 0 ? call.report()->statementText : nullptr;
}

int32_t gfApiSetSqlSyntax(HWND window, const char* text) {
  ApiCall call(window);
  if (call.status() != 0 || text == nullptr || call.nested()) return GF_API_BAD_ARGUMENT;
  ReportObject* report = call.report();
  if (report->statementText == nullptr) return GF_API_BAD_ARGUMENT;
  const size_t length = std::strlen(text);
  // The capacity includes the closing NUL: a capacity of 10 takes at most 9 characters, and the
  // copy below moves length + 1 bytes.
  if (length >= report->statementCapacity) return GF_API_BAD_ARGUMENT;
  std::memcpy(report->statementText, text, length + 1);
  return 0;
}

int32_t gfApiGetSqlRow(HWND window) {
  ApiCall call(window);
  const ReportObject* report = rowReport(call);
  return report != nullptr ? report->updateRow : GF_API_BAD_ARGUMENT;
}

int32_t gfApiGetSqlBuffer(HWND window) {
  ApiCall call(window);
  // Decided by the row, because 0 is a valid buffer number (primary) and cannot itself say that no
  // row is being written.
  const ReportObject* report = rowReport(call);
  return report != nullptr ? report->updateBuffer : GF_API_BAD_ARGUMENT;
}
