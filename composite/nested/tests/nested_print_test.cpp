// Printing a report with nested children: from the start of the job every
// child instance, at every level, measures and paints as printed on the
// printer's resolution, and once the job ends the children are back on the
// screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "composite/nested/nested_rows.h"
#include "composite/nested/tests/nested_fixture.h"
#include "control/notify/notify_codes.h"
#include "model/records/nested_link.h"
#include "model/records/report_object.h"
#include "platform/gdi/printer.h"
#include "platform/kernel/settings_directory.h"
#include "render/print/print_report.h"

namespace fs = std::filesystem;

namespace {

// What the host saw of a child at the start of the job.
struct Seen {
  bool told = false;
  bool childPrinting = false;
  bool grandchildPrinting = false;
  int16_t grandchildDpiY = 0;
};

ReportObject* gChild = nullptr;
ReportObject* gGrandchild = nullptr;
Seen gSeen;

LRESULT host(HWND, uint16_t code) {
  if (code == GFN_PRINTSTART && gChild != nullptr && gGrandchild != nullptr) {
    gSeen.told = true;
    gSeen.childPrinting = (gChild->stateFlags & STATE_PRINTING) != 0;
    gSeen.grandchildPrinting = (gGrandchild->stateFlags & STATE_PRINTING) != 0;
    gSeen.grandchildDpiY = gGrandchild->printerDpiY;
  }
  return 0;
}

class NestedPrint : public NestedTest {
 protected:
  void SetUp() override {
    setSettingsDirectory(directory);
    saved_ = printerSetup();
    printerSetup().dpi = 254;
    fs::create_directories(directory + "/out");
    ASSERT_TRUE(installDefaultPrinter((directory + "/out/").c_str()));
  }
  void TearDown() override {
    onNotification = nullptr;
    gChild = gGrandchild = nullptr;
    gSeen = Seen{};
    printerSetup() = saved_;
    setSettingsDirectory("");
  }

 private:
  PrinterSetup saved_;
};

TEST_F(NestedPrint, EveryChildAtEveryLevelPrintsFromTheStartOfTheJob) {
  const TwoLevels levels = twoLevels();
  ReportObject* top = levels.top;
  ReportObject* twin = levels.twin;
  ReportObject* leaf = levels.leaf;
  ASSERT_NE(top, nullptr);
  ASSERT_NE(twin, nullptr);
  ASSERT_NE(leaf, nullptr);
  gfLeaveNestedRow(twin);
  ASSERT_EQ(leaf->stateFlags & STATE_PRINTING, 0u);
  ASSERT_NE(top->screenDpiY, 254) << "the printer's resolution must differ from the screen's";

  gChild = twin;
  gGrandchild = leaf;
  onNotification = host;
  top->notifyPrintStart = 1;
  top->modeFlags |= MODE_NO_MESSAGE_BOXES;
  ASSERT_EQ(gfPrintReport(top, 1, 0), 0);

  ASSERT_TRUE(gSeen.told);
  EXPECT_TRUE(gSeen.childPrinting);
  EXPECT_TRUE(gSeen.grandchildPrinting) << "the walk reaches the child's own children";
  EXPECT_EQ(gSeen.grandchildDpiY, 254) << "the child took the printer's resolution";
  EXPECT_EQ(twin->stateFlags & STATE_PRINTING, 0u) << "back on the screen after the job";
  EXPECT_EQ(leaf->stateFlags & STATE_PRINTING, 0u);
  EXPECT_EQ(leaf->stateFlags & STATE_PRINT_PREVIEW, top->stateFlags & STATE_PRINT_PREVIEW);
}

}  // namespace
