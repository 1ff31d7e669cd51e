// The paint pipeline through a recording DC: which band instances are
// clipped and filled, in which order and for which rows (band colours that
// are expressions of getrow() show the row an instance was evaluated for);
// the selection fill on the screen only, the right pane, the clip one pixel
// above each instance, the print abort flag of one job, and the unwind when
// the control window dies while a print pass lets messages run.
#include "control/view/row_geometry.h"
#include "render/paint/paint_report.h"

#include <gtest/gtest.h>

#include <vector>

#include "control/events/band_regions.h"
#include "model/records/band_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/kernel/catch_throw.h"
#include "platform/user/messages/messages.h"
#include "platform/user/paint/system_metrics.h"
#include "platform/user/windows/window.h"
#include "render/paint_context.h"
#include "render/tests/layout_rows.h"
#include "render/tests/paint_order_recorder.h"

namespace {

constexpr int kWidth = 200;
constexpr int kHeight = 300;
constexpr const char* kSummaryWithText =
    "summary(height=20 color=\"250\")\r\n"
    "text(name=total band=summary x=\"0\" y=\"0\" width=\"50\" height=\"20\" text=\"t\")";

class PaintPipelineTest : public LayoutRowsTest {
 protected:
  // Lays `report` out in a client area of kWidth x kHeight and finds the
  // rows shown.
  static void shown(ReportObject* report) {
    gfLayoutForClientSize(report, MAKELONG(kWidth, kHeight));
    gfVisibleRows(report);
  }

  static std::vector<PaintEvent> painted(ReportObject* report, int rightPane = 0) {
    PaintOrderRecorder dc;
    PaintContext pc = gfPaintNewContext(dc.dc());
    pc.updateRgn = CreateRectRgn(0, 0, kWidth, kHeight);
    pc.rightPane = static_cast<int16_t>(rightPane);
    gfPaintReport(report, &pc);
    DeleteObject(pc.updateRgn);
    return dc.events();
  }

  // The tops of the clip boxes of band instances `height` + 1 pixels high
  // (an instance is clipped from the pixel line above it).
  static std::vector<int> instanceTops(const std::vector<PaintEvent>& events, int height) {
    std::vector<int> tops;
    for (const PaintEvent& event : events) {
      if (event.kind == PaintEvent::Clip && event.box.bottom - event.box.top == height + 1) tops.push_back(event.box.top);
    }
    return tops;
  }

