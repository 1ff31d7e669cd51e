// Modify statements from anywhere (a host page, the print dialog, text a
// report built): every text either applies or gets the one error text,
// nothing outside the report's heap is left behind, and the report still
// answers Describe afterwards.
#include <cstring>
#include <string>

#include "data/row_values.h"
#include "fuzz/support/fuzz_support.h"
#include "model/records/report_object.h"
#include "model/syntax/syntax_compiler.h"
#include "platform/user/windows/window.h"
#include "props/describe.h"
#include "props/modify/modify.h"
#include "props/modify_result.h"
#include "runtime/memory/pool_heap.h"

namespace {

// The fixture gives statements something of several kinds to change: bands, a group, a text, a
// column, and a table with a retrieval argument. Its four data values fill two table columns,
// which makes two rows.
const char* const kReport =
    "release 6;\n"
    "gridform(units=1 processing=0 message.title=\"Orders\")\n"
    "header(height=30)\n"
    "detail(height=20)\n"
    "summary(height=10)\n"
    "table(column=(type=char(20) name=who dbname=\"t.who\")\n"
    " column=(type=number name=amount dbname=\"t.amount\")\n"
    " retrieve=\"select who, amount from t where who = :who\"\n"
    " arguments=((\"who\", string)) crosstabdata=\"a\")\n"
    "group(level=1 by=(1) header.height=21 trailer.height=22)\n"
    "text(band=header name=title x=\"1\" y=\"1\" height=\"10\" width=\"50\" text=\"Orders\")\n"
    "column(band=detail id=1 name=who_shown x=\"1\" y=\"1\" height=\"10\" width=\"50\")\n"
    "data(\"ann\", 1.5, \"b~tx\", 2)\n";

// Default handling leaves the report alone even when the window is destroyed, so its heap remains
// the fuzz target's to free.
LRESULT CALLBACK plainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(window, message, wParam, lParam);
}

HWND controlWindow() {
  // The static initializer registers the class once per process, because a second registration
  // under the same name would fail. The window itself is new on each call.
  static const bool registered = [] {
    WNDCLASS windowClass{};
    windowClass.lpfnWndProc = plainWindowProc;
    // Reserves one pointer's room in each window, the slot at offset 0 where the report is stored.
    windowClass.cbWndExtra = sizeof(LONG_PTR);
    windowClass.lpszClassName = "fuzz_modify_control";
    return RegisterClass(&windowClass) != 0;
  }();
  fuzzCheck(registered, "the window class registers");
  return CreateWindow("fuzz_modify_control", "", WS_POPUP, 0, 0, 200, 100, 0, 0, 0, nullptr);
}

bool isErrorText(const char* text) {
  const char* const tail = ": incorrect syntax.";
  const std::size_t length = std::strlen(text);
  return std::strncmp(text, "Line ", 5) == 0 && length > std::strlen(tail) &&
         std::strcmp(text + length - std::strlen(tail), tail) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzStartEngine();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzStartEngine();
  const std::string text = fuzzText(data, size);
  const ResourceLedger ledger;
  char error[256] = "";
  // Modify changes the report in place, so each input gets a freshly compiled one and cannot be
  // affected by an earlier input.
  ReportObject* report = gfCompile(kReport, error, nullptr);
  fuzzCheck(report != nullptr, "the fixture report compiles");
  tblCopyDataRows(report);
  HWND window = controlWindow();
  // gfModify and gfDescribe are given only the window, so the report must be linked to it, in both
  // directions, before either is called.
  SetWindowLong(window, 0, reinterpret_cast<LONG_PTR>(report));
  report->window = window;
  char* result = gfModify(window, text.c_str());
  fuzzCheck(result == nullptr || isErrorText(result), "a failure answers the one error text");
  gfModFreeResult(window, result);
  char* answer = gfDescribe(window, "gridform.syntax gridform.print.copies");
  fuzzCheck(answer != nullptr, "the report still answers Describe");
  gfModFreeResult(window, answer);
  // The window goes first because its extra bytes still point at the report, which lives in the
  // heap destroyed next.
  DestroyWindow(window);
  shPoolDestroy(report->heap);
  ledger.expectUnchanged("modify");
  return 0;
}
