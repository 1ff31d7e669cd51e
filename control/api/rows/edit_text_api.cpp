// The in-place edit's text, read and set through the window handle.
#include "control/api/rows/edit_text_api.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>

#include "control/api/api_codes.h"
#include "control/api/api_lookup.h"
#include "control/edit/edit_load.h"
#include "control/edit_text/accept_text.h"
#include "model/records/processing_kinds.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/kernel/ansi_text.h"
#include "runtime/memory/pool_heap.h"

namespace {

// Gives access to the text of the current cell, provided that the control is not nested and has
// rows, a current column and tab-walk entries. Both readers go through withEditText, which picks
// the source of the text, checks the state and frees what has to be freed, so their callbacks must
// not keep the pointer. Setting loads the edit directly and then marks it changed.
bool hasCurrentCell(const ApiCall& call) {
  const TableRecord* table = call.table();
  return !call.nested() && table != nullptr && table->primary.count > 0 && table->currentColumn >= 0 &&
         table->displayColumnCount > 0;
}

// Runs `use` on the text being read: the text being accepted, else the
// edit's text in data form (freed afterwards). The codes of gfApiGetText.
int16_t withEditText(HWND window, const std::function<int16_t(const char*)>& use) {
  ApiCall call(window);
  if (call.status() != 0) return GF_API_BAD_ARGUMENT;
  if (!hasCurrentCell(call)) return GF_API_NO_CELL;
  ReportObject* report = call.report();
  // The pending text belongs to the validation in progress, so it is used in place and not freed
  // here, unlike the copy from gfEditGetText.
  if (report->pendingValidationText != nullptr) return use(report->pendingValidationText);
  char* text = gfEditGetText(report);
  if (text == nullptr) return GF_API_NULL;
  const int16_t result = use(text);
  shPoolFree(report->heap, text);
  return result;
}

}  // namespace

int16_t gfApiGetText(HWND window, char* buffer, int16_t length) {
  if (buffer == nullptr || length <= 0) return GF_API_BAD_ARGUMENT;
  return withEditText(window, [&](const char* text) -> int16_t {
    lstrcpyn(buffer, text, length);
    return 0;
  });
}

int16_t gfApiGetTextLength(HWND window) {
  return withEditText(window, [](const char* text) {
    // Held to 32767, since a longer length would not fit the 16-bit answer and could come out
    // negative, like an error code.
    return static_cast<int16_t>(std::min<std::size_t>(std::strlen(text), INT16_MAX));
  });
}

int16_t gfApiSetText(HWND window, const char* text) {
  if (text == nullptr) return GF_API_BAD_ARGUMENT;
  ApiCall call(window);
  if (call.status() != 0) return GF_API_BAD_ARGUMENT;
  // A crosstab is refused only for setting; the reading calls do not look at the processing kind.
  if (!hasCurrentCell(call) || call.report()->processing == PROCESSING_CROSSTAB) return GF_API_NO_CELL;
  ReportObject* report = call.report();
  gfEditLoadValue(report, text);
  report->editMarks |= EDITMARK_TEXT_CHANGED;
  return 0;
}
