// Report controls for the window tests: reports compiled from source, made
// into ztgfg60 windows under a parent that records every notification it
// receives (and can act on one), on a fixed clock; windows and records go
// when the test ends.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "model/records/report_object.h"
#include "platform/user/windows/window.h"
#include "platform/win_types.h"

class ControlWindowTest : public ::testing::Test {
 public:
  struct Notification {
    HWND control;
    uint16_t code;
    bool operator==(const Notification&) const = default;
  };

  // What the parent heard, and what it does on hearing a code (the reply
  // it returns, after running `action` when one is set).
  static std::vector<Notification> heard;
  static std::function<LRESULT(HWND control, uint16_t code)> onNotification;

 protected:
  ControlWindowTest();
  ~ControlWindowTest() override;

  // Compiles `statements` after "release 6;"; fails the test when it does
  // not compile. The record is the caller's until a window adopts it.
  ReportObject* compiled(const std::string& statements);

  // The three-row report: columns id (long) and name (char), rows 1 "a",
  // 2 "b", 3 "c", detail rows 20 pixels high.
  ReportObject* threeRows(const std::string& extra = "");

  // A control window for `report` under the recording parent.
  HWND control(ReportObject* report, DWORD style = WS_CHILD | WS_VISIBLE, int width = 300, int height = 200);

  // The record of a control window.
  static ReportObject* recordOf(HWND window);

  // The text of column `column` of primary row `row` (0-based) of `report`.
  static std::string text(const ReportObject* report, int32_t row, int16_t column);

  // Dispatches the messages due now.
  static void pump();

  // The Describe answer of `window` to `request`, "(null)" for none.
  static std::string describe(HWND window, const char* request);

  HWND parent = 0;
};
