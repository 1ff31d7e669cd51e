// The control tests' recording parent, compiled reports and message pump.
#include "control/window/tests/control_window_fixture.h"

#include "control/window/control_classes.h"
#include "control/window/control_create.h"
#include "data/row_records.h"
#include "engine/engine_module.h"
#include "model/records/table_record.h"
#include "model/syntax/syntax_compiler.h"
#include "platform/kernel/clock.h"
#include "platform/user/messages/messages.h"
#include "platform/user/windows/window.h"
#include "props/describe.h"
#include "props/modify_result.h"

namespace {

// Sets up and takes down what the control tests share: a fixed clock, the registered engine and
// control classes, and a parent window that logs WM_COMMAND notifications. The log and the hook
// are static because the window procedure is a plain function without a test object, and the
// constructor resets both so nothing carries over. The helpers compile report source, make a
// window of it and read the record back.
constexpr char kParentClass[] = "gfControlTestParent";

LRESULT parentProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_COMMAND) return DefWindowProc(window, message, wParam, lParam);
  // The control's handle comes in the low word of lParam and the code in the high word, so handles
  // must fit in 16 bits here.
  const auto control = static_cast<HWND>(LOWORD(static_cast<DWORD>(lParam)));
  const auto code = HIWORD(static_cast<DWORD>(lParam));
  // Logged before the hook runs, so the entry is there even when the hook destroys the control.
  ControlWindowTest::heard.push_back({control, code});
  return ControlWindowTest::onNotification ? ControlWindowTest::onNotification(control, code) : 0;
}

}  // namespace

std::vector<ControlWindowTest::Notification> ControlWindowTest::heard;
std::function<LRESULT(HWND, uint16_t)> ControlWindowTest::onNotification;

ControlWindowTest::ControlWindowTest() {
  heard.clear();
  onNotification = nullptr;
  gfEngineRegister();
  clockFix(LocalTime{2026, 1, 1, 12, 0, 0}, 100000);
  gfCtlLibInit(0);
  WNDCLASS windowClass{};
  windowClass.lpfnWndProc = parentProcedure;
  windowClass.lpszClassName = kParentClass;
  RegisterClass(&windowClass);
  parent = CreateWindow(kParentClass, "", WS_VISIBLE, 0, 0, 640, 480, 0, 0, 0, nullptr);
}

ControlWindowTest::~ControlWindowTest() {
  // Cleared first: taking the parent down also destroys its controls, and a late notification must
  // not reach a hook that refers to locals of the finished test.
  onNotification = nullptr;
  DestroyWindow(parent);
  pump();
  // A class can be unregistered only once its windows are gone, so this follows DestroyWindow.
  UnregisterClass(kParentClass, 0);
  gfCtlLibExit();
  clockRelease();
}

ReportObject* ControlWindowTest::compiled(const std::string& statements) {
  char errors[256] = {};
  const std::string source = "release 6;\n" + statements;
  ReportObject* report = gfCompile(source.c_str(), errors, nullptr);
  EXPECT_NE(report, nullptr) << errors;
  return report;
}

ReportObject* ControlWindowTest::threeRows(const std::string& extra) {
  return compiled(
      "gridform(processing=1 units=1" + extra +
      ")\n"
      "header(height=0)\nsummary(height=0)\nfooter(height=0)\ndetail(height=20)\n"
      "table(column=(type=long name=id dbname=\"t.id\") column=(type=char(10) name=name dbname=\"t.name\"))\n"
      "column(name=id id=1 x=\"0\" y=\"0\" width=\"50\" height=\"20\" tabsequence=10)\n"
      "column(name=name id=2 x=\"60\" y=\"0\" width=\"80\" height=\"20\" tabsequence=20)\n"
      "data(1, \"a\", 2, \"b\", 3, \"c\")\n");
}

HWND ControlWindowTest::control(ReportObject* report, DWORD style, int width, int height) {
  return gfCreateControlWindow("ignored", "", style, 0, 0, width, height, parent, 0, 0, report);
}

ReportObject* ControlWindowTest::recordOf(HWND window) {
  // The control keeps its record pointer at offset 0 of the window's extra bytes.
  return reinterpret_cast<ReportObject*>(GetWindowLong(window, 0));
}

std::string ControlWindowTest::text(const ReportObject* report, int32_t row, int16_t column) {
  const void* value = rowSlot(report->table->primary.rows[row], column);
  return value != nullptr ? static_cast<const char*>(value) : "<null>";
}

void ControlWindowTest::pump() {
  MSG message{};
  while (PeekMessage(&message, 0, 0, 0, PM_REMOVE) != FALSE) {
    TranslateMessage(&message);
    DispatchMessage(&message);
  }
}

std::string ControlWindowTest::describe(HWND window, const char* request) {
  char* answer = gfDescribe(window, request);
  // Copied into a string because the answer itself is released on the next line.
  std::string text = answer != nullptr ? answer : "(null)";
  gfModFreeResult(window, answer);
  return text;
}
