// An owner control for the drop-down window tests: a report record with a
// pool of its own behind a window whose first window long points to it,
// recording the WM_COMMAND notifications it receives, on a fixed clock.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "model/records/report_object.h"
#include "platform/win_types.h"

class ChildWindowTest : public ::testing::Test {
 public:
  struct Command {
    WPARAM id;
    LPARAM lParam;
    bool operator==(const Command&) const = default;
  };
  static std::vector<Command> commands;

 protected:

  ChildWindowTest();
  ~ChildWindowTest() override;

  // A list of `classNameOrDefault` owned by the owner, with `items`, sized to
  // show `visible` whole items.
  HWND list(const std::vector<const char*>& items, int visible, DWORD style = 0, const char* className = nullptr);

  // Posts WM_CHAR and dispatches it, so that the message time is the clock.
  void type(HWND window, char character);

  // Dispatches the messages due now.
  void pump();

  // The owner control gone: its window no longer shows the record, and its
  // pool is destroyed.
  void ownerDies();

  ReportObject owner{};
  HWND ownerWindow = 0;
};
