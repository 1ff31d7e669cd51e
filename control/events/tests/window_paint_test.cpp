// Painting the control window: the report reaches the window in one copy of
// the client area (also with a split), is painted straight onto the window
// with the same result when no memory bitmap can be made, an empty client
// area only gets the background, print preview shows its pages side by
// side, and the sample report painted in a control is written as a PNG
// picture for a person to look at.
#include "control/events/window_paint.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "control/events/tests/handler_window_fixture.h"
#include "control/view/row_geometry.h"
#include "examples/support/report_rows.h"
#include "model/records/table_record.h"
#include "model/util/color_values.h"
#include "platform/fault_points.h"
#include "platform/gdi/blit_spy.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/surface.h"
#include "platform/user/messages/messages.h"
#include "platform/user/paint/paint.h"
#include "platform/user/paint/system_metrics.h"
#include "platform/user/paint/window_picture.h"
#include "platform/user/windows/window.h"
#include "render/page_layout/page_layout.h"

namespace {

// Header 20 pixels, five detail rows of 10 from y 21, footer at the bottom;
// each band and the control background in a colour of its own.
constexpr char kColouredBands[] =
    "gridform(units=1 color=255)\r\n"
    "header(height=20 color=\"65280\")\r\n"
    "detail(height=10 color=\"16711680\")\r\n"
    "footer(height=10 color=\"65535\")\r\n"
    "table(column=(type=long name=k dbname=\"t.k\") retrieve=\"select k from t\")\r\n"
    "data(1, 2, 3, 4, 5)\r\n";

constexpr int kWidth = 200;
constexpr int kHeight = 100;

class WindowPaintTest : public HandlerWindowTest {
 protected:
  ~WindowPaintTest() override {
    setBlitSpy({});
    faultReset();
  }

  // Repaints the whole window and returns the BitBlt calls that reached a
  // window DC meanwhile.
  static std::vector<BlitEvent> repaint(HWND window) {
    std::vector<BlitEvent> toWindow;
    setBlitSpy([&](const BlitEvent& event) {
      if (event.toWindow) toWindow.push_back(event);
    });
    InvalidateRect(window, nullptr, TRUE);
    UpdateWindow(window);
    setBlitSpy({});
    return toWindow;
  }

  static COLORREF pixel(HWND window, int x, int y) {
    HDC dc = GetDC(window);
    const COLORREF colour = GetPixel(dc, x, y);
    ReleaseDC(window, dc);
    return colour;
  }
};

TEST_F(WindowPaintTest, TheReportReachesTheWindowInOneCopyOfTheClientArea) {
  for (int16_t split : {0, 80}) {
    SCOPED_TRACE(split);
    ReportObject* report = compiled(kColouredBands);
    HWND window = show(report, kWidth, kHeight);
    report->splitX = split;
    const std::vector<BlitEvent> copies = repaint(window);
    RECT client{};
    GetClientRect(window, &client);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0].rop, SRCCOPY);
    EXPECT_EQ(copies[0].rect.left, 0);
    EXPECT_EQ(copies[0].rect.top, 0);
    EXPECT_EQ(copies[0].rect.right, client.right);
    EXPECT_EQ(copies[0].rect.bottom, client.bottom);
    EXPECT_EQ(pixel(window, 5, 5), gfModelColorToRGB(65280)) << "header";
    EXPECT_EQ(pixel(window, client.right - 5, 25), gfModelColorToRGB(16711680)) << "first row, right of any split";
    DestroyWindow(window);
  }
}

TEST_F(WindowPaintTest, WithoutAMemoryBitmapTheWindowIsPaintedDirectlyAlike) {
  struct Case {
    bool bitmapFails;
    std::size_t copies;
  };
  std::vector<std::vector<COLORREF>> shown;
  for (const Case& c : {Case{false, 1}, Case{true, 0}}) {
    SCOPED_TRACE(c.bitmapFails);
    ReportObject* report = compiled(kColouredBands);
    HWND window = show(report, kWidth, kHeight);
    if (c.bitmapFails) faultArm(FaultPoint::CompatibleBitmap, 1, -1);
    EXPECT_EQ(repaint(window).size(), c.copies);
    faultReset();
    std::vector<COLORREF> column;
    for (int y = 0; y < kHeight; ++y) column.push_back(pixel(window, 5, y));
    shown.push_back(column);
    DestroyWindow(window);
  }
  EXPECT_EQ(shown[0], shown[1]);
  EXPECT_EQ(shown[0][25], gfModelColorToRGB(16711680)) << "a row";
  EXPECT_EQ(shown[0][95], gfModelColorToRGB(65535)) << "the footer";
}

TEST_F(WindowPaintTest, AnEmptyClientAreaOnlyGetsTheBackground) {
  // A width of 0, and one whose high bit is set (negative), both leave no
  // client area.
  for (WORD width : {WORD{0}, WORD{0x8005}}) {
    SCOPED_TRACE(width);
    ReportObject* report = compiled(kColouredBands);
    HWND window = show(report, kWidth, kHeight);
    SendMessage(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(width, kHeight));
    EXPECT_EQ(report->clientWidth, 0);
    EXPECT_TRUE(repaint(window).empty());
    EXPECT_EQ(pixel(window, 5, 5), gfModelColorToRGB(255)) << "no header, only the background";
    EXPECT_EQ(pixel(window, 5, 25), gfModelColorToRGB(255)) << "no rows";
    DestroyWindow(window);
  }
}

