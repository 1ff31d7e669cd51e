// The sample report in real control windows, written as PNG pictures into
// the build tree for a person to look at: in print preview with rulers on
// the platform printer's sheet, scrolled down a page, and split in two
// panes; and a label report's sheet in preview. A few pixels of each are
// checked. Also a margin dragged in the preview with the mouse, which ends
// in a Modify of the margin.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "control/view/split_pane.h"
#include "control/window/tests/control_window_fixture.h"
#include "examples/support/report_rows.h"
#include "model/syntax/syntax_compiler.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_handles.h"
#include "platform/gdi/printer.h"
#include "platform/gdi/surface.h"
#include "platform/kernel/settings_directory.h"
#include "platform/user/controls/controls.h"
#include "platform/user/messages/messages.h"
#include "platform/user/paint/paint.h"
#include "platform/user/paint/window_picture.h"
#include "props/modify/modify.h"
#include "props/modify_result.h"
#include "render/paint/paint_state.h"
#include "render/print/print_preview.h"
#include "render/units.h"

namespace fs = std::filesystem;

namespace {

class PreviewPictures : public ControlWindowTest {
 protected:
  PreviewPictures() {
    settings = fs::temp_directory_path() / ("preview_pictures_" + std::to_string(::getpid()));
    fs::remove_all(settings);
    fs::create_directories(settings / "out");
    setSettingsDirectory(settings.string());
    installDefaultPrinter((settings / "out").string().append("/").c_str());
  }
  ~PreviewPictures() override {
    setSettingsDirectory("");
    fs::remove_all(settings);
  }

  // The sample report with its rows in a control window of 640 x 480.
  HWND sample() {
    const std::string path = std::string(GF_TESTDATA) + "/reports/sample.grf";
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    allowReportFolders(path.c_str());
    const std::string source(std::istreambuf_iterator<char>(in), {});
    char errors[256] = {};
    ReportObject* report = gfCompile(source.c_str(), errors, nullptr);
    EXPECT_NE(report, nullptr) << errors;
    if (report == nullptr) return 0;
    loadDataRows(report);
    return control(report, WS_CHILD | WS_VISIBLE, 640, 480);
  }

  static void modify(HWND window, const char* text) {
    char* error = gfModify(window, text);
    EXPECT_EQ(error, nullptr) << text << ": " << error;
    gfModFreeResult(window, error);
  }

  // Repaints the window and writes it as `name` in the build tree.
  static std::shared_ptr<Surface> picture(HWND window, const char* name) {
    InvalidateRect(window, nullptr, TRUE);
    UpdateWindow(window);
    const std::string path = (fs::current_path() / name).string();
    EXPECT_TRUE(writeWindowPng(window, path.c_str())) << path;
    ::testing::Test::RecordProperty(name, path);
    return readSurfacePng(path);
  }

