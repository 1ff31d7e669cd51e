// Tests of the print preview's page: ruler thickness, the measurement the
// rulers show, the zoom that fits the window, the page measured from the
// platform printer and from the window when there is none, the margin
// markers under the pointer, the Modify text a margin drag ends in, and
// the sheet, frame, ticks and markers drawn.
#include "render/print/print_preview.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "control/window/control_style.h"
#include "model/records/report_object.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/printer.h"
#include "platform/kernel/profile.h"
#include "platform/kernel/settings_directory.h"
#include "platform/user/paint/paint.h"
#include "render/paint_context.h"
#include "render/tests/raster_fixture.h"
#include "render/tests/report_fixture.h"

namespace fs = std::filesystem;

namespace {

class PrintPreview : public ReportTest {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() / ("print_preview_test_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "out");
    setSettingsDirectory(root.string());
    saved = printerSetup();
  }
  void TearDown() override {
    printerSetup() = saved;
    setSettingsDirectory("");
    fs::remove_all(root);
  }

  // A pixel-unit report at 96 dots per inch in print preview, with rulers
  // unless `rulers` is false.
  ReportObject* report(const std::string& options = "", bool rulers = true) {
    ReportObject* r = compiled("gridform(units=1 print.preview=yes" + options +
                               ")\r\nheader(height=0)\r\nfooter(height=0)\r\ndetail(height=20)\r\n"
                               "table(column=(type=char(10) name=a dbname=\"t.a\") retrieve=\"select a from t\")\r\n");
    if (r == nullptr) return nullptr;
    r->screenDpiX = r->screenDpiY = r->printerDpiX = r->printerDpiY = 96;
    if (rulers) r->stateFlags |= STATE_PREVIEW_RULERS;
    r->clientWidth = 600;
    r->clientHeight = 400;
    return r;
  }

  // A drawn page of 800 x 1000 with rulers 18 thick and margins of 100
  // (left, right) and 120 (top, bottom) from its outer edges.
  static void page(ReportObject* r) {
    r->pageWidthPx = 800;
    r->pageHeightPx = 1000;
    r->marginLeftPx = r->marginRightPx = 100;
    r->marginTopPx = r->marginBottomPx = 120;
  }

