// The window the event handler tests drive: a control class of the test's
// own whose procedure hands paint, size, focus, enable, redraw, timer and
// destroy messages to the handlers (the record at window long 0), under a
// parent window that records the notifications it receives.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "model/records/report_object.h"
#include "platform/win_types.h"

class HandlerWindowTest : public ::testing::Test {
 public:
  // A notification as the parent received it, with the event arguments the
  // control held at that moment.
  struct Notification {
    uint16_t code;
    intptr_t args[3];
  };

  static std::vector<Notification> notifications;
  // Messages that reached a control window without a record.
  static std::vector<UINT> withoutRecord;

 protected:
  HandlerWindowTest();
  ~HandlerWindowTest() override;

  // Compiles `statements` after "release 6;" and copies its DATA rows into
  // the primary buffer; fails the test when it does not compile. The report
  // is freed when the test ends, or with its window.
  ReportObject* compiled(const std::string& statements);
  // The same for a whole report source, its release statement included.
  ReportObject* compiledSource(const std::string& source);

  // Creates the control window for `report` (a visible child of the
  // parent, `width` x `height` at (0, 0)), puts the record at window long 0
  // and sends the first WM_SIZE. The window takes the report over.
  HWND show(ReportObject* report, int width, int height);

  // Dispatches every queued message.
  static void pump();

  HWND parent = 0;

 private:
  std::vector<ReportObject*> unshown_;
};

// The test control class's name, for tests that make windows of it.
extern const char kTestControlClass[];
