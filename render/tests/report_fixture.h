// Reports compiled from source for the layout and painting tests; each
// report's heap goes when the test ends.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/records/object_record.h"
#include "model/records/report_object.h"

class ReportTest : public ::testing::Test {
 protected:
  ReportTest();
  ~ReportTest() override;

  // Compiles `statements` after "release 6;"; fails the test when it does
  // not compile.
  ReportObject* compiled(const std::string& statements);

  // The object named `name` in any band of `report`, or null.
  static ObjectRecord* object(ReportObject* report, const char* name);

 private:
  std::vector<ReportObject*> reports_;
};
