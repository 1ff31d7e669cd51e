// The Describe fixture's helpers.
#include "props/tests/describe_fixture.h"

#include "data/row_values.h"
#include "format/display_format.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/user/windows/window.h"
#include "props/describe.h"
#include "props/modify/modify.h"
#include "props/modify_result.h"
#include "runtime/memory/pool_heap.h"

namespace {

// Compiles `text` into a fixed 64-byte block from the report's own pool, under the report's
// allocation tag. The compiler gets the same size as its limit, so the constant has to cover both
// uses. A format that fails to compile is recorded by EXPECT_EQ without stopping the test, and the
// block is still returned.
DisplayFormat* compileDefault(ReportObject* report, int (*compiler)(DisplayFormat*, const char*, uint32_t),
                              const char* text) {
  constexpr uint32_t kSize = 64;
  auto* code = static_cast<DisplayFormat*>(shPoolAlloc(report->heap, kSize, report->allocTag));
  EXPECT_EQ(compiler(code, text, kSize), FMT_VALID) << text;
  return code;
}

LRESULT CALLBACK plainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(window, message, wParam, lParam);
}

}  // namespace

ReportObject* DescribeTest::withRows(const std::string& source) {
  ReportObject* report = compiled(source);
  if (report == nullptr) return report;
  report->defaultNumberFormat = compileDefault(report, gfCompileNumberFormat, "[GENERAL]");
  report->defaultDateTimeFormat = compileDefault(report, gfCompileDateTimeFormat, "[SHORTDATE] [TIME]");
  report->defaultDateFormat = compileDefault(report, gfCompileDateTimeFormat, "[SHORTDATE]");
  report->defaultTimeFormat = compileDefault(report, gfCompileDateTimeFormat, "[TIME]");
  tblCopyDataRows(report);
  return report;
}

std::string describeAnswer(ReportObject* report, const std::string& request, int16_t* status) {
  char* answer = gfDescribeObject(report, request.c_str(), status, nullptr, nullptr);
  // The text is copied before the pool block is freed. A null answer becomes "(null)", so a case
  // expecting an empty answer cannot pass on it.
  std::string text = answer != nullptr ? answer : "(null)";
  shPoolFree(report->heap, answer);
  return text;
}

std::string modifyError(ReportObject* report, const std::string& text) {
  // Modify is addressed by window, so `report->window` must be set first, as testControlWindow
  // does for the report it is given.
  char* error = gfModify(report->window, text.c_str());
  std::string result = error != nullptr ? error : "";
  gfModFreeResult(report->window, error);
  return result;
}

HWND testControlWindow(ReportObject* report) {
  WNDCLASS windowClass{};
  windowClass.lpfnWndProc = plainWindowProc;
  // Reserves window storage for one pointer at offset 0, where SetWindowLong stores the report
  // below.
  windowClass.cbWndExtra = sizeof(LONG_PTR);
  windowClass.lpszClassName = "props_test_control";
  RegisterClass(&windowClass);
  HWND window = CreateWindow("props_test_control", "", WS_POPUP, 0, 0, 200, 100, 0, 0, 0, nullptr);
  if (report != nullptr) {
    SetWindowLong(window, 0, reinterpret_cast<LONG_PTR>(report));
    report->window = window;
  }
  return window;
}
