// Real windows for the row store's tests: windows of a class of their own
// whose first window long points to a control, destroyed with the holder.
#pragma once

#include <vector>

#include "model/records/report_object.h"
#include "platform/user/windows/window.h"

class ControlWindows {
 public:
  explicit ControlWindows(const char* className) : className_(className) {
    WNDCLASS windowClass{};
    windowClass.lpfnWndProc = DefWindowProc;
    windowClass.cbWndExtra = 4;
    windowClass.lpszClassName = className_;
    RegisterClass(&windowClass);
  }

  ~ControlWindows() {
    for (HWND window : windows_) {
      if (IsWindow(window)) DestroyWindow(window);
    }
  }

  ControlWindows(const ControlWindows&) = delete;
  ControlWindows& operator=(const ControlWindows&) = delete;

  // A new 100 by 100 window showing `report`, which takes it as its window.
  HWND attach(ReportObject* report) {
    HWND window = CreateWindow(className_, "", WS_POPUP, 0, 0, 100, 100, 0, 0, 0, nullptr);
    SetWindowLong(window, 0, reinterpret_cast<LONG_PTR>(report));
    report->window = window;
    report->clientHeight = 100;
    windows_.push_back(window);
    return window;
  }

 private:
  const char* className_;
  std::vector<HWND> windows_;
};
