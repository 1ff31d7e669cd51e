// The current-row indicator on live controls: each kind with the picture it
// holds and its size, the offsets, the library's picture on the control's
// background and deleted when replaced (a host's bitmap never is), the
// private message, and the window repainted.
#include <gtest/gtest.h>

#include "control/api/api_codes.h"
#include "control/api/rows/row_indicator.h"
#include "control/input/tests/input_fixture.h"
#include "control/window/control_messages.h"
#include "model/util/color_values.h"
#include "platform/gdi/gdi.h"
#include "platform/user/messages/messages.h"
#include "platform/user/paint/paint.h"

namespace {

// Drives the setter directly on a report record and once through the private message, then reads
// the indicator fields back from the record. The two helpers ask GDI itself, so a test can tell a
// deleted bitmap from a live one and see which colors were drawn. Ownership is the main rule
// checked: a picture the library made dies when the next setting replaces it, while a bitmap the
// host passed in outlives every replacement and is deleted by the test.
class RowIndicatorTest : public InputTest {
 protected:
  static bool alive(HBITMAP bitmap) {
    // GetObject returns 0 for a handle that no longer names a GDI object, which is how a deletion
    // shows.
    BITMAP size{};
    return GetObject(bitmap, sizeof size, &size) != 0;
  }

  static COLORREF pixel(HBITMAP bitmap, int x, int y) {
    HDC dc = CreateCompatibleDC(0);
    HGDIOBJ old = SelectObject(dc, bitmap);
    const COLORREF color = GetPixel(dc, x, y);
    // The bitmap has to leave the context before DeleteDC, since a bitmap can be selected into
    // only one context at a time and cannot be deleted while selected.
    SelectObject(dc, old);
    DeleteDC(dc);
    return color;
  }
};

TEST_F(RowIndicatorTest, EachKindHoldsItsPictureAtItsOffset) {
  open(sixRows());
  HBITMAP host = CreateBitmap(8, 6, 1, 1, nullptr);
  struct Case {
    uint16_t kind;
    int32_t offset;
    bool picture;
    int16_t x, y, width, height;
  };
  // A host bitmap's handle is itself the kind. The offset packs x in the low word and y in the
  // high word, both signed: MAKELONG(0xFFFE, 2) gives x = -2 and y = 2. The frame row passes -1
  // and still expects zeros, so kinds without a picture do not take the offset.
  const Case cases[] = {
      {GF_INDICATOR_FOCUS_FRAME, -1, false, 0, 0, 0, 0},
      {GF_INDICATOR_LIBRARY_BITMAP, MAKELONG(3, 7), true, 3, 7, 10, 11},
      {host, MAKELONG(0xFFFE, 2), true, -2, 2, 8, 6},
      {GF_INDICATOR_NONE, 0, false, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    EXPECT_EQ(gfWinSetRowIndicator(report, c.offset, c.kind), 1);
    EXPECT_EQ(report->indicatorType, static_cast<int16_t>(c.kind));
    EXPECT_EQ(report->indicatorBitmap != 0, c.picture);
    EXPECT_EQ(report->indicatorX, c.x);
    EXPECT_EQ(report->indicatorY, c.y);
    EXPECT_EQ(report->indicatorWidth, c.width);
    EXPECT_EQ(report->indicatorHeight, c.height);
  }
  EXPECT_TRUE(alive(host)) << "the host's bitmap stays the host's";
  DeleteObject(host);
}

TEST_F(RowIndicatorTest, TheLibraryPictureStandsOnTheBackgroundAndIsDeletedWhenReplaced) {
  open(sixRows(" color=255"));
  ASSERT_EQ(gfWinSetRowIndicator(report, 0, GF_INDICATOR_LIBRARY_BITMAP), 1);
  // The handle is kept here because the record's field is overwritten by the next call.
  const HBITMAP first = report->indicatorBitmap;
  EXPECT_EQ(pixel(first, 0, 0), gfModelColorToRGB(report->color));
  EXPECT_EQ(pixel(first, 2, 5), RGB(0, 0, 0)) << "the arrow";

  ASSERT_EQ(gfWinSetRowIndicator(report, 0, GF_INDICATOR_LIBRARY_BITMAP), 1);
  EXPECT_FALSE(alive(first)) << "kind 2 after kind 2 deletes the first picture";
  const HBITMAP second = report->indicatorBitmap;
  EXPECT_TRUE(alive(second));
  HBITMAP host = CreateBitmap(4, 4, 1, 1, nullptr);
  ASSERT_EQ(gfWinSetRowIndicator(report, 0, host), 1);
  EXPECT_FALSE(alive(second));
  ASSERT_EQ(gfWinSetRowIndicator(report, 0, GF_INDICATOR_FOCUS_FRAME), 1);
  EXPECT_TRUE(alive(host));
  DeleteObject(host);
}

TEST_F(RowIndicatorTest, TheMessageSetsItAndTheWindowIsRepainted) {
  open(sixRows());
  // Emptying the update region first means that whatever GetUpdateRect reports below comes from
  // the message.
  ValidateRect(window, nullptr);
  EXPECT_EQ(SendMessage(window, GFM_SETROWINDICATOR, GF_INDICATOR_LIBRARY_BITMAP, MAKELPARAM(4, 5)), 1);
  EXPECT_EQ(report->indicatorType, GF_INDICATOR_LIBRARY_BITMAP);
  EXPECT_EQ(report->indicatorX, 4);
  EXPECT_EQ(report->indicatorY, 5);
  RECT waiting{};
  ASSERT_NE(GetUpdateRect(window, &waiting, FALSE), FALSE);
  EXPECT_EQ(waiting.right - waiting.left, 300);
  EXPECT_EQ(waiting.bottom - waiting.top, 200);
}

}  // namespace
