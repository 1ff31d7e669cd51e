// Controls for the mouse and keyboard tests: a report of six rows of three
// columns (a, b, c, all tab stops) under the recording parent, the current
// cell placed directly, the keyboard's modifiers held through the key-state
// layer, the notifications of interest filtered from what the parent heard,
// and the values cells hand to the edit acceptance.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "control/window/tests/control_window_fixture.h"
#include "format/edit_style/check_clicks.h"

struct Cell {
  int32_t row;
  int16_t tab;
  bool operator==(const Cell&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Cell& cell) {
  return out << "(" << cell.row << ", " << cell.tab << ")";
}

// While it lives, the values check-box and radio-button cells hand to the
// edit acceptance are collected in `values` instead of being accepted.
class AcceptanceWatch {
 public:
  AcceptanceWatch();
  ~AcceptanceWatch();
  AcceptanceWatch(const AcceptanceWatch&) = delete;
  AcceptanceWatch& operator=(const AcceptanceWatch&) = delete;

  static std::vector<std::string> values;

 private:
  EditStyleAccept saved_;
};

class InputTest : public ControlWindowTest {
 protected:
  ~InputTest() override;

  // The six-row source; `gridform` is added to the gridform statement,
  // `columnB` to column b's, `more` after the column statements.
  static std::string sixRows(const std::string& gridform = "", const std::string& columnB = "",
                             const std::string& more = "");

  // Makes a 300 x 200 control of `source` the test's window and record.
  void open(const std::string& source, DWORD style = WS_CHILD | WS_VISIBLE);

  void place(Cell cell);
  Cell current() const;

  // Holds (or releases) Shift, Ctrl and Alt for the messages that follow.
  static void hold(bool shift, bool control, bool alt);

  // The codes heard since the last place() that are among `codes`.
  std::vector<uint16_t> heardOf(std::initializer_list<uint16_t> codes) const;

  // The window point of the middle of column `tab` (0 a, 1 b, 2 c) in row
  // `row` (0-based), as an lParam.
  static LPARAM cellPoint(int32_t row, int16_t tab);

  HWND window = 0;
  ReportObject* report = nullptr;
};
