// Dragging objects on a live control: each edge and corner mode, a move, an
// expression position that becomes a constant, frames refused at no size, a
// click without movement, an abandoned drag, a line's end points, the
// inverted frame that a second drawing removes, and the units written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/drag/object_drag.h"
#include "control/helpers/mouse_cursor.h"
#include "control/window/tests/control_window_fixture.h"
#include "model/records/band_record.h"
#include "model/records/object_record.h"
#include "platform/gdi/gdi.h"
#include "platform/user/paint/paint.h"
#include "platform/user/paint/system_metrics.h"
#include "render/units.h"

namespace {

// The client pixels of `window` in `rect`, row by row.
std::vector<COLORREF> pixels(HWND window, const RECT& rect) {
  std::vector<COLORREF> out;
  HDC dc = GetDC(window);
  for (int y = rect.top; y < rect.bottom; ++y) {
    for (int x = rect.left; x < rect.right; ++x) out.push_back(GetPixel(dc, x, y));
  }
  ReleaseDC(window, dc);
  return out;
}

class ObjectDragTest : public ControlWindowTest {
 protected:
  // A 100 x 40 box at (50, 20) in a 100-pixel header, in `units`.
  HWND boxControl(const std::string& x = "50", int units = 1) {
    report_ = compiled("gridform(units=" + std::to_string(units) +
                       ")\n"
                       "header(height=" + std::to_string(units == 1 ? 100 : 400) +
                       ")\nsummary(height=0)\nfooter(height=0)\ndetail(height=20)\n"
                       "table(column=(type=long name=id dbname=\"t.id\"))\n"
                       "rectangle(name=box band=header x=\"" + x + "\" y=\"" + (units == 1 ? "20" : "80") +
                       "\" width=\"" + (units == 1 ? "100" : "457") + "\" height=\"" + (units == 1 ? "40" : "160") +
                       "\" resizeable=1 moveable=1)\n"
                       "line(name=rule band=header x1=\"120\" y1=\"90\" x2=\"20\" y2=\"70\")\n"
                       "data(1, 2)\n");
    if (report_ == nullptr) return 0;
    HWND window = control(report_);
    UpdateWindow(window);
    return window;
  }

  // A press at `from` where the cursor code arms the drag, a move to `to`
  // and the release.
  void drag(POINT from, POINT to) {
    gfCtlSetMouseCursor(report_, from);
    gfObjDragBegin(report_, from, 0);
    gfObjDragTrack(report_, to.x, to.y);
    gfObjDragEnd(report_);
  }

