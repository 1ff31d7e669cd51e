// What the row view and scroll tests share: pixel-unit reports at 96 dpi
// whose DATA rows are the primary rows, shown in a control window of a
// test-only class (the record at window long 0) that answers the scroll
// messages with the functions under test, under a parent that records the
// notifications it gets.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "control/window/control_style.h"
#include "model/records/report_object.h"
#include "platform/win_types.h"

class ViewTest : public ::testing::Test {
 protected:
  ViewTest();
  ~ViewTest() override;

  // Compiles `statements` after "release 6;" and `gridform`; fails the test
  // when they do not compile.
  ReportObject* report(const std::string& statements, const std::string& gridform = "gridform(units=1)");

  // `rows` rows of one number column x shown in a 20-pixel detail band
  // under a 20-pixel header, the column at x 10, 100 wide.
  ReportObject* rowsReport(int rows, const std::string& extra = "", const std::string& gridform = "gridform(units=1)");

  // Shows `report` in a control window of `width` x `height` with `style`
  // (WS_CHILD is added), lays its bands out for the client size and
  // computes its visible rows. With GFCS_SCROLL_CHILDREN the scroll children
  // (bars 1 to 3, split box 4, size box 5) are made as the control makes
  // them.
  HWND show(ReportObject* report, int width, int height, uint32_t style = 0);

  // Lays the bands out for a client size without a window.
  static void layOut(ReportObject* report, int width, int height);

  // Sets the top and height of primary row `row` in the report's view.
  static void setRow(ReportObject* report, int32_t row, int32_t top, int32_t height);

  // The rectangle of child `id` of `window` in the window's client
  // coordinates.
  static RECT childRect(HWND window, int id);
  static RECT rectIn(HWND window, HWND child);

  HWND parent = 0;

 public:
  // WM_COMMAND notification codes the parent received, in order, and the
  // first two event arguments of the last one as the parent read them.
  static std::vector<uint16_t> notifications;
  static intptr_t lastArgs[2];

 private:
  std::vector<ReportObject*> reports_;
  std::vector<HWND> windows_;
};
