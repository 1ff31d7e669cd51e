// The mouse cursor: the resize zones of an object, the cursor of each resize
// mode, a drag that keeps its mode's cursor, and the pointer over a sizable
// object.
#include <gtest/gtest.h>

#include "control/helpers/control_resources.h"
#include "control/helpers/mouse_cursor.h"
#include "control/helpers/tests/helpers_fixture.h"
#include "model/records/band_record.h"
#include "platform/user/input/input.h"
#include "platform/user/paint/system_metrics.h"
#include "platform/user/windows/window.h"
#include "runtime/library_instance.h"

namespace {

constexpr HINSTANCE kLibrary = 0x4A;

class MouseCursorTest : public HelpersTest {
 protected:
  // The instance that was set before is kept for the destructor to put back, so one test's library
  // handle doesn't leak into the next. The cursors are registered under the same handle that the
  // tests pass to LoadCursor.
  MouseCursorTest() : previous_(shSetLibraryInstance(kLibrary)) { gfCtlRegisterResources(kLibrary); }
  ~MouseCursorTest() override { shSetLibraryInstance(previous_); }

 private:
  HINSTANCE previous_;
};

TEST(ResizeZone, CornersAndEdgesOfAnObject) {
  const RECT rect{100, 50, 200, 150};
  struct Case {
    POINT point;
    int16_t mode;
  };
  // With margins of 5 the left zone takes x from 100 to 104 and the right zone starts at 200 - 5 =
  // 195; the top takes y from 50 to 54. A point within both a side margin and a top or bottom
  // margin is a corner, so (104, 145) is the bottom left and not just the left.
  const Case cases[] = {
      {{100, 50}, RESIZE_TOP_LEFT},     {{104, 145}, RESIZE_BOTTOM_LEFT}, {{102, 100}, RESIZE_LEFT},
      {{199, 50}, RESIZE_TOP_RIGHT},    {{196, 149}, RESIZE_BOTTOM_RIGHT}, {{195, 100}, RESIZE_RIGHT},
      {{150, 52}, RESIZE_TOP},          {{150, 146}, RESIZE_BOTTOM},       {{150, 100}, RESIZE_NONE},
      {{105, 100}, RESIZE_NONE},  // just past the left margin
      {{150, 55}, RESIZE_NONE},   // just below the top margin
  };
  for (const Case& c : cases) {
    EXPECT_EQ(gfCtlResizeZone(rect, c.point, 5, 5), c.mode) << c.point.x << "," << c.point.y;
  }
}

TEST_F(MouseCursorTest, EachResizeModeHasItsCursor) {
  ReportObject* r = report("gridform(units=1)\r\n");
  ASSERT_NE(r, nullptr);
  HCURSOR rowResize = LoadCursor(kLibrary, MAKEINTRESOURCE(GF_CURSOR_ROW_RESIZE));
  HCURSOR columnResize = LoadCursor(kLibrary, MAKEINTRESOURCE(GF_CURSOR_COLUMN_RESIZE));
  ASSERT_NE(rowResize, 0);
  ASSERT_NE(columnResize, 0);
  ASSERT_NE(cursorImage(rowResize), nullptr);
  EXPECT_EQ(cursorImage(rowResize)->width, 16);
  // The table is indexed by the mode's number, so its order must follow the RESIZE_ values; a 0
  // stands where the mode has no cursor of its own.
  const HCURSOR expected[] = {
      0,
      LoadCursor(0, IDC_SIZENS),   LoadCursor(0, IDC_SIZENWSE), LoadCursor(0, IDC_SIZENESW),
      LoadCursor(0, IDC_SIZEWE),   LoadCursor(0, IDC_SIZEWE),   LoadCursor(0, IDC_SIZENS),
      LoadCursor(0, IDC_SIZENESW), LoadCursor(0, IDC_SIZENWSE),
      0,  // a move shows the object's pointer
      rowResize, columnResize, columnResize, rowResize, rowResize, 0,
  };
  for (int16_t mode = 0; mode <= 15; ++mode) EXPECT_EQ(gfCtlResizeCursor(r, mode), expected[mode]) << mode;
  // The loop has asked for both library cursors by now, and the report holds them in its own
  // fields.
  EXPECT_EQ(r->rowResizeCursor, rowResize);
  EXPECT_EQ(r->columnDragCursor, columnResize);
}

TEST_F(MouseCursorTest, ADragKeepsItsModesCursorWhileTheControlHasTheCapture) {
  ReportObject* r = report("gridform(units=1)\r\n");
  ASSERT_NE(r, nullptr);
  HWND window = windowFor(r);
  // The capture marks a drag in progress. While the window has it, the mode set by hand below is
  // used as it stands and the point isn't looked at for a new one.
  SetCapture(window);
  r->resizeMode = RESIZE_DETAIL_HEIGHT;
  gfCtlSetMouseCursor(r, POINT{10, 10});
  EXPECT_EQ(GetCursor(), LoadCursor(kLibrary, MAKEINTRESOURCE(GF_CURSOR_ROW_RESIZE)));
  r->resizeMode = RESIZE_BOTTOM_LEFT;
  gfCtlSetMouseCursor(r, POINT{10, 10});
  EXPECT_EQ(GetCursor(), LoadCursor(0, IDC_SIZENESW));
  // Mode 15 has no cursor in the table above, so the arrow seen here is the one the fixture gave
  // its window class.
  r->resizeMode = 15;  // no mode of ours: the class cursor
  gfCtlSetMouseCursor(r, POINT{10, 10});
  EXPECT_EQ(GetCursor(), LoadCursor(0, IDC_ARROW));
  r->resizeMode = RESIZE_MOVE;  // a move without a hot object's pointer
  gfCtlSetMouseCursor(r, POINT{10, 10});
  EXPECT_EQ(GetCursor(), LoadCursor(0, IDC_ARROW));
  ReleaseCapture();

  // Without the capture the mode is found anew: nothing is under the point.
  r->resizeMode = RESIZE_DETAIL_HEIGHT;
  gfCtlSetMouseCursor(r, POINT{10, 10});
  EXPECT_EQ(r->resizeMode, RESIZE_NONE);
  EXPECT_EQ(GetCursor(), LoadCursor(0, IDC_ARROW));
  gfCtlSetMouseCursor(r, POINT{-5, 10});  // outside the client area
  EXPECT_EQ(GetCursor(), LoadCursor(0, IDC_ARROW));
}

TEST_F(MouseCursorTest, OverASizableObjectTheZoneSetsModeAndCursor) {
  ReportObject* r = report(
      "gridform(units=1)\r\n"
      "header(height=100)\r\n"
      "detail(height=20)\r\n"
      "rectangle(name=box band=header x=\"50\" y=\"20\" width=\"100\" height=\"40\" resizeable=1 moveable=1"
      " pointer=\"Cross!\")\r\n");
  ASSERT_NE(r, nullptr);
  windowFor(r);
  // The band rectangles are set by hand in client pixels. The header covers y from 0 to 100, so
  // the box at y 20 to 60 lies within it.
  r->header->rect = Rect16{0, 0, 400, 100};
  r->detail->rect = Rect16{0, 100, 400, 300};
  const int cx = GetSystemMetrics(SM_CXSIZE);
  // The points lie one or two pixels inside the box, which spans x 50 to 150 and y 20 to 60: 51 is
  // 1 from the left edge and 148 is 2 from the right. A margin of 1 would miss some of them, hence
  // the check.
  ASSERT_GT(cx, 1);
  ObjectRecord* box = r->header->firstObject;
  struct Case {
    POINT point;
    int16_t mode;
    HCURSOR cursor;
  };
  const Case cases[] = {
      {{51, 21}, RESIZE_TOP_LEFT, LoadCursor(0, IDC_SIZENWSE)},
      {{148, 40}, RESIZE_RIGHT, LoadCursor(0, IDC_SIZEWE)},
      {{100, 58}, RESIZE_BOTTOM, LoadCursor(0, IDC_SIZENS)},
      {{100, 40}, RESIZE_MOVE, LoadCursor(0, IDC_CROSS)},  // the middle moves it, with its pointer
  };
  for (const Case& c : cases) {
    gfCtlSetMouseCursor(r, c.point);
    EXPECT_EQ(r->resizeMode, c.mode) << c.point.x << "," << c.point.y;
    // The box is the hot object in its edge zones too, not only where it would be moved.
    EXPECT_EQ(r->hotObject, box);
    EXPECT_EQ(GetCursor(), c.cursor) << c.point.x << "," << c.point.y;
  }
  // x 300 is still in the header but past the box's right edge at 150, so both the mode and the
  // hot object left by the last case must be cleared.
  gfCtlSetMouseCursor(r, POINT{300, 50});  // beside it
  EXPECT_EQ(r->resizeMode, RESIZE_NONE);
  EXPECT_EQ(r->hotObject, nullptr);
  EXPECT_EQ(GetCursor(), LoadCursor(0, IDC_ARROW));
}

}  // namespace
