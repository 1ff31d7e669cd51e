// What the control helper tests share: small reports compiled from source
// whose DATA rows become their primary rows, in a window of a test class
// whose procedure does nothing but hold the report at window long 0.
#pragma once

#include <string>

#include "model/tests/compile_fixture.h"
#include "platform/win_types.h"

class HelpersTest : public CompileTest {
 protected:
  HelpersTest();
  ~HelpersTest() override;

  // A 96-dpi report of "release 6;" and `statements` with its DATA rows as
  // primary rows and the first row current.
  ReportObject* report(const std::string& statements);

  // Gives `report` a visible 400 x 300 window of the test class.
  HWND windowFor(ReportObject* report);

  // Marks primary row `row` selected in the report's own view.
  static void select(ReportObject* report, int32_t row);

  // Makes display column `index` of a 1-based display order current, with
  // the column objects in `report`'s statement order.
  static void setCurrentColumn(ReportObject* report, int16_t index);

 private:
  HWND window_ = 0;
};