// A text in an 8,000-point font (10,667 pixels at 96 dots per inch) paints
// the part of its glyph that falls in the window: the top of the left
// stroke of "W" across the header, its cap line half-way down.
TEST_F(WindowPaintTest, TextInAHugeFontPaintsItsPartInTheWindow) {
  ReportObject* report = compiled(
      "gridform(units=1 color=16777215)\r\n"
      "header(height=40 color=\"16777215\")\r\n"
      "detail(height=10)\r\n"
      "table(column=(type=long name=k dbname=\"t.k\") retrieve=\"select k from t\")\r\n"
      "text(band=header x=\"-100\" y=\"-2294\" width=\"30000\" height=\"11000\" text=\"W\" font.face=\"Arial\" "
      "font.height=\"-8000\" color=\"0\" background.mode=\"1\")\r\n");
  ASSERT_NE(report, nullptr);
  HWND window = show(report, kWidth, kHeight);
  repaint(window);
  int inked = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < kWidth; ++x) inked += pixel(window, x, y) == RGB(0, 0, 0) ? 1 : 0;
  EXPECT_GT(inked, kWidth * 40 / 4);
  EXPECT_LT(inked, kWidth * 40 * 3 / 4);
  DestroyWindow(window);
}

TEST_F(WindowPaintTest, PreviewShowsSeveralPagesSideBySideUpToTheLastRow) {
  // Seven rows of 10 pixels, three to a 30-pixel page 100 pixels wide: each
  // row shows its key and a box. On a printer of twice the screen's
  // resolution the pages are laid out in its pixels and shown alike.
  for (int16_t factor : {1, 2}) {
    SCOPED_TRACE(factor);
    ReportObject* report = compiled(
        "gridform(units=1)\r\n"
        "detail(height=10)\r\n"
        "table(column=(type=long name=k dbname=\"t.k\") retrieve=\"select k from t\")\r\n"
        "column(name=k band=detail id=1 x=\"0\" y=\"0\" width=\"40\" height=\"10\" background.mode=\"1\")\r\n"
        "rectangle(name=box band=detail x=\"50\" y=\"1\" width=\"40\" height=\"8\" pen.style=\"5\" brush.hatch=\"6\""
        " brush.color=\"16711680\")\r\n"
        "data(1, 2, 3, 4, 5, 6, 7)\r\n");
    HWND window = show(report, 420, 60);
    report->stateFlags |= STATE_PRINT_PREVIEW;
    report->printerDpiY = static_cast<int16_t>(report->screenDpiY * factor);
    report->pageWidthPx = 100;
    report->pageHeightPx = 30;
    report->layout.printableHeight = static_cast<int16_t>(30 * factor);
    report->previewPagesPerScreen = 4;
    gfLayoutRecalc(report, 0);
    ASSERT_EQ(report->layout.pageTableLast, 2);
    gfVisibleRows(report);
    const int32_t scrollX = report->scrollX;
    const int32_t scrollY = report->scrollY;
    const int32_t lastShown = report->table->lastRowOnPage;

    EXPECT_EQ(repaint(window).size(), 1u);
    const COLORREF box = gfModelColorToRGB(16711680);
    const COLORREF none = GetSysColor(COLOR_BTNFACE);
    struct Slot {
      int left;
      COLORREF firstRow, secondRow;
    };
    for (const Slot& slot : {Slot{0, box, box}, Slot{100, box, box}, Slot{200, box, none}, Slot{300, none, none}}) {
      SCOPED_TRACE(slot.left);
      EXPECT_EQ(pixel(window, slot.left + 70, 5), slot.firstRow);
      EXPECT_EQ(pixel(window, slot.left + 70, 15), slot.secondRow);
    }
    std::vector<COLORREF> firstKeys, secondKeys;
    for (int y = 0; y < 30; ++y) {
      for (int x = 0; x < 40; ++x) {
        firstKeys.push_back(pixel(window, x, y));
        secondKeys.push_back(pixel(window, 100 + x, y));
      }
    }
    EXPECT_NE(firstKeys, secondKeys) << "the second page shows other rows than the first";
    EXPECT_EQ(report->scrollX, scrollX);
    EXPECT_EQ(report->scrollY, scrollY);
    EXPECT_EQ(report->table->lastRowOnPage, lastShown) << "the shown page's state is put back";
    DestroyWindow(window);
  }
}

TEST_F(WindowPaintTest, TheSampleReportPaintedInAControlIsWrittenAsAPicture) {
  const std::string path = std::string(GF_TESTDATA) + "/reports/sample.grf";
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in) << path;
  allowReportFolders(path.c_str());
  ReportObject* report = compiledSource(std::string(std::istreambuf_iterator<char>(in), {}));
  ASSERT_NE(report, nullptr);
  HWND window = show(report, 640, 400);
  EXPECT_EQ(repaint(window).size(), 1u);
  const std::string picture = (std::filesystem::current_path() / "control_sample.png").string();
  ASSERT_TRUE(writeWindowPng(window, picture.c_str()));
  RecordProperty("picture", picture);
  const std::shared_ptr<Surface> shown = readSurfacePng(picture);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->row(50)[10], RGB(31, 78, 153)) << "the title banner";
  EXPECT_EQ(shown->row(208)[100], RGB(240, 150, 30)) << "the line under the customer's name";
  EXPECT_EQ(shown->row(285)[500], gfModelColorToRGB(13499135)) << "the row of an amount over 100, to its right end";
  EXPECT_EQ(shown->row(350)[500], RGB(255, 255, 255)) << "the background below the rows";
}

}  // namespace
