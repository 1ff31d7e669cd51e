// Reports compiled from source with rows for the look-up tests: a locale
// that writes dates as yyyy-mm-dd, the default display formats a shown
// control has, and control windows whose first window long points to a
// report, as the drop-down child look-ups find them.
#pragma once

#include <string>
#include <vector>

#include "model/tests/compile_fixture.h"
#include "platform/kernel/tests/temporary_directory.h"
#include "platform/win_types.h"

class LookupTest : public CompileTest {
 protected:
  LookupTest();
  ~LookupTest() override;

  // Compiles `source`, gives the report the default display formats and
  // makes its DATA rows its primary rows.
  ReportObject* report(const std::string& source);

  // A window standing for the control of `report`.
  HWND controlWindow(ReportObject* report);

  // Text of a pool string, "<null>" for null; the string is freed.
  std::string take(ReportObject* report, char* text);

  TemporarySettingsDirectory settings;

 private:
  std::vector<HWND> windows_;
};
