// The in-place edit tests' controls.
#include "control/edit/tests/edit_fixture.h"

#include "control/cursor/current_cell.h"
#include "format/edit_mask/control/mask_control.h"
#include "model/records/object_record.h"
#include "model/records/table_record.h"
#include "platform/user/input/input.h"
#include "platform/user/paint/paint.h"
#include "platform/user/windows/window.h"
#include "props/item_names.h"

// Sets up what an in-place edit needs before a control exists, then compiles a two-column report
// and opens it with the current cell in the name column. The constructor writes an [intl] section
// without entries and registers the edit mask classes, since a mask column's edit is created from
// one of them. A test calls editReport, passes the result to open, and only then uses the
// look-ups, which read the record that open stores.
EditTest::EditTest() {
  writeIntl("");
  emRegisterClasses();
}

// The control goes first, because a window class cannot be unregistered while a window of it still
// exists.
EditTest::~EditTest() {
  if (window != 0 && IsWindow(window)) DestroyWindow(window);
  emUnregisterClasses(0);
}

// The [intl] heading comes last so that the appended lines fall under it.
void EditTest::writeIntl(const std::string& lines) { settings_.write("WIN.INI", "[windows]\r\n[intl]\r\n" + lines); }

ReportObject* EditTest::editReport(const std::string& nameAttributes, int rowHeight, const std::string& values,
                                   const std::string& nameType, const std::string& idAttributes) {
  const std::string height = std::to_string(rowHeight);
  const std::string font = " font.face=\"Arial\" font.height=\"-12\" ";
  // These are prefix tests, so "char(20)" counts as text. A type that starts with neither prefix
  // gets the numeric rows, and a date column gets nulls.
  const bool text = nameType.rfind("char", 0) == 0;
  const bool date = nameType.rfind("date", 0) == 0;
  const std::string data = text ? "data(1, \"a\", 2, \"b\", 3, \"c\", 4, \"d\")\n"
                           : date ? "data(1, null, 2, null, 3, null, 4, null)\n"
                                  : "data(1, 11, 2, 12, 3, 13, 4, 14)\n";
  const std::string valuesText = values.empty() ? "" : " values=\"" + values + "\"";
  // The id cell spans x 0 to 50 and the name cell 60 to 180, both as high as the row, so rowHeight
  // alone decides how many text lines an edit can hold.
  return compiled("gridform(processing=0 units=1)\n"
                  "header(height=0)\nsummary(height=0)\nfooter(height=0)\ndetail(height=" + height +
                  ")\n"
                  "table(column=(type=long name=id dbname=\"t.id\") column=(type=" + nameType +
                  " name=name dbname=\"t.name\"" + valuesText +
                  "))\n"
                  "column(name=id id=1 x=\"0\" y=\"0\" width=\"50\" height=\"" + height + "\" tabsequence=10" + font +
                  idAttributes +
                  ")\n"
                  "column(name=name id=2 x=\"60\" y=\"0\" width=\"120\" height=\"" + height +
                  "\" tabsequence=20" + font + nameAttributes +
                  ")\n" + data);
}

HWND EditTest::open(ReportObject* report, int height, int32_t row) {
  window = control(report, WS_CHILD | WS_VISIBLE, 300, height);
  record = recordOf(window);
  // Returning 0 lets a test stop at its ASSERT_NE before anything uses the missing record.
  if (record == nullptr) return 0;
  SetFocus(window);
  gfSetCurrentCell(record, row, 1, 0);
  return window;
}

ColumnObject* EditTest::columnNamed(const char* name) {
  return objectAs<ColumnObject>(gfPropNamedObject(record, name));
}

// The name must belong to a column of the open report, because the look-up result is used without
// a null check.
EditSlot* EditTest::slotOf(const char* name) { return gfEditSlotOf(record, &columnNamed(name)->head); }

std::string EditTest::className(HWND window) {
  char name[32] = "";
  GetClassName(window, name, sizeof name);
  return name;
}

DWORD EditTest::styleOf(HWND window) { return static_cast<DWORD>(GetWindowLong(window, GWL_STYLE)); }

RECT EditTest::placed(HWND child) const {
  RECT rect{};
  GetWindowRect(child, &rect);
  // GetWindowRect answers in screen coordinates, so both corners are mapped from the screen
  // (window 0) into the control.
  POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
  MapWindowPoints(0, window, corners, 2);
  return RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

void EditTest::paint() const {
  // UpdateWindow paints only when some area is invalid, so the whole client area is invalidated
  // first.
  InvalidateRect(window, nullptr, TRUE);
  UpdateWindow(window);
}
