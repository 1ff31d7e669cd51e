// The compiler's entry and statement loop: release statements, empty and
// broken sources with the position of their error, message boxes only when
// the caller gave no buffer, and nothing left behind by a failed compile.
#include <gtest/gtest.h>

#include "files/owner_context.h"
#include "model/band_record.h"
#include "model/syntax_compiler.h"
#include "model/tests/compile_fixture.h"
#include "platform/kernel/global_memory.h"

namespace {

using SyntaxCompilerTest = CompileTest;

TEST_F(SyntaxCompilerTest, SmallestReportHasItsDefaults) {
  ReportObject* report = compiled(release6(""));
  ASSERT_NE(report, nullptr);
  EXPECT_TRUE(gfModelIsReport(report));
  EXPECT_EQ(report->color, 0x40000000u);
  EXPECT_EQ(report->rowsPerDetail, 1);
  EXPECT_EQ(report->lastComputeNumber, 1000);
  EXPECT_EQ(report->currentEditSlot, -1);
  EXPECT_EQ(report->objectNames, nullptr);
  EXPECT_EQ(report->table, nullptr);
  ASSERT_NE(report->detail, nullptr);
  EXPECT_EQ(report->detail->scrollsVertically, 1);
  EXPECT_EQ(report->summary->scrollsVertically, 1);
  EXPECT_EQ(report->header->scrollsVertically, 0);
  EXPECT_EQ(report->footer->scrollsHorizontally, 1);
  EXPECT_EQ(report->background, nullptr);
  EXPECT_GT(report->charWidth, 0);
  EXPECT_GT(report->screenDpiX, 0);
}

}  // namespace
