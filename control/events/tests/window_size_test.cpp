// Sizing the control: the band rectangles laid out for a client size, the
// GFN_RESIZE arguments, minimising with and without an icon, and the strip
// a growth uncovers filled with the background before any repaint.
#include "control/events/window_size.h"

#include <gtest/gtest.h>

#include "control/events/band_regions.h"
#include "control/events/tests/handler_window_fixture.h"
#include "control/notify/notify_parent.h"
#include "model/records/band_record.h"
#include "model/records/table_record.h"
#include "model/util/color_values.h"
#include "platform/gdi/gdi.h"
#include "platform/user/messages/messages.h"
#include "platform/user/paint/icon.h"
#include "platform/user/paint/paint.h"
#include "platform/user/windows/window.h"

namespace {

// Two header levels of 20 and 10 pixels, a footer of 15, detail rows of 12
// and a summary with an object 30 pixels high (three detail heights).
constexpr char kBands[] =
    "gridform(units=1 color=255)\r\n"
    "header(height=20 color=\"65280\")\r\n"
    "header[2](height=10)\r\n"
    "footer(height=15)\r\n"
    "detail(height=12 color=\"16711680\")\r\n"
    "summary(height=30)\r\n"
    "table(column=(type=long name=k dbname=\"t.k\") retrieve=\"select k from t\")\r\n"
    "text(name=total band=summary x=\"0\" y=\"0\" width=\"50\" height=\"20\" text=\"t\")\r\n"
    "data(1, 2, 3)\r\n";

struct Box {
  int16_t left, top, right, bottom;
  bool operator==(const Box&) const = default;
};

Box box(const BandRecord* band) { return {band->rect.left, band->rect.top, band->rect.right, band->rect.bottom}; }

class WindowSizeTest : public HandlerWindowTest {};

TEST_F(WindowSizeTest, BandsAreStackedForTheClientSize) {
  struct Case {
    const char* what;
    int width, height;
    int16_t pageLeft;  // left print margin in page-layout mode, -1 on the screen
    Box header1, header2, footer, detail;
  };
  const Case cases[] = {
      {"headers from the top, the footer at the bottom, whole rows between", 200, 100, -1,
       {0, 0, 200, 20}, {0, 21, 200, 31}, {0, 85, 200, 100}, {0, 32, 200, 80}},
      {"a client lower than the headers keeps the footer below them", 200, 20, -1,
       {0, 0, 200, 20}, {0, 21, 200, 31}, {0, 32, 200, 47}, {0, 32, 200, 37}},
      {"page layout starts at the left margin", 300, 100, 7,
       {7, 0, 300, 20}, {7, 21, 300, 31}, {7, 85, 300, 100}, {7, 32, 300, 80}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ReportObject* report = compiled(kBands);
    if (c.pageLeft >= 0) {
      report->stateFlags |= STATE_PRINTING;
      report->marginLeftPx = c.pageLeft;
    }
    gfLayoutForClientSize(report, static_cast<int32_t>(MAKELONG(static_cast<WORD>(c.width), static_cast<WORD>(c.height))));
    EXPECT_EQ(box(report->header), c.header1);
    EXPECT_EQ(box(report->header->next), c.header2);
    EXPECT_EQ(box(report->footer), c.footer);
    EXPECT_EQ(box(report->detail), c.detail);
    EXPECT_EQ(report->layout.detailHeightPerPage, c.detail.bottom - c.detail.top);
    EXPECT_EQ(report->table->summaryDetailHeights, 3);
    EXPECT_EQ(report->hLineStep, 10);
  }
}

TEST_F(WindowSizeTest, ResizeTellsTheHostTheSizeTypeAndTheNewClientSize) {
  ReportObject* report = compiled(kBands);
  HWND window = show(report, 300, 150);
  notifications.clear();
  SendMessage(window, WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(260, 140));
  ASSERT_EQ(notifications.size(), 1u);
  EXPECT_EQ(notifications[0].code, GFN_RESIZE);
  EXPECT_EQ(notifications[0].args[0], static_cast<intptr_t>(SIZE_MAXIMIZED));
  EXPECT_EQ(notifications[0].args[1], 260);
  EXPECT_EQ(notifications[0].args[2], 140);
  EXPECT_EQ(report->detail->rect.right, 260);
  EXPECT_EQ(report->footer->rect.bottom, 140);
}

TEST_F(WindowSizeTest, OnlyMinimisingWithAnIconShowsTheIcon) {
  struct Case {
    const char* what;
    WPARAM sizeType;
    bool icon;
    uint8_t showAsIcon;
    int16_t clientWidth;  // the layout follows the new size unless the icon shows
  };
  const Case cases[] = {
      {"minimised with an icon", SIZE_MINIMIZED, true, 1, 300},
      {"minimised without one paints at its new size", SIZE_MINIMIZED, false, 0, 36},
      {"restored with an icon", SIZE_RESTORED, true, 0, 36},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ReportObject* report = compiled(kBands);
    HWND window = show(report, 300, 150);
    report->icon = c.icon ? LoadIcon(0, IDI_APPLICATION) : 0;
    report->clientWidth = 300;
    notifications.clear();
    SendMessage(window, WM_SIZE, c.sizeType, MAKELPARAM(36, 36));
    EXPECT_EQ(report->showAsIcon, c.showAsIcon);
    EXPECT_EQ(report->clientWidth, c.clientWidth);
    ASSERT_EQ(notifications.size(), 1u) << "the host hears of every size change";
    EXPECT_EQ(notifications[0].args[1], 36);
    DestroyWindow(window);
  }
}

TEST_F(WindowSizeTest, GrowingFillsTheUncoveredStripAtOnce) {
  ReportObject* report = compiled(kBands);
  HWND window = show(report, 100, 100);
  UpdateWindow(window);
  const int oldWidth = report->clientWidth;
  MoveWindow(window, 0, 0, 160, 100, FALSE);
  ASSERT_GT(report->clientWidth, oldWidth + 20);
  HDC dc = GetDC(window);
  // The header will be painted there, but until then the strip shows the
  // control's background, from the last old pixel column on.
  EXPECT_EQ(GetPixel(dc, oldWidth - 1, 5), gfModelColorToRGB(255));
  EXPECT_EQ(GetPixel(dc, oldWidth + 20, 5), gfModelColorToRGB(255));
  EXPECT_EQ(GetPixel(dc, oldWidth - 2, 5), gfModelColorToRGB(65280)) << "what was shown stays";
  ReleaseDC(window, dc);
}

}  // namespace