  fs::path settings;
};

TEST_F(PreviewPictures, TheSampleInPrintPreview) {
  HWND window = sample();
  ASSERT_NE(window, 0);
  modify(window, "gridform.print.preview=yes gridform.print.preview.rulers=yes gridform.print.preview.zoom=-1");
  ReportObject* report = recordOf(window);
  ASSERT_NE(report->previewZoom, 0) << "a letter sheet does not fit 640 x 480 as it is";
  const std::shared_ptr<Surface> shown = picture(window, "preview_sample.png");
  ASSERT_NE(shown, nullptr);
  const int rx = gfPrintPreviewRulerX(report);
  EXPECT_EQ(rx, report->screenDpiX * 3 / 16);
  // The whole sheet fits: its bottom edge is inside the window.
  EXPECT_LE(report->pageHeightPx, 480);
  const int bottomMargin = report->pageHeightPx - report->marginBottomPx;
  EXPECT_EQ(shown->row(bottomMargin - 3)[report->marginLeftPx], RGB(0, 0, 255) & 0xFFFFFF) << "the margin frame";
  EXPECT_EQ(shown->row(bottomMargin + 2)[report->pageWidthPx / 2], RGB(255, 255, 255)) << "the sheet below it";
  EXPECT_EQ(shown->row(report->pageHeightPx - rx)[rx], RGB(0, 0, 0)) << "the sheet's corner";
  EXPECT_NE(shown->row(rx / 2)[rx + 40], RGB(255, 255, 255)) << "the top ruler beside the sheet";
}

// Every control that shows a preview with rulers and is then destroyed
// gives back every GDI object it made: the ruler font included.
TEST_F(PreviewPictures, APreviewedControlLeavesNoGdiObjectBehind) {
  auto previewAndDestroy = [&] {
    HWND window = sample();
    ASSERT_NE(window, 0);
    modify(window, "gridform.print.preview=yes gridform.print.preview.rulers=yes");
    InvalidateRect(window, nullptr, TRUE);
    UpdateWindow(window);
    ASSERT_NE(recordOf(window)->preview.rulerFont, static_cast<HFONT>(0)) << "the rulers were drawn";
    DestroyWindow(window);
  };
  previewAndDestroy();  // what the first control makes once for the process
  const std::size_t before = gdiLiveObjectCount();
  previewAndDestroy();
  previewAndDestroy();
  EXPECT_EQ(gdiLiveObjectCount(), before);
}

TEST_F(PreviewPictures, TheSampleScrolledAndSplit) {
  HWND window = sample();
  ASSERT_NE(window, 0);
  ReportObject* report = recordOf(window);
  const std::shared_ptr<Surface> top = picture(window, "sample_top.png");
  SendMessage(window, WM_VSCROLL, SB_PAGEDOWN, 0);
  EXPECT_GT(report->scrollY, 0);
  const std::shared_ptr<Surface> scrolled = picture(window, "scrolled_sample.png");
  ASSERT_NE(top, nullptr);
  ASSERT_NE(scrolled, nullptr);
  EXPECT_NE(top->pixels, scrolled->pixels) << "a page further down shows other rows";

  gfScrollSetSplit(report, 300);
  EXPECT_NEAR(report->splitX, 300, 1);
  const std::shared_ptr<Surface> split = picture(window, "split_sample.png");
  ASSERT_NE(split, nullptr);
  // The title banner runs on unsplit; split, the panes part at the bar.
  EXPECT_EQ(scrolled->row(60)[301], RGB(31, 78, 153));
  EXPECT_EQ(split->row(60)[301], RGB(128, 128, 128)) << "the grey bar between the panes";
  EXPECT_EQ(split->row(200)[301], RGB(128, 128, 128)) << "the bar runs down the whole window";
  EXPECT_EQ(split->row(60)[310], RGB(31, 78, 153)) << "the right pane goes on with the banner";
}

TEST_F(PreviewPictures, ALabelSheetInPreview) {
  ReportObject* labels = compiled(
      "gridform(units=2 processing=2 label.width=2625 label.height=1000 label.rows=10 label.rows.spacing=0 "
      "label.columns=3 label.columns.spacing=125 label.shape=rectangle print.margin.left=100 "
      "print.margin.top=500)\n"
      "detail(height=1000)\n"
      "table(column=(type=char(40) name=addressee dbname=\"mail.addressee\"))\n"
      "column(name=addressee id=1 x=\"100\" y=\"300\" width=\"2400\" height=\"250\" font.face=\"Arial\" "
      "font.height=\"-12\" background.mode=\"1\" color=\"0\")\n"
      "data(\"Ada Lovelace\", \"Grace Hopper\", \"Alan Turing\", \"Edsger Dijkstra\", \"Barbara Liskov\", "
      "\"Donald Knuth\", \"Frances Allen\")\n");
  ASSERT_NE(labels, nullptr);
  loadDataRows(labels);
  HWND window = control(labels, WS_CHILD | WS_VISIBLE, 640, 480);
  ASSERT_NE(window, 0);
  modify(window, "gridform.print.preview.zoom=-1");
  ReportObject* report = recordOf(window);
  EXPECT_EQ(report->rowsPerDetail, 30);
  const std::shared_ptr<Surface> shown = picture(window, "labels_preview.png");
  ASSERT_NE(shown, nullptr);
  // Down the middle of the first column of labels: the top edges of its
  // ten outlines; a name in its first and third labels, none in the fourth.
  const int x = gfUnitsDocToWindowX(report, 0, gfUnitsToPixelsX(report, 1300), 1);
  const RECT band = gfPaintBandWindowRect(report, report->detail);
  int edges = 0;
  for (int y = std::max<int>(band.top, 1); y < 480; ++y) {
    if (shown->row(y)[x] == RGB(0, 0, 0) && shown->row(y - 1)[x] != RGB(0, 0, 0)) ++edges;
  }
  EXPECT_GE(edges, 10);
  auto inked = [&](int row) {
    const int top = band.top + gfUnitsToPixelsY(report, row * 1000 + 300);
    const int bottom = band.top + gfUnitsToPixelsY(report, row * 1000 + 550);
    const int left = gfUnitsDocToWindowX(report, 0, gfUnitsToPixelsX(report, 100), 1);
    for (int y = top; y < bottom; ++y) {
      for (int column = left; column < left + 40; ++column) {
        if (shown->row(y)[column] != RGB(255, 255, 255)) return true;
      }
    }
    return false;
  };
  EXPECT_TRUE(inked(0));
  EXPECT_TRUE(inked(2)) << "the seventh row, first label of the third label row";
  EXPECT_FALSE(inked(3)) << "past the last row";
}

TEST_F(PreviewPictures, DraggingTheLeftMarginMarkerSetsTheMargin) {
  HWND window = sample();
  ASSERT_NE(window, 0);
  modify(window, "gridform.print.preview=yes gridform.print.preview.rulers=yes gridform.print.preview.zoom=50");
  ReportObject* report = recordOf(window);
  const int x = report->marginLeftPx - report->scrollX;
  ASSERT_NE(gfPrintPreviewHitTest(report, POINT{x, 4}), static_cast<HCURSOR>(0));
  EXPECT_EQ(report->resizeMode, PREVIEW_MARKER_LEFT);
  heard.clear();
  SendMessage(window, WM_LBUTTONDOWN, 0, MAKELPARAM(x, 4));
  SendMessage(window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x + 20, 4));
  SendMessage(window, WM_LBUTTONUP, 0, MAKELPARAM(x + 20, 4));
  // Twenty pixels at zoom 50 are forty at 100: the pixel-unit margin of 110
  // moves by 40, less the rounding of the unprintable border.
  EXPECT_NEAR(report->printMarginLeft, 150, 2);
  EXPECT_EQ(report->preview.dragging, 0);
  bool told = false;
  for (const Notification& n : heard) told = told || n.code == 0x919;
  EXPECT_TRUE(told);
}

}  // namespace
