// Scroll bars over 0..10000 and the vertical modes: the bar arithmetic,
// which mode a report scrolls in, line, page, thumb and end moves per mode,
// thumb tracking without live scrolling, horizontal moves that stop at the
// maximum, the notifications a move sends (and a move of 0 does not), a
// nested child without bars, and the scroll properties through Modify.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/view/row_geometry.h"
#include "control/view/scroll_bars.h"
#include "control/view/scroll_content.h"
#include "control/view/scroll_position.h"
#include "control/view/tests/view_fixture.h"
#include "control/view/view_styles.h"
#include "control/window/control_style.h"
#include "data/row_records.h"
#include "model/records/table_record.h"
#include "platform/user/messages/messages.h"
#include "platform/user/windows/window.h"
#include "props/describe.h"
#include "props/modify/modify.h"
#include "props/modify_result.h"

namespace {

// The code travels alone in wParam and the thumb position in the low word of lParam, so a thumb
// must fit in 16 bits.
void vscroll(HWND window, int code, int thumb = 0) { SendMessage(window, WM_VSCROLL, code, MAKELONG(thumb, 0)); }
void hscroll(HWND window, int code, int thumb = 0) { SendMessage(window, WM_HSCROLL, code, MAKELONG(thumb, 0)); }

// The answer is copied into a string before it is given back to be freed, so the result stays
// valid for the caller.
std::string describe(HWND window, const char* request) {
  char* answer = gfDescribe(window, request);
  std::string text = answer != nullptr ? answer : "(null)";
  gfModFreeResult(window, answer);
  return text;
}

TEST(ScrollArithmetic, BarPositionsDeriveFromPixelsAndThumbsMapBack) {
  struct Bar {
    int32_t position, maximum;
    int bar;
  };
  // Division truncates, so 1 of 3 gives 3333. A maximum of 0 gives 0 instead of dividing by it,
  // and positions outside the range stop at its ends.
  for (const Bar& c : {Bar{0, 0, 0}, Bar{50, 0, 0}, Bar{100, 100, 10000}, Bar{33, 100, 3300}, Bar{1, 3, 3333},
                       Bar{150, 100, 10000}, Bar{-5, 100, 0}}) {
    EXPECT_EQ(gfScrollBarPosition(c.position, c.maximum), c.bar) << c.position << " of " << c.maximum;
  }
  struct Thumb {
    int32_t maximum;
    int thumb;
    bool preview;
    int32_t target;
  };
  // 3 * 3333 / 10000 is 0.9999: truncated this is 0, in preview it rounds up to 1. For the same
  // reason thumb 1 of 500, only 0.05, already gives pixel 1 in preview.
  for (const Thumb& c : {Thumb{1234, 10000, false, 1234}, Thumb{1234, 0, false, 0}, Thumb{0, 10000, false, 0},
                         Thumb{3, 3333, false, 0}, Thumb{3, 3333, true, 1}, Thumb{500, 5000, true, 250},
                         Thumb{500, 10000, true, 500}, Thumb{500, 1, true, 1}}) {
    EXPECT_EQ(gfScrollThumbTarget(c.maximum, c.thumb, c.preview), c.target)
        << c.thumb << " of " << c.maximum << (c.preview ? " in preview" : "");
  }
}

// Ten 20-pixel rows in a detail area three rows high.
class Vertical : public ViewTest {
 protected:
  HWND shown(ReportObject* r, uint32_t style = WS_VSCROLL) {
    // A height of 81 is the 20-pixel header, its 1-pixel gap and 60 pixels for three rows.
    HWND window = show(r, 400, 81, style);
    gfUpdateScrollBars(r);
    return window;
  }
};

TEST_F(Vertical, TheModeFollowsTheRowsAndTheDetailArea) {
  ReportObject* pixel = rowsReport(10);
  shown(pixel);
  EXPECT_EQ(gfScrollVerticalMode(pixel), VerticalMode::Pixel);
  EXPECT_EQ(pixel->vLineStep, 20);
  // Ten rows are 200 pixels high, less the 60 of the detail area.
  EXPECT_EQ(pixel->scrollMaxY, 140) << "the last three rows fill the detail area";

  ReportObject* nUp = rowsReport(10);
  // Set before the window is shown, so that the layout and the scroll bars already see three rows
  // across.
  nUp->rowsAcross = 3;
  shown(nUp);
  EXPECT_EQ(gfScrollVerticalMode(nUp), VerticalMode::RowSnapping);

  ReportObject* grouped = rowsReport(10, "group(level=1 by=(1) header.height=10)\r\n");
  grouped->rowsAcross = 3;
  shown(grouped);
  EXPECT_EQ(gfScrollVerticalMode(grouped), VerticalMode::Pixel) << "groups scroll by pixels";
  EXPECT_EQ(grouped->vLineStep, gfDetailAreaHeight(grouped)) << "with groups a line is a detail area";

  ReportObject* tall = rowsReport(4);
  shown(tall);
  // A 100-pixel row in the 60-pixel area leaves 40 pixels to scroll inside it, the maximum
  // expected below. The bars must be updated after each change of a row, as the maximum and line
  // step are stored.
  setRow(tall, 1, 20, 100);
  gfUpdateScrollBars(tall);
  EXPECT_EQ(gfScrollVerticalMode(tall), VerticalMode::TallRow);
  EXPECT_EQ(tall->vLineStep, 12);
  EXPECT_EQ(tall->scrollMaxY, 40);
  setRow(tall, 1, 20, 20);
  gfUpdateScrollBars(tall);
  EXPECT_EQ(gfScrollVerticalMode(tall), VerticalMode::Pixel) << "the mode ends with the tall row";

  pixel->stateFlags |= STATE_PRINT_PREVIEW;
  EXPECT_EQ(gfScrollVerticalMode(pixel), VerticalMode::Preview);
}

TEST_F(Vertical, LineAndPageMovesPerMode) {
  struct Step {
    int code;
    int thumb;
    int32_t position;  // after the move
  };
  ReportObject* pixel = rowsReport(10);
  HWND window = shown(pixel);
  // The numbers are the Windows scroll codes: 0 and 1 a line up and down, 2 and 3 a page up and
  // down, 4 a released thumb, 6 top, 7 bottom. Thumb 5000 of 140 is pixel 70 and lands on the row
  // top 60; thumb 6000 is 84 and lands on 80.
  for (const Step& s : {Step{1, 0, 20}, Step{3, 0, 80}, Step{0, 0, 60}, Step{2, 0, 0}, Step{2, 0, 0}, Step{7, 0, 140},
                        Step{3, 0, 140}, Step{6, 0, 0}, Step{4, 5000, 60}, Step{4, 6000, 80}}) {
    vscroll(window, s.code, s.thumb);
    EXPECT_EQ(pixel->scrollY, s.position) << "pixel mode, code " << s.code;
  }
  // 80 * 10000 / 140, truncated.
  EXPECT_EQ(GetScrollPos(window, SB_VERT), 5714);
  EXPECT_EQ(pixel->table->firstRowOnPage, 4);

  ReportObject* snapping = rowsReport(18);
  snapping->rowsAcross = 3;
  window = shown(snapping);
  // Six lines of three rows, 120 pixels in all, which leaves a maximum of 60.
  for (int row = 0; row < 18; ++row) setRow(snapping, row, row / 3 * 20, 20);
  gfUpdateScrollBars(snapping);
  // Page down starts from the last visible row, so the visible rows must be worked out from the
  // new tops before the moves.
  gfVisibleRows(snapping);
  ASSERT_EQ(snapping->scrollMaxY, 60);
  // The first page down shows what snapping does: rows 0 to 8 are visible, so row 9 with its top
  // at 60 comes next. Thumb 4000 is pixel 24 and snaps back to 20.
  for (const Step& s : {Step{1, 0, 20}, Step{0, 0, 0}, Step{3, 0, 60}, Step{1, 0, 60}, Step{2, 0, 0},
                        Step{1, 0, 20}, Step{4, 4000, 20}, Step{4, 10000, 60}}) {
    vscroll(window, s.code, s.thumb);
    EXPECT_EQ(snapping->scrollY, s.position) << "row-snapping mode, code " << s.code;
  }

  ReportObject* tall = rowsReport(4);
  window = shown(tall);
  setRow(tall, 1, 20, 100);
  gfUpdateScrollBars(tall);
  // Moves go by pixels inside the row: 12, then 12 + 60 held at 40, then 40 - 12 = 28. The thumb
  // is not snapped to a row top here.
  for (const Step& s : {Step{1, 0, 12}, Step{3, 0, 40}, Step{0, 0, 28}, Step{6, 0, 0}, Step{4, 10000, 40}}) {
    vscroll(window, s.code, s.thumb);
    EXPECT_EQ(tall->rowInnerOffset, s.position) << "tall-row mode, code " << s.code;
    EXPECT_EQ(tall->scrollY, 0);
  }
  // In tall-row mode the property reports the offset inside the row, as scrollY stays 0.
  EXPECT_EQ(describe(window, "gridform.verticalscrollposition"), "40");
}

TEST_F(Vertical, WithoutLiveScrollingADraggedThumbMovesOnlyOnRelease) {
  ReportObject* r = rowsReport(10);
  HWND window = shown(r);
  vscroll(window, GF_SCROLL_THUMB_TRACK, 5000);
  EXPECT_EQ(r->scrollY, 0);
  vscroll(window, GF_SCROLL_THUMB_POSITION, 5000);
  EXPECT_EQ(r->scrollY, 60);

  ReportObject* live = rowsReport(10);
  // The style alone makes the difference: the same tracking message now moves the view, again from
  // pixel 70 to the row top 60.
  window = shown(live, WS_VSCROLL | GFCS_LIVE_SCROLL);
  vscroll(window, GF_SCROLL_THUMB_TRACK, 5000);
  EXPECT_EQ(live->scrollY, 60);
  EXPECT_EQ(GetScrollPos(window, SB_VERT), 0) << "a tracked thumb keeps its own place";
}

TEST_F(Vertical, MovesNotifyTheHostAndAMoveOfNothingStaysSilent) {
  ReportObject* r = rowsReport(10);
  HWND window = shown(r);
  r->notifyVScroll = 1;
  vscroll(window, GF_SCROLL_LINE_DOWN);
  EXPECT_EQ(notifications, (std::vector<uint16_t>{GFN_VSCROLL}));
  // The first argument of the notification is the new position.
  EXPECT_EQ(lastArgs[0], 20);
  notifications.clear();
  vscroll(window, GF_SCROLL_TOP);
  // The second move to the top and the line up both start at 0 and have nowhere to go, so only the
  // first of the three is reported.
  vscroll(window, GF_SCROLL_TOP);
  vscroll(window, GF_SCROLL_LINE_UP);
  EXPECT_EQ(notifications, (std::vector<uint16_t>{GFN_VSCROLL}));
}

TEST_F(Vertical, ANestedChildNeverGetsScrollBars) {
  ReportObject* r = rowsReport(10);
  HWND window = show(r, 400, 81, WS_VSCROLL | GFCS_NESTED_INSTANCE);
  // A value the calculation would not produce, so finding it unchanged proves that the update left
  // the maximum alone.
  r->scrollMaxY = -7;
  gfUpdateScrollBars(r);
  EXPECT_EQ(r->scrollMaxY, -7);
  int minimum = -1;
  int maximum = -1;
  GetScrollRange(window, SB_VERT, &minimum, &maximum);
  EXPECT_NE(maximum, GF_SCROLL_RANGE) << "the bar keeps the range it was made with";
}

TEST_F(Vertical, ScrollPropertiesMoveTheView) {
  ReportObject* r = rowsReport(10);
  HWND window = shown(r, WS_VSCROLL | WS_HSCROLL);
  // A report wider than the 400-pixel window gives the horizontal bar something to scroll; the
  // 5000 asked for below is still far beyond its maximum.
  r->reportWidth = 1000;
  r->hLineStep = 10;
  gfUpdateScrollBars(r);
  EXPECT_EQ(gfModify(window, "gridform.verticalscrollposition=60 gridform.horizontalscrollposition=5000"), nullptr);
  EXPECT_EQ(r->scrollY, 60);
  EXPECT_EQ(r->table->firstRowOnPage, 3);
  EXPECT_EQ(r->scrollX, r->scrollMaxX) << "clamped to the maximum";
  EXPECT_EQ(describe(window, "gridform.verticalscrollposition gridform.horizontalscrollmaximum"),
            "60\n" + std::to_string(r->scrollMaxX));
  // The request is answered like a successful one although no split is made, so the test looks at
  // splitX itself.
  EXPECT_EQ(gfModify(window, "gridform.horizontalscrollsplit=100"), nullptr);
  EXPECT_EQ(r->splitX, 0) << "only a control that scrolls split takes a split";
}

TEST_F(Vertical, HorizontalMovesStayWithinTheMaximum) {
  ReportObject* narrow = rowsReport(3);
  HWND window = shown(narrow);
  // Narrower than the window, so the horizontal maximum is 0 and a line move has no effect.
  narrow->reportWidth = 300;
  narrow->hLineStep = 10;
  gfUpdateScrollBars(narrow);
  EXPECT_EQ(narrow->scrollMaxX, 0);
  hscroll(window, GF_SCROLL_LINE_DOWN);
  EXPECT_EQ(narrow->scrollX, 0);

  ReportObject* wide = rowsReport(3);
  window = shown(wide, WS_HSCROLL);
  wide->reportWidth = 1000;
  wide->hLineStep = 10;
  wide->notifyHScroll = 1;
  gfUpdateScrollBars(wide);
  // Taken from the client width the control has stored, so the expected positions do not depend on
  // the space a bar may take.
  const int32_t maximum = 1000 - wide->clientWidth;
  ASSERT_EQ(wide->scrollMaxX, maximum);
  struct Step {
    int code;
    int thumb;
    int32_t position;
  };
  // Codes 7 and 6 leave the horizontal position where it is, unlike in vertical scrolling. The
  // line move at the maximum stands still as well.
  for (const Step& s : {Step{1, 0, 10}, Step{3, 0, 10 + wide->clientWidth}, Step{7, 0, 10 + wide->clientWidth},
                        Step{4, 10000, maximum}, Step{1, 0, maximum}, Step{2, 0, maximum - wide->clientWidth},
                        Step{0, 0, maximum - wide->clientWidth - 10}, Step{6, 0, maximum - wide->clientWidth - 10}}) {
    hscroll(window, s.code, s.thumb);
    EXPECT_EQ(wide->scrollX, s.position) << "code " << s.code;
  }
  EXPECT_EQ(GetScrollPos(window, SB_HORZ), gfScrollBarPosition(wide->scrollX, maximum));
  // Eight moves are sent and three stand still: code 7, the line move at the maximum and code 6.
  EXPECT_EQ(notifications.size(), 5u) << "the moves that stood still sent nothing";
  EXPECT_EQ(lastArgs[1], 1) << "the left pane";
}

}  // namespace
