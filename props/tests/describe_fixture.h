// Describe in tests: reports compiled from source whose DATA rows become
// the primary rows, and requests answered as exact texts.
#pragma once

#include <string>

#include "model/tests/compile_fixture.h"
#include "platform/win_types.h"

class DescribeTest : public CompileTest {
 protected:
  // Compiles `source` (which must compile), gives it the default display
  // formats a control window compiles, and makes its DATA rows the primary
  // rows, as retrieved rows would be.
  ReportObject* withRows(const std::string& source);
};

// The answer to `request`, its answer text freed; `status` receives the
// request's status when given.
std::string describeAnswer(ReportObject* report, const std::string& request, int16_t* status = nullptr);

// The error text of Modify applying `text` to `report`'s window, "" for
// success.
std::string modifyError(ReportObject* report, const std::string& text);

// A control window of a plain window class showing `report` (none when
// null): its first window long points to the report, and the report's window
// is set to it. The caller destroys it.
HWND testControlWindow(ReportObject* report);