  fs::path root;
  PrinterSetup saved;
};

TEST_F(PrintPreview, RulersAreThreeSixteenthsOfAnInchWhenShown) {
  ReportObject* r = report();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(gfPrintPreviewRulerX(r), 18);
  r->screenDpiY = 120;
  EXPECT_EQ(gfPrintPreviewRulerY(r), 22);
  r->windowStyle |= GFCS_NO_PRINT_MARGINS;
  EXPECT_EQ(gfPrintPreviewRulerX(r), 0);
  r->windowStyle = 0;
  r->stateFlags &= ~STATE_PREVIEW_RULERS;
  EXPECT_EQ(gfPrintPreviewRulerX(r), 0);
}

TEST_F(PrintPreview, RulersMeasureAsTheUnitsAndTheLocaleSay) {
  ReportObject* r = report();
  ASSERT_NE(r, nullptr);
  struct Case {
    const char* iMeasure;
    int16_t units;
    bool metric;
  } cases[] = {{"0", 0, true},  {"1", 0, false}, {nullptr, 0, false}, {"0", 1, true},
               {"0", 2, false}, {"1", 2, false}, {"1", 3, true},       {"0", 3, true}};
  for (const Case& c : cases) {
    WriteProfileString("intl", "iMeasure", c.iMeasure);
    r->units = c.units;
    EXPECT_EQ(gfPrintPreviewMetric(r), c.metric) << (c.iMeasure ? c.iMeasure : "none") << " units " << c.units;
  }
}

TEST_F(PrintPreview, ZoomToFitTakesThePercentageThatFits) {
  ReportObject* r = report();
  ASSERT_NE(r, nullptr);
  r->preview.fitToWindow = 1;
  r->preview.paperWidthPx = 764;  // 800 with both rulers
  r->preview.paperHeightPx = 964;  // 1000 with both rulers
  struct Case {
    int16_t width, height, zoom;
  } cases[] = {
      {400, 800, 50},    // smaller both ways: the smaller percentage
      {900, 1100, 0},    // larger both ways: as it is
      {900, 500, 50},    // fits across only: still made to fit down
      {200, 1100, 25},   // fits down only
  };
  for (const Case& c : cases) {
    r->clientWidth = c.width;
    r->clientHeight = c.height;
    gfPrintPreviewZoomToFit(r);
    EXPECT_EQ(r->previewZoom, c.zoom) << c.width << " x " << c.height;
  }
  r->preview.fitToWindow = 0;
  r->previewZoom = 75;
  gfPrintPreviewZoomToFit(r);
  EXPECT_EQ(r->previewZoom, 75);
}

TEST_F(PrintPreview, SetUpMeasuresThePrintersPage) {
  printerSetup().dpi = 192;
  printerSetup().paperWidth = 2159;   // 8.5 in: 1632 printer pixels
  printerSetup().paperLength = 2794;  // 11 in: 2112
  printerSetup().marginTenthsMm = 127;  // half an inch: 96 printer pixels
  ASSERT_TRUE(installDefaultPrinter((root / "out").string().append("/").c_str()));
  ReportObject* r = report(" print.margin.left=96 print.margin.top=96 print.margin.right=0 print.margin.bottom=0");
  ASSERT_NE(r, nullptr);
  gfPrintPreviewSetup(r);
  EXPECT_EQ(r->printerDpiX, 192);
  EXPECT_EQ(r->preview.paperWidthPx, 816);
  EXPECT_EQ(r->preview.paperHeightPx, 1056);
  EXPECT_EQ(r->pageWidthPx, 816 + 36);
  EXPECT_EQ(r->pageHeightPx, 1056 + 36);
  // Margins of an inch lie half an inch past the half-inch border; the
  // right one of 0 on the border.
  EXPECT_EQ(r->marginLeftPx, 96 + 18);
  EXPECT_EQ(r->marginTopPx, 96 + 18);
  EXPECT_EQ(r->marginRightPx, 48 + 18);
  // 10 in of printable height, less the top margin's part past the border
  // and the header level's dividing line.
  EXPECT_EQ(r->layout.printableHeight, 1920 - 96 - 1);
  EXPECT_NE(r->stateFlags & STATE_PRINT_PREVIEW, 0u);
  EXPECT_EQ(r->stateFlags & STATE_PRINTING, 0u);

  r->previewZoom = 50;
  gfPrintPreviewSetup(r);
  EXPECT_EQ(r->pageWidthPx, 408 + 36);
  EXPECT_EQ(r->marginLeftPx, 48 + 18);

  // A report that comes with a negative zoom is fitted: 400 of the 1092
  // pixels the sheet and its rulers take down.
  ReportObject* fitted = report();
  ASSERT_NE(fitted, nullptr);
  fitted->previewZoom = -1;
  fitted->clientHeight = 400;
  gfPrintPreviewSetup(fitted);
  EXPECT_EQ(fitted->preview.fitToWindow, 1);
  EXPECT_EQ(fitted->previewZoom, 400 * 100 / 1092);
}

TEST_F(PrintPreview, WithoutAPrinterThePageIsTwiceTheScreenHigh) {
  ReportObject* r = report("", false);
  ASSERT_NE(r, nullptr);
  HDC screen = GetDC(0);
  const int height = GetDeviceCaps(screen, VERTRES);
  const int width = GetDeviceCaps(screen, HORZRES);
  r->screenDpiX = static_cast<int16_t>(GetDeviceCaps(screen, LOGPIXELSX));
  r->screenDpiY = static_cast<int16_t>(GetDeviceCaps(screen, LOGPIXELSY));
  ReleaseDC(0, screen);
  gfPrintPreviewSetup(r);
  EXPECT_EQ(r->layout.printableHeight, 2 * height - 1);  // less the header's line
  EXPECT_EQ(r->pageHeightPx, 2 * height);
  EXPECT_EQ(r->pageWidthPx, width);
}

TEST_F(PrintPreview, MarkersUnderThePointer) {
  ReportObject* r = report();
  ASSERT_NE(r, nullptr);
  page(r);
  struct Case {
    int x, y;
    int16_t marker;  // 0: none
  } cases[] = {
      {100, 5, PREVIEW_MARKER_LEFT},    {102, 990, PREVIEW_MARKER_LEFT}, {98, 17, PREVIEW_MARKER_LEFT},
      {103, 5, 0},                      {97, 5, 0},                      {100, 18, 0},
      {700, 5, PREVIEW_MARKER_RIGHT},   {5, 120, PREVIEW_MARKER_TOP},    {790, 122, PREVIEW_MARKER_TOP},
      {5, 880, PREVIEW_MARKER_BOTTOM},  {400, 500, 0},                   {50, 50, 0},
  };
  for (const Case& c : cases) {
    r->resizeMode = 0;
    const HCURSOR cursor = gfPrintPreviewHitTest(r, POINT{c.x, c.y});
    EXPECT_EQ(r->resizeMode, c.marker) << c.x << "," << c.y;
    EXPECT_EQ(cursor != 0, c.marker != 0) << c.x << "," << c.y;
  }
  EXPECT_NE(r->preview.cursorH, r->preview.cursorV);
  // Scrolled by 30 down, the top marker follows.
  r->previewScrollY = 30;
  r->resizeMode = 0;
  gfPrintPreviewHitTest(r, POINT{5, 90});
  EXPECT_EQ(r->resizeMode, PREVIEW_MARKER_TOP);
}

TEST_F(PrintPreview, DraggedMarginsStopBeforeTheOppositeOne) {
  ReportObject* r = report();
  ASSERT_NE(r, nullptr);
  page(r);
  r->printMarginLeft = 150;
  r->printMarginRight = 100;
  r->printMarginTop = 40;
  r->printMarginBottom = 60;
  struct Case {
    int16_t marker;
    int x, y;
    int32_t rightMargin;
    const char* text;
  } cases[] = {
      {PREVIEW_MARKER_LEFT, 300, 5, 100, "gridform.print.margin.left=283"},
      {PREVIEW_MARKER_LEFT, 2000, 5, 100, "gridform.print.margin.left=663"},  // 764 - 100 - 1
      {PREVIEW_MARKER_LEFT, -40, 5, 100, "gridform.print.margin.left=0"},     // left of the sheet
      {PREVIEW_MARKER_LEFT, 2000, 5, -500, "gridform.print.margin.left=763"}, // the page edge limits
      {PREVIEW_MARKER_RIGHT, 0, 5, 100, "gridform.print.margin.right=613"},   // 764 - 150 - 1
      {PREVIEW_MARKER_TOP, 5, 5000, 100, "gridform.print.margin.top=903"},    // 964 - 60 - 1
      {PREVIEW_MARKER_BOTTOM, 5, 900, 100, "gridform.print.margin.bottom=82"},
      {0, 5, 5, 100, ""},
  };
  for (const Case& c : cases) {
    r->printMarginRight = c.rightMargin;
    char text[64];
    gfPrintPreviewMarginText(r, c.marker, POINT{c.x, c.y}, 764, 964, text, sizeof text);
    EXPECT_STREQ(text, c.text) << c.marker << " at " << c.x << "," << c.y;
  }
  // At zoom 50 the pointer's distance counts twice.
  r->printMarginRight = 100;
  r->previewZoom = 50;
  char text[64];
  gfPrintPreviewMarginText(r, PREVIEW_MARKER_LEFT, POINT{67, 5}, 764, 964, text, sizeof text);
  EXPECT_STREQ(text, "gridform.print.margin.left=100");
  EXPECT_EQ(r->previewZoom, 50);
}

TEST_F(PrintPreview, ThePageIsDrawnWithFrameTicksAndMarkers) {
  ReportObject* r = report();
  ASSERT_NE(r, nullptr);
  WriteProfileString("intl", "iMeasure", "1");
  page(r);
  r->preview.paperWidthPx = 764;
  r->preview.paperHeightPx = 964;
  RasterDC raster{820, 1020};
  HBRUSH back = CreateSolidBrush(RGB(192, 192, 192));
  RECT all{0, 0, 820, 1020};
  FillRect(raster.dc(), &all, back);
  DeleteObject(back);
  PaintContext pc = gfPaintNewContext(raster.dc());
  gfPrintPreviewRulers(r, &pc);
  EXPECT_EQ(raster.pixel(400, 500), RGB(255, 255, 255));  // the sheet
  EXPECT_EQ(raster.pixel(18, 500), RGB(0, 0, 0));         // its edge
  EXPECT_EQ(raster.pixel(100, 500), 0xFF0000u);           // the margin frame
  EXPECT_EQ(raster.pixel(400, 120), 0xFF0000u);
  // The inch tick at x = 18 + 96 runs 7/8 of the ruler up from its edge.
  EXPECT_EQ(raster.pixel(114, 17), RGB(0, 0, 0));
  EXPECT_EQ(raster.pixel(114, 4), RGB(0, 0, 0));
  EXPECT_EQ(raster.pixel(115, 10), RGB(192, 192, 192));
  // The left marker's grey body in the top ruler.
  EXPECT_EQ(raster.pixel(100, 4), RGB(128, 128, 128));
  DeleteObject(r->preview.rulerFont);
}

TEST_F(PrintPreview, WithoutRulersOnlyTheSheetAndFrameAreDrawn) {
  ReportObject* r = report("", false);
  ASSERT_NE(r, nullptr);
  page(r);
  r->marginLeftPx = r->marginRightPx = 82;
  r->marginTopPx = r->marginBottomPx = 102;
  r->preview.paperWidthPx = 800;
  r->preview.paperHeightPx = 1000;
  RasterDC raster{820, 1020};
  PatBlt(raster.dc(), 0, 0, 820, 1020, BLACKNESS);
  PaintContext pc = gfPaintNewContext(raster.dc());
  gfPrintPreviewRulers(r, &pc);
  EXPECT_EQ(raster.pixel(400, 50), RGB(255, 255, 255));
  EXPECT_EQ(raster.pixel(82, 500), 0xFF0000u);
  EXPECT_EQ(raster.pixel(400, 1005), RGB(0, 0, 0));  // below the sheet: untouched
  DeleteObject(r->preview.rulerFont);
}

}  // namespace