  static std::vector<COLORREF> fillColours(const std::vector<PaintEvent>& events) {
    std::vector<COLORREF> colours;
    for (const PaintEvent& event : events) {
      if (event.kind == PaintEvent::Fill) colours.push_back(event.colour);
    }
    return colours;
  }
};

TEST_F(PaintPipelineTest, TenRowsThreeUpPaintFourInstancesAndTheSummaryAfterTheLast) {
  ReportObject* report = withRows(std::string("header(height=10)\r\ndetail(height=20)\r\nfooter(height=10)\r\n") +
                                      kSummaryWithText,
                                  {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
  ASSERT_NE(report, nullptr);
  report->rowsPerDetail = 3;
  shown(report);
  ASSERT_EQ(report->table->lastRowOnPage, 9);
  const std::vector<PaintEvent> events = painted(report);
  // The detail area starts at 11; instances for rows 0, 3, 6 and 9, then
  // the summary below row 9's line.
  EXPECT_EQ(instanceTops(events, 20), (std::vector<int>{10, 30, 50, 70, 90}));
  // No selection or band fill for rows side by side; the summary colour.
  EXPECT_EQ(fillColours(events), (std::vector<COLORREF>{250}));
}

TEST_F(PaintPipelineTest, TheSummaryFollowsTheLastRowOnlyWhenItIsShown) {
  ReportObject* report = withRows(std::string("detail(height=20)\r\n") + kSummaryWithText, {0, 1, 2});
  ASSERT_NE(report, nullptr);
  shown(report);
  EXPECT_EQ(instanceTops(painted(report), 20), (std::vector<int>{0, 20, 40, 60}));  // rows 0 to 2, the summary
  report->table->lastRowOnPage = 1;
  EXPECT_EQ(instanceTops(painted(report), 20), (std::vector<int>{0, 20}));
}

TEST_F(PaintPipelineTest, PageBandsShowTheFirstAndLastRowAndTheSelectionFillsOnTheScreenOnly) {
  ReportObject* report = withRows(
      "header(height=10 color=\"0~t100 + getrow()\")\r\ndetail(height=20 color=\"0~tgetrow()\")\r\n"
      "footer(height=10 color=\"0~t200 + getrow()\")",
      {5, 6, 7});
  ASSERT_NE(report, nullptr);
  shown(report);
  view(report, 1)->viewFlags |= VIEWFLAG_SELECTED;
  EXPECT_EQ(fillColours(painted(report)),
            (std::vector<COLORREF>{101, 1, GetSysColor(COLOR_HIGHLIGHT), 3, 203}));
  for (uint32_t paper : {STATE_PRINTING, STATE_PRINT_PREVIEW}) {
    report->stateFlags |= paper;
    EXPECT_TRUE(fillColours(painted(report)).empty()) << paper;
    report->stateFlags &= ~paper;
  }
}

TEST_F(PaintPipelineTest, GroupHeadersOuterFirstAndTrailersInnerFirstAroundTheirRow) {
  ReportObject* report = withRows("detail(height=20 color=\"0~tgetrow()\")", {1, 1, 2},
                                  "group(level=1 by=(1) header.height=10 trailer.height=10 header.color=\"0~t110\" "
                                  "trailer.color=\"0~t120\")\r\n"
                                  "group(level=2 by=(1) header.height=10 trailer.height=10 header.color=\"0~t210\" "
                                  "trailer.color=\"0~t220\")");
  ASSERT_NE(report, nullptr);
  shown(report);
  EXPECT_EQ(fillColours(painted(report)),
            (std::vector<COLORREF>{110, 210, 1, 2, 220, 120, 110, 210, 3, 220, 120}));
}

TEST_F(PaintPipelineTest, InstancesClipFromThePixelLineAboveAndTheRightPaneStartsAtTheSplitBar) {
  ReportObject* report = withRows("detail(height=20)", {1, 2});
  ASSERT_NE(report, nullptr);
  shown(report);
  // The detail area starts below the empty header level, at 1; each row's
  // clip takes the line above the row.
  ASSERT_EQ(report->detail->topY, 1);
  EXPECT_EQ(instanceTops(painted(report), 20), (std::vector<int>{0, 20}));

  report->splitX = 100;
  const int splitBar = GetSystemMetrics(SM_CXFRAME) * 5 / 4 + 100 - 1;
  std::vector<int> lefts;
  for (const PaintEvent& event : painted(report, 1)) {
    if (event.kind == PaintEvent::Clip && event.box.bottom - event.box.top == 21) lefts.push_back(event.box.left);
  }
  EXPECT_EQ(lefts, (std::vector<int>{splitBar, splitBar}));
}

TEST_F(PaintPipelineTest, BelowTheLastRowThePageBandsSeeNoRow) {
  ReportObject* report = withRows("header(height=10 color=\"0~tk\")\r\ndetail(height=20)", {5, 6, 7});
  ASSERT_NE(report, nullptr);
  shown(report);
  report->scrollY = 45;  // only the lower part of the last row is in view
  gfVisibleRows(report);
  ASSERT_EQ(report->table->firstRowOnPage, 2);
  ASSERT_EQ(report->table->lastRowOnPage, 2);
  const std::vector<COLORREF> fills = fillColours(painted(report));
  ASSERT_EQ(fills.size(), 1u);
  EXPECT_EQ(fills[0], 0u);  // k of the position after the last row is null, not the last row's 7
}

TEST_F(PaintPipelineTest, TheAbortFlagStopsPaintingOnlyUntilItsJobEnds) {
  ReportObject* report = withRows("detail(height=20 color=\"0~t9\")", {1});
  ASSERT_NE(report, nullptr);
  shown(report);
  {
    PrintJobAbortScope job(report);
    report->printAbort = 1;  // the user cancels the job
    EXPECT_TRUE(painted(report).empty());
  }
  EXPECT_EQ(report->printAbort, 0);
  EXPECT_EQ(fillColours(painted(report)), (std::vector<COLORREF>{9}));
}

constexpr UINT kDestroyYourself = WM_USER + 7;
constexpr const char* kClassName = "gfPaintYieldTest";

LRESULT CALLBACK selfDestroyingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kDestroyYourself) {
    DestroyWindow(window);
    return 0;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

class PaintYieldTest : public PaintPipelineTest {
 protected:
  void SetUp() override {
    WNDCLASS windowClass{};
    windowClass.lpfnWndProc = selfDestroyingProc;
    windowClass.cbWndExtra = sizeof(LONG_PTR);
    windowClass.lpszClassName = kClassName;
    RegisterClass(&windowClass);
    MSG stale{};
    while (PeekMessage(&stale, 0, 0, 0, PM_REMOVE) != FALSE) {
    }
  }
  void TearDown() override {
    if (IsWindow(window)) DestroyWindow(window);
    UnregisterClass(kClassName, 0);
  }

  ReportObject* printingReport() {
    ReportObject* report = withRows(
        "detail(height=20)\r\ntext(name=cell band=detail x=\"0\" y=\"0\" width=\"50\" height=\"20\" text=\"t\")",
        {1, 2, 3});
    if (report == nullptr) return nullptr;
    window = CreateWindow(kClassName, "", WS_POPUP, 0, 0, kWidth, kHeight, 0, 0, 0, nullptr);
    SetWindowLong(window, 0, reinterpret_cast<LONG_PTR>(report));
    report->window = window;
    shown(report);
    report->stateFlags |= STATE_PRINTING;
    return report;
  }

  HWND window = 0;
};

TEST_F(PaintYieldTest, AControlDestroyedDuringTheYieldUnwindsToTheCatchPoint) {
  ReportObject* report = printingReport();
  ASSERT_NE(report, nullptr);
  PostMessage(window, kDestroyYourself, 0, 0);
  CATCHBUF catchBuffer;
  report->catchBuffer = &catchBuffer;
  PaintOrderRecorder dc;
  PaintContext pc = gfPaintNewContext(dc.dc());
  const int code = catchPoint(catchBuffer, [&] { gfPaintReport(report, &pc); });
  EXPECT_EQ(code, GF_UNWIND_PAINT_CONTROL_GONE);
  EXPECT_FALSE(IsWindow(window));
  gfWinFreeBandRegions(report);
}

TEST_F(PaintYieldTest, AQuitSeenDuringTheYieldStopsThePassAndIsPostedAgain) {
  ReportObject* report = printingReport();
  ASSERT_NE(report, nullptr);
  report->evalRow = 2;
  CATCHBUF catchBuffer;
  report->catchBuffer = &catchBuffer;
  PostQuitMessage(0);
  EXPECT_EQ(gfPaintYield(report), 1);
  EXPECT_EQ(report->evalRow, 2);
  EXPECT_EQ(report->catchBuffer, &catchBuffer);
  MSG again{};
  ASSERT_NE(PeekMessage(&again, 0, 0, 0, PM_REMOVE), FALSE);
  EXPECT_EQ(again.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(gfPaintYield(report), 0);
  report->printAbort = 1;
  EXPECT_EQ(gfPaintYield(report), 1);
}

}  // namespace