  ReportObject* report_ = nullptr;
};

TEST_F(ObjectDragTest, EachModeMovesItsEdgesByThePointerDistance) {
  struct Case {
    const char* what;
    POINT from;
    POINT to;
    int16_t mode;
    const char* place;  // x, y, width, height after the drag
  };
  const Case cases[] = {
      {"right edge", {148, 40}, {168, 40}, RESIZE_RIGHT, "50\n20\n120\n40"},
      {"left edge", {52, 40}, {62, 45}, RESIZE_LEFT, "60\n20\n90\n40"},
      {"top edge", {100, 21}, {90, 31}, RESIZE_TOP, "50\n30\n100\n30"},
      {"bottom edge", {100, 58}, {100, 68}, RESIZE_BOTTOM, "50\n20\n100\n50"},
      {"top-left corner", {51, 21}, {41, 11}, RESIZE_TOP_LEFT, "40\n10\n110\n50"},
      {"top-right corner", {148, 21}, {158, 11}, RESIZE_TOP_RIGHT, "50\n10\n110\n50"},
      {"bottom-left corner", {51, 58}, {41, 68}, RESIZE_BOTTOM_LEFT, "40\n20\n110\n50"},
      {"bottom-right corner", {148, 58}, {158, 68}, RESIZE_BOTTOM_RIGHT, "50\n20\n110\n50"},
      {"move", {100, 40}, {110, 50}, RESIZE_MOVE, "60\n30\n100\n40"},
  };
  for (const Case& c : cases) {
    HWND window = boxControl();
    ASSERT_NE(window, 0);
    gfCtlSetMouseCursor(report_, c.from);
    ASSERT_EQ(report_->resizeMode, c.mode) << c.what;
    drag(c.from, c.to);
    EXPECT_EQ(describe(window, "box.x box.y box.width box.height"), c.place) << c.what;
    EXPECT_NE(report_->stateFlags & STATE_SYNTAX_MODIFIED, 0u) << c.what;
    EXPECT_EQ(report_->dragTrack, nullptr);
    EXPECT_EQ(report_->resizeMode, RESIZE_NONE);
    EXPECT_EQ(report_->hotObject, nullptr);
    DestroyWindow(window);
  }
}

TEST_F(ObjectDragTest, ReportUnitsTakeTheUnitValueOfThePixelsDragged) {
  HWND window = boxControl("229", 0);
  ASSERT_NE(window, 0);
  const int32_t left = gfUnitsToPixelsX(report_, 229);
  const int32_t width = gfUnitsToPixelsX(report_, 457);
  const int32_t top = gfUnitsToPixelsY(report_, 80);
  const POINT edge{left + width - 2, top + 20};
  gfCtlSetMouseCursor(report_, edge);
  ASSERT_EQ(report_->resizeMode, RESIZE_RIGHT);
  drag(edge, POINT{edge.x + 20, edge.y});
  EXPECT_EQ(describe(window, "box.x box.width"), "229\n" + std::to_string(457 + gfUnitsFromPixelsX(report_, 20)))
      << "x stays exactly";
}

TEST_F(ObjectDragTest, AnExpressionPositionBecomesAConstant) {
  HWND window = boxControl("50~t25 + 25");
  ASSERT_NE(window, 0);
  ASSERT_NE(describe(window, "box.x"), "50");
  drag(POINT{100, 40}, POINT{105, 40});
  EXPECT_EQ(describe(window, "box.x box.y"), "55\n20");
}

TEST_F(ObjectDragTest, AFrameOfNoSizeIsRefusedAndTheLastAcceptedOneApplies) {
  HWND window = boxControl();
  ASSERT_NE(window, 0);
  const POINT edge{148, 40};
  gfCtlSetMouseCursor(report_, edge);
  gfObjDragBegin(report_, edge, 0);
  gfObjDragTrack(report_, 88, 40);   // width 40: taken
  gfObjDragTrack(report_, 48, 40);   // width 0: refused
  gfObjDragTrack(report_, 20, 40);   // right of the left edge: refused
  gfObjDragEnd(report_);
  EXPECT_EQ(describe(window, "box.x box.width"), "50\n40");
}

TEST_F(ObjectDragTest, AClickWithoutMovementChangesNothing) {
  HWND window = boxControl();
  ASSERT_NE(window, 0);
  report_->stateFlags &= ~STATE_SYNTAX_MODIFIED;
  drag(POINT{148, 40}, POINT{148, 40});
  EXPECT_EQ(describe(window, "box.x box.y box.width box.height"), "50\n20\n100\n40");
  EXPECT_EQ(report_->stateFlags & STATE_SYNTAX_MODIFIED, 0u);
}

TEST_F(ObjectDragTest, AnAbandonedDragLeavesNothingForTheNextPress) {
  HWND window = boxControl();
  ASSERT_NE(window, 0);
  report_->stateFlags &= ~STATE_SYNTAX_MODIFIED;
  const POINT edge{148, 40};
  gfCtlSetMouseCursor(report_, edge);
  gfObjDragBegin(report_, edge, 0);
  gfObjDragTrack(report_, 190, 40);
  report_->resizeMode = RESIZE_NONE;  // the button came up outside: the handler drops the drag
  EXPECT_EQ(describe(window, "box.width"), "100");
  drag(POINT{100, 40}, POINT{100, 40});  // a later click on the box
  EXPECT_EQ(describe(window, "box.x box.y box.width box.height"), "50\n20\n100\n40");
  EXPECT_EQ(report_->stateFlags & STATE_SYNTAX_MODIFIED, 0u);
}

TEST_F(ObjectDragTest, ALinesEndsFollowTheEdgesOnTheirSide) {
  struct Case {
    int16_t mode;
    POINT to;          // from (70, 80)
    const char* ends;  // x1, y1, x2, y2 of the line from (120, 90) to (20, 70)
  };
  const Case cases[] = {
      {RESIZE_MOVE, {75, 70}, "125\n80\n25\n60"},
      {RESIZE_RIGHT, {90, 80}, "140\n90\n20\n70"},      // x1 is the right end
      {RESIZE_TOP_LEFT, {60, 75}, "120\n90\n10\n65"},  // x2 and y2 are the left and top ends
  };
  for (const Case& c : cases) {
    HWND window = boxControl();
    ASSERT_NE(window, 0);
    ObjectRecord* rule = report_->header->lastObject;
    ASSERT_EQ(rule->kind, KIND_LINE);
    report_->hotObject = rule;
    report_->resizeMode = c.mode;
    gfObjDragBegin(report_, POINT{70, 80}, 0);
    gfObjDragTrack(report_, c.to.x, c.to.y);
    gfObjDragEnd(report_);
    EXPECT_EQ(describe(window, "rule.x1 rule.y1 rule.x2 rule.y2"), c.ends) << c.mode;
    DestroyWindow(window);
  }
}

TEST_F(ObjectDragTest, TheFrameIsInvertedSoThatDrawingItAgainRestoresThePixels) {
  HWND window = boxControl();
  ASSERT_NE(window, 0);
  const RECT client{0, 0, 300, 100};
  const std::vector<COLORREF> before = pixels(window, client);
  HDC dc = GetDC(window);
  SetROP2(dc, R2_NOTXORPEN);
  gfObjDragDrawFrame(report_, dc, 50, 20, 150, 60);
  ReleaseDC(window, dc);
  EXPECT_NE(pixels(window, client), before) << "a frame is drawn";
  dc = GetDC(window);
  SetROP2(dc, R2_NOTXORPEN);
  gfObjDragDrawFrame(report_, dc, 50, 20, 150, 60);
  ReleaseDC(window, dc);
  EXPECT_EQ(pixels(window, client), before);

  // While tracking, each new frame first takes the last one away: a strip
  // that only the bottom of the first frame crossed is as it was.
  const int frameBottom = 50 + GetSystemMetrics(SM_CYFRAME);
  const RECT strip{60, frameBottom - 6, 140, frameBottom};
  const std::vector<COLORREF> stripBefore = pixels(window, strip);
  const POINT middle{100, 40};
  gfCtlSetMouseCursor(report_, middle);
  gfObjDragBegin(report_, middle, 0);
  gfObjDragTrack(report_, 100, 30);  // the frame 10 pixels up
  EXPECT_NE(pixels(window, strip), stripBefore);
  gfObjDragTrack(report_, 100, 40);  // and back over the box
  EXPECT_EQ(pixels(window, strip), stripBefore);
  gfObjDragEnd(report_);
}

}  // namespace
