// Controls whose second column, "name", is edited in place with the edit
// style a test gives it: compiled from source, made into a window under the
// recording parent, with the current cell on the first row's name and the
// focus in the control.
#pragma once

#include <string>

#include "control/edit/edit_slot.h"
#include "control/window/tests/control_window_fixture.h"
#include "platform/kernel/tests/temporary_directory.h"
#include "platform/win_types.h"

class EditTest : public ControlWindowTest {
 protected:
  EditTest();
  ~EditTest() override;

  // The report: columns id (long) and name (of `nameType`, with the values
  // list `values` when not empty), rows 1 "a", 2 "b", 3 "c" and 4 "d" (11
  // to 14 for a name that is no string) in
  // detail rows `rowHeight` high; `nameAttributes` and `idAttributes` are
  // added to the column objects, which are as high as the row.
  ReportObject* editReport(const std::string& nameAttributes, int rowHeight = 20, const std::string& values = "",
                           const std::string& nameType = "char(20)", const std::string& idAttributes = "");

  // A control for `report`, `height` pixels high, the current cell on row
  // `row` (0-based) in the name column, the focus in the control.
  HWND open(ReportObject* report, int height = 200, int32_t row = 0);

  // The slot of column `name` of the open control, or null.
  EditSlot* slotOf(const char* name);
  ColumnObject* columnNamed(const char* name);

  static std::string className(HWND window);
  static DWORD styleOf(HWND window);
  // `child`'s window rectangle in the control's client coordinates.
  RECT placed(HWND child) const;
  // Paints the control as a pending WM_PAINT would.
  void paint() const;

  // Writes WIN.INI's [intl] section with `lines` (each ending "\r\n").
  void writeIntl(const std::string& lines);

  HWND window = 0;
  ReportObject* record = nullptr;

 private:
  TemporarySettingsDirectory settings_;
};
