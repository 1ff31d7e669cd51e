// The control helper tests' reports and windows.
#include "control/helpers/tests/helpers_fixture.h"

#include "control/helpers/tab_order.h"
#include "data/row_records.h"
#include "data/row_values.h"
#include "model/records/table_record.h"
#include "platform/user/input/input.h"
#include "platform/user/windows/window.h"

namespace {

constexpr char kTestClass[] = "gfHelpersTestControl";

LRESULT testProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(window, message, wParam, lParam);
}

}  // namespace

HelpersTest::HelpersTest() {
  WNDCLASS windowClass{};
  windowClass.lpfnWndProc = testProcedure;
  // The extra bytes are window long 0, where windowFor stores the report pointer; without them
  // that write has no room.
  windowClass.cbWndExtra = sizeof(void*);
  windowClass.hCursor = LoadCursor(0, IDC_ARROW);
  windowClass.lpszClassName = kTestClass;
  RegisterClass(&windowClass);
}

// The window goes first, because a class can't be unregistered while a window of it still exists.
HelpersTest::~HelpersTest() {
  if (window_ != 0) DestroyWindow(window_);
  UnregisterClass(kTestClass, 0);
}

ReportObject* HelpersTest::report(const std::string& statements) {
  ReportObject* r = compiled(release6(statements));
  if (r == nullptr) return nullptr;
  r->screenDpiX = r->screenDpiY = r->printerDpiX = r->printerDpiY = 96;
  if (r->table != nullptr) {
    tblCopyDataRows(r);
    // Without DATA rows the current row is -1, meaning none, rather than an index into an empty
    // buffer.
    r->table->currentRow = r->table->primary.count > 0 ? 0 : -1;
    r->table->currentColumn = -1;
  }
  return r;
}

HWND HelpersTest::windowFor(ReportObject* report) {
  window_ = CreateWindow(kTestClass, "", WS_VISIBLE, 0, 0, 400, 300, 0, 0, 0, nullptr);
  SetWindowLong(window_, 0, reinterpret_cast<LONG_PTR>(report));
  report->window = window_;
  report->clientWidth = 400;
  report->clientHeight = 300;
  return window_;
}

void HelpersTest::select(ReportObject* report, int32_t row) {
  TableRecord* table = report->table;
  // The bit is added to what is there, so calls for rows 0 and 2 leave both selected.
  table->primary.rows[row]->status->views[table->viewIndex]->viewFlags |= VIEWFLAG_SELECTED;
}

void HelpersTest::setCurrentColumn(ReportObject* report, int16_t index) {
  // An order that was already built, perhaps sorted since, is kept as it is. The index is stored
  // 0-based, so 1 becomes 0, and 0 becomes -1 for no current column.
  if (report->table->displayColumns == nullptr) gfCtlBuildTabOrder(report);
  report->table->currentColumn = static_cast<int16_t>(index - 1);
}
