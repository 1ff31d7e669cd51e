// The look-up tests' reports and control windows.
#include "composite/tests/lookup_fixture.h"

#include "format/display_format.h"
#include "format/locale.h"
#include "model/records/table_record.h"
#include "platform/user/windows/window.h"
#include "runtime/memory/pool_heap.h"

namespace {

constexpr char kControlClass[] = "gfLookupTestControl";

DisplayFormat* compileDefault(ReportObject* report, int (*compiler)(DisplayFormat*, const char*, uint32_t),
                              const char* text) {
  auto* code = static_cast<DisplayFormat*>(shPoolAlloc(report->heap, 64, report->allocTag));
  EXPECT_EQ(compiler(code, text, 64), FMT_VALID);
  return code;
}

LRESULT controlProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(window, message, wParam, lParam);
}

}  // namespace

LookupTest::LookupTest() {
  settings.write("WIN.INI", "[intl]\r\nsShortDate=yyyy-mm-dd\r\nsDate=-\r\nsTime=:\r\niDate=2\r\n");
  fmtLoadLocale();
  WNDCLASS windowClass{};
  windowClass.lpfnWndProc = controlProcedure;
  windowClass.cbWndExtra = sizeof(void*);
  windowClass.lpszClassName = kControlClass;
  RegisterClass(&windowClass);
}

LookupTest::~LookupTest() {
  for (HWND window : windows_) DestroyWindow(window);
  UnregisterClass(kControlClass, 0);
}

ReportObject* LookupTest::report(const std::string& source) {
  ReportObject* report = compiled(source);
  if (report == nullptr) return nullptr;
  report->defaultNumberFormat = compileDefault(report, gfCompileNumberFormat, "[GENERAL]");
  report->defaultDateTimeFormat = compileDefault(report, gfCompileDateTimeFormat, "[SHORTDATE] [TIME]");
  report->defaultDateFormat = compileDefault(report, gfCompileDateTimeFormat, "[SHORTDATE]");
  report->defaultTimeFormat = compileDefault(report, gfCompileDateTimeFormat, "[TIME]");
  TableRecord* table = report->table;
  table->primary.rows = table->dataRows;
  table->primary.count = table->primary.capacity = table->dataRowCount;
  table->dataRows = nullptr;
  table->dataRowCount = 0;
  return report;
}

HWND LookupTest::controlWindow(ReportObject* report) {
  HWND window = CreateWindow(kControlClass, "", 0, 0, 0, 10, 10, 0, 0, 0, nullptr);
  SetWindowLong(window, 0, reinterpret_cast<LONG_PTR>(report));
  windows_.push_back(window);
  return window;
}

std::string LookupTest::take(ReportObject* report, char* text) {
  if (text == nullptr) return "<null>";
  std::string result = text;
  shPoolFree(report->heap, text);
  return result;
}
