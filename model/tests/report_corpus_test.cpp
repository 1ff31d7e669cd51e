// The report corpus under testdata/reports/: every report there compiles,
// whatever styles, statements and object kinds it uses.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "model/tests/compile_fixture.h"

namespace {

using ReportCorpusTest = CompileTest;

TEST_F(ReportCorpusTest, EveryReportCompiles) {
  int reports = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(GF_TESTDATA) + "/reports")) {
    if (entry.path().extension() != ".grf") continue;
    ++reports;
    const std::string name = entry.path().filename().string();
    EXPECT_NE(compile(reportSource(name)), nullptr) << name << ": " << error;
  }
  EXPECT_GE(reports, 8);
}

}  // namespace
