// The connection texts of the window-handle API, each triple over one
// routine that checks the report's retrieve kind.
#include "control/api/host/connect_params.h"

#include <cstdio>
#include <cstring>

#include "control/api/api_codes.h"
#include "control/api/api_lookup.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/text/text_helpers.h"

namespace {

// Reads, measures and sets the eight connection texts held by a report's table. Three general
// routines do the work and share one gate, connectTable, which checks the window, the number and
// the retrieve kind. The numbered functions only fix the parameter number and pass the call on.
// Parameter 7 is special: it can be set, but the reading and measuring routines refuse it.
constexpr int16_t kPasswordParameter = 7;

// The table whose parameter `number` may be read or set, or null.
TableRecord* connectTable(const ApiCall& call, int16_t number) {
  // Keeps number - 1 within 0 to 7, the index used by all three routines. Each refusal gives null,
  // so callers report GF_API_BAD_ARGUMENT without telling the causes apart, a bad window included.
  if (call.status() != 0 || number < 1 || number > 8) return nullptr;
  TableRecord* table = call.table();
  if (table == nullptr) return nullptr;
  // Only tables that retrieve by select or by procedure give access to these texts.
  if (table->retrieveMode != RETRIEVE_SELECT && table->retrieveMode != RETRIEVE_PROCEDURE) return nullptr;
  return table;
}

}  // namespace

int32_t gfApiGetConnectParam(HWND window, int16_t number, char* buffer, int32_t length) {
  if (buffer == nullptr || length < 1) return GF_API_BAD_ARGUMENT;
  // Emptied before the other checks, so a refused call also leaves an empty text in the buffer.
  buffer[0] = '\0';
  ApiCall call(window);
  const TableRecord* table = connectTable(call, number);
  if (table == nullptr || number == kPasswordParameter) return GF_API_BAD_ARGUMENT;
  const char* text = table->connection[number - 1];
  // The text is passed as an argument and not as the format, so percent signs in it are copied
  // unchanged. Longer texts are cut to length - 1 characters.
  std::snprintf(buffer, static_cast<size_t>(length), "%s", text != nullptr ? text : "");
  return 0;
}

int32_t gfApiGetConnectParamLength(HWND window, int16_t number) {
  ApiCall call(window);
  const TableRecord* table = connectTable(call, number);
  if (table == nullptr || number == kPasswordParameter) return GF_API_BAD_ARGUMENT;
  const char* text = table->connection[number - 1];
  // The terminator is not counted, so a buffer for the whole text needs one byte more. An unset
  // parameter gives 0, just like an empty one.
  return text != nullptr ? static_cast<int32_t>(std::strlen(text)) : 0;
}

int32_t gfApiSetConnectParam(HWND window, int16_t number, const char* text) {
  if (text == nullptr) return GF_API_BAD_ARGUMENT;
  ApiCall call(window);
  TableRecord* table = connectTable(call, number);
  // There is no test for parameter 7 here, which is what makes it settable.
  if (table == nullptr) return GF_API_BAD_ARGUMENT;
  ReportObject* report = call.report();
  // A reference to the table's own pointer, so the assignment at the end replaces the stored text.
  char*& slot = table->connection[number - 1];
  if (slot != nullptr) {
    // The freed bytes stay in the pool, which a dump writes out raw.
    volatile char* bytes = slot;
    // The length is taken once before the loop, because zeroing the first byte would make a later
    // strlen return 0. The volatile access keeps the compiler from dropping writes to memory that
    // is about to be freed.
    for (size_t i = 0, n = std::strlen(slot); i < n; ++i) bytes[i] = '\0';
    shPoolFree(report->heap, slot);
  }
  // The copy comes from the report's heap, the same one the next call frees it to, so the caller
  // keeps ownership of its own text.
  slot = shStrDup(report->heap, text, report->allocTag);
  return 0;
}

int32_t gfApiGetConnectParam1(HWND window, char* buffer, int32_t length) {
  return gfApiGetConnectParam(window, 1, buffer, length);
}
int32_t gfApiGetConnectParam2(HWND window, char* buffer, int32_t length) {
  return gfApiGetConnectParam(window, 2, buffer, length);
}
int32_t gfApiGetConnectParam3(HWND window, char* buffer, int32_t length) {
  return gfApiGetConnectParam(window, 3, buffer, length);
}
int32_t gfApiGetConnectParam4(HWND window, char* buffer, int32_t length) {
  return gfApiGetConnectParam(window, 4, buffer, length);
}
int32_t gfApiGetConnectParam5(HWND window, char* buffer, int32_t length) {
  return gfApiGetConnectParam(window, 5, buffer, length);
}
int32_t gfApiGetConnectParam6(HWND window, char* buffer, int32_t length) {
  return gfApiGetConnectParam(window, 6, buffer, length);
}
int32_t gfApiGetConnectParam7(HWND window, char* buffer, int32_t length) {
  // The shared routine refuses number 7, so a valid buffer comes back empty with
  // GF_API_BAD_ARGUMENT.
  return gfApiGetConnectParam(window, 7, buffer, length);
}
int32_t gfApiGetConnectParam8(HWND window, char* buffer, int32_t length) {
  return gfApiGetConnectParam(window, 8, buffer, length);
}

int32_t gfApiGetConnectParam1Length(HWND window) { return gfApiGetConnectParamLength(window, 1); }
int32_t gfApiGetConnectParam2Length(HWND window) { return gfApiGetConnectParamLength(window, 2); }
int32_t gfApiGetConnectParam3Length(HWND window) { return gfApiGetConnectParamLength(window, 3); }
int32_t gfApiGetConnectParam4Length(HWND window) { return gfApiGetConnectParamLength(window, 4); }
int32_t gfApiGetConnectParam5Length(HWND window) { return gfApiGetConnectParamLength(window, 5); }
int32_t gfApiGetConnectParam6Length(HWND window) { return gfApiGetConnectParamLength(window, 6); }
// Refused like the matching read, so not even the length of this parameter is told.
int32_t gfApiGetConnectParam7Length(HWND window) { return gfApiGetConnectParamLength(window, 7); }
int32_t gfApiGetConnectParam8Length(HWND window) { return gfApiGetConnectParamLength(window, 8); }

int32_t gfApiSetConnectParam1(HWND window, const char* text) { return gfApiSetConnectParam(window, 1, text); }
int32_t gfApiSetConnectParam2(HWND window, const char* text) { return gfApiSetConnectParam(window, 2, text); }
int32_t gfApiSetConnectParam3(HWND window, const char* text) { return gfApiSetConnectParam(window, 3, text); }
int32_t gfApiSetConnectParam4(HWND window, const char* text) { return gfApiSetConnectParam(window, 4, text); }
int32_t gfApiSetConnectParam5(HWND window, const char* text) { return gfApiSetConnectParam(window, 5, text); }
int32_t gfApiSetConnectParam6(HWND window, const char* text) { return gfApiSetConnectParam(window, 6, text); }
// Unlike its read and length counterparts, this one passes the gate and stores the text.
int32_t gfApiSetConnectParam7(HWND window, const char* text) { return gfApiSetConnectParam(window, 7, text); }
int32_t gfApiSetConnectParam8(HWND window, const char* text) { return gfApiSetConnectParam(window, 8, text); }
