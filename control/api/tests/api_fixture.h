// Live controls for the window-handle API tests: a report with a column of
// every item type and a compute, under the control tests' recording parent.
#pragma once

#include <string>

#include "control/window/tests/control_window_fixture.h"

class ApiTest : public ControlWindowTest {
 protected:
  // Columns 1 c char(10), 2 n number, 3 dt datetime, 4 d date, 5 t time,
  // 6 dec decimal(2), 7 r real, 8 l long, 9 u ulong; two rows:
  // ("abc", 2.5, 2024-02-29 13:14:15, 2024-02-29, 06:07:08, 1.25, 0.5, -7, 7)
  // and (null, 100000, ...); compute "twice" = n * 2; `extra` goes into the
  // gridform statement.
  HWND typedControl(const std::string& extra = "");

  // The text gfApiGetItemString gives for (row, column), or the code.
  static std::string item(HWND window, int32_t row, int16_t column, int16_t buffer = 0, int16_t original = 0);
  static double number(HWND window, int32_t row, int16_t column, int16_t original = 0);
};
