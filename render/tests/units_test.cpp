// Tests of report units and coordinates: the rounding of each unit system at
// 96 dots per inch and on a 600 dots per inch printer, zoom and preview zoom,
// round trips through report units, saturation instead of wrap-around, and
// the document-to-window mapping with split panes, scrolling bands, margins
// and nested children.
#include "render/units.h"

#include <gtest/gtest.h>

#include "platform/user/paint/system_metrics.h"

#include <cstdlib>
#include <limits>

#include "model/records/band_record.h"
#include "model/records/nested_link.h"
#include "model/records/report_object.h"

namespace {

// Checks unit conversion and window mapping on report records filled in by hand, with no compile
// and no window. Each test starts from a zeroed report at 96 dots per inch and sets just the
// fields its case depends on. The first tests compare single conversions with worked values, the
// next sweep ranges to bound the error of round trips, and the last use a fixture with bands and a
// nested link to check how scrolling, margins and panes add up.
ReportObject screenReport(int16_t units) {
  ReportObject report{};
  report.units = units;
  report.screenDpiX = report.screenDpiY = 96;
  report.printerDpiX = report.printerDpiY = 96;
  return report;
}

// Leaves the screen resolution at 96, because report units are converted through screen pixels
// even when printing.
void startPrinting(ReportObject& report, int16_t dpi) {
  report.printerDpiX = report.printerDpiY = dpi;
  report.stateFlags |= STATE_PRINTING;
}

enum class Way { ToX, ToY, FromX, FromY };

int32_t convert(const ReportObject& report, Way way, int32_t value) {
  switch (way) {
    case Way::ToX:
      return gfUnitsToPixelsX(&report, value);
    case Way::ToY:
      return gfUnitsToPixelsY(&report, value);
    case Way::FromX:
      return gfUnitsFromPixelsX(&report, value);
    case Way::FromY:
      return gfUnitsFromPixelsY(&report, value);
  }
  // Reached only by a value outside the enum; it gives the function a result on every path.
  return 0;
}

// One conversion and its exact result. A zoom of 0 stands for no zoom, so most rows leave it at 0.
struct Case {
  int16_t units;
  int16_t printerDpi;  // 0: on the screen
  int16_t zoom;
  Way way;
  int32_t value;
  int32_t expected;
};

TEST(Units, RoundingOfEachUnitSystem) {
  // The fixed rounding terms make negative values asymmetric: -1000 thousandths of an inch give
  // (-96000 + 499) / 1000, which truncates to -95, while +1000 gives 96. Report units on the
  // printer truncate after the screen step: 7 * 600 / 96 is 43.75 and becomes 43.
  const Case cases[] = {
      // Report units at 96 dpi: 7/32 pixel across, 1/4 down, half away from zero.
      {UNITS_REPORT, 0, 0, Way::ToX, 32, 7},
      {UNITS_REPORT, 0, 0, Way::ToY, 32, 8},
      {UNITS_REPORT, 0, 0, Way::ToX, -1, 0},
      {UNITS_REPORT, 0, 0, Way::ToY, -1, 0},
      {UNITS_REPORT, 0, 0, Way::ToX, 16, 4},  // 3.5 pixels
      {UNITS_REPORT, 0, 0, Way::ToX, -16, -4},
      {UNITS_REPORT, 0, 0, Way::ToY, 2, 1},  // 0.5 pixel
      {UNITS_REPORT, 0, 0, Way::ToY, -2, -1},
      {UNITS_REPORT, 0, 0, Way::FromX, 7, 32},  // 32.5 units
      {UNITS_REPORT, 0, 0, Way::FromX, -7, -32},
      {UNITS_REPORT, 0, 0, Way::FromY, 8, 32},
      {UNITS_REPORT, 0, 0, Way::FromY, -8, -32},
      // Thousandths of an inch: +499 whatever the sign.
      {UNITS_THOUSANDTHS_INCH, 0, 0, Way::ToX, 1000, 96},
      {UNITS_THOUSANDTHS_INCH, 0, 0, Way::ToX, 5, 0},
      {UNITS_THOUSANDTHS_INCH, 0, 0, Way::ToY, -1000, -95},
      {UNITS_THOUSANDTHS_INCH, 0, 0, Way::FromX, 96, 1000},
      {UNITS_THOUSANDTHS_INCH, 0, 0, Way::FromY, 95, 989},  // no rounding term
      // Thousandths of a centimetre: +1269 whatever the sign.
      {UNITS_THOUSANDTHS_CM, 0, 0, Way::ToX, 2540, 96},
      {UNITS_THOUSANDTHS_CM, 0, 0, Way::ToY, -2540, -95},
      {UNITS_THOUSANDTHS_CM, 0, 0, Way::FromY, 96, 2540},
      // Screen pixels.
      {UNITS_PIXELS, 0, 0, Way::ToX, 123, 123},
      {UNITS_PIXELS, 0, 0, Way::FromY, -45, -45},
      // Any other unit value converts as report units.
      {7, 0, 0, Way::ToX, 32, 7},
      {-1, 0, 0, Way::FromY, 8, 32},
      // On a 600 dpi printer: report units are rounded to screen pixels first.
      {UNITS_PIXELS, 600, 0, Way::ToX, 96, 600},
      {UNITS_PIXELS, 600, 0, Way::FromX, 600, 96},
      {UNITS_REPORT, 600, 0, Way::ToX, 32, 43},  // 7 screen pixels, not 43.75 rounded
      {UNITS_REPORT, 600, 0, Way::ToY, 32, 50},
      {UNITS_REPORT, 600, 0, Way::FromY, 50, 32},
      {UNITS_THOUSANDTHS_INCH, 600, 0, Way::ToY, 1000, 600},
      {UNITS_THOUSANDTHS_INCH, 600, 0, Way::FromX, 600, 1000},
      {UNITS_THOUSANDTHS_CM, 600, 0, Way::ToX, 2540, 600},
      {UNITS_THOUSANDTHS_CM, 600, 0, Way::FromY, 600, 2540},
      // Where the rounding terms show: (1500 + 499) / 1000 and (1270 + 1269) / 2540.
      {UNITS_THOUSANDTHS_INCH, 300, 0, Way::ToX, 5, 1},
      {UNITS_THOUSANDTHS_CM, 127, 0, Way::ToY, 10, 0},
      // Zoom applies after the unit conversion; 0 counts as 100.
      {UNITS_REPORT, 0, 100, Way::ToX, 32, 7},
      {UNITS_REPORT, 0, 200, Way::ToX, 32, 14},
      {UNITS_REPORT, 0, 200, Way::ToX, 3, 2},  // 1 pixel doubled; 6 units would give 1
      {UNITS_REPORT, 0, 50, Way::ToX, 32, 3},
      {UNITS_REPORT, 0, 200, Way::FromX, 14, 32},
      {UNITS_PIXELS, 0, 50, Way::FromY, 10, 20},
      {UNITS_THOUSANDTHS_INCH, 600, 200, Way::ToX, 1000, 1200},
      {UNITS_THOUSANDTHS_INCH, 600, 50, Way::FromY, 300, 1000},
  };
  for (const Case& c : cases) {
    // A new report for each row, so that the printing flag and resolution of one case do not carry
    // over to the next.
    ReportObject report = screenReport(c.units);
    if (c.printerDpi != 0) startPrinting(report, c.printerDpi);
    report.zoom = c.zoom;
    EXPECT_EQ(convert(report, c.way, c.value), c.expected)
        << "units " << c.units << " printer " << c.printerDpi << " zoom " << c.zoom << " way "
        << static_cast<int>(c.way) << " value " << c.value;
  }
}

TEST(Units, PreviewZoomActsOnlyInPrintPreview) {
  ReportObject report = screenReport(UNITS_PIXELS);
  report.previewZoom = 50;
  // The preview zoom is already 50 here but has no effect until the preview flag is set.
  EXPECT_EQ(gfUnitsToPixelsX(&report, 100), 100);
  report.stateFlags |= STATE_PRINT_PREVIEW;
  EXPECT_EQ(gfUnitsToPixelsX(&report, 100), 50);
  EXPECT_EQ(gfUnitsFromPixelsY(&report, 50), 100);
  report.zoom = 200;  // zoom first, then the preview zoom
  // 100 pixels become 200 at the zoom of 200, then 100 at the preview zoom of 50.
  EXPECT_EQ(gfUnitsToPixelsY(&report, 100), 100);
  report.previewZoom = 0;
  // A preview zoom of 0 means no further scaling, not a size of zero, so just the zoom of 200
  // remains.
  EXPECT_EQ(gfUnitsToPixelsY(&report, 100), 200);
}

// A layout position written back as report units must land on the same pixel.
TEST(Units, ScreenPixelsSurviveATripThroughReportUnits) {
  // At 50 and 100 percent the trip must be exact. At 200 percent the result is a whole pixel
  // doubled and so is even: pixel 5 can only come back as 4 or 6, hence the slack of one.
  for (int16_t zoom : {50, 100, 200}) {
    for (int16_t units = 0; units <= 3; ++units) {
      ReportObject report = screenReport(units);
      report.zoom = zoom;
      for (int32_t pixel = 0; pixel < 3000; ++pixel) {
        const int32_t acrossBack = gfUnitsToPixelsX(&report, gfUnitsFromPixelsX(&report, pixel));
        const int32_t downBack = gfUnitsToPixelsY(&report, gfUnitsFromPixelsY(&report, pixel));
        // At 200 percent one report step covers two pixels.
        const int32_t slack = zoom > 100 ? 1 : 0;
        // ASSERT stops at the first bad pixel instead of reporting thousands of them.
        ASSERT_LE(std::abs(acrossBack - pixel), slack) << "units " << units << " zoom " << zoom << " x " << pixel;
        ASSERT_LE(std::abs(downBack - pixel), slack) << "units " << units << " zoom " << zoom << " y " << pixel;
      }
    }
  }
}

TEST(Units, PrinterPixelsSurviveWhereTheUnitIsFinerThanThePrinter) {
  for (int16_t zoom : {50, 100, 200}) {
    // One pixel at 600 dpi is 2540 / 600, about 4.2 thousandths of a centimetre, so each pixel has
    // a unit value of its own. Report units would fail here: they pass through screen pixels, each
    // 6.25 printer pixels wide.
    ReportObject report = screenReport(UNITS_THOUSANDTHS_CM);
    startPrinting(report, 600);
    report.zoom = zoom;
    for (int32_t pixel = 0; pixel < 3000; ++pixel) {
      const int32_t back = gfUnitsToPixelsY(&report, gfUnitsFromPixelsY(&report, pixel));
      ASSERT_LE(std::abs(back - pixel), zoom > 100 ? 1 : 0) << "zoom " << zoom << " pixel " << pixel;
    }
  }
}

TEST(Units, ReportUnitsPrintAsTheirScreenPixelsScaled) {
  for (int16_t zoom : {50, 100, 200}) {
    // The screen report keeps zoom 0, so its result is the plain screen pixel count that the
    // printer's conversion starts from.
    const ReportObject screen = screenReport(UNITS_REPORT);
    ReportObject printer = screenReport(UNITS_REPORT);
    startPrinting(printer, 600);
    printer.zoom = zoom;
    for (int32_t value = -2000; value <= 2000; ++value) {
      const int32_t onScreen = gfUnitsToPixelsX(&screen, value);
      // The order of the divisions is part of the check. For 32 units at zoom 50: 7 * 600 / 96
      // gives 43, then 43 * 50 / 100 gives 21. Zooming before the printer scaling would give 3 *
      // 600 / 96, which is 18.
      ASSERT_EQ(gfUnitsToPixelsX(&printer, value), onScreen * 600 / 96 * zoom / 100) << value;
    }
  }
}

TEST(Units, ReportUnitsSurviveATripThroughScreenPixelsWithinHalfAPixel) {
  // Half a pixel in units of each system at 96 dpi, horizontally.
  const int halfPixel[] = {2, 0, 6, 14};
  // The table is indexed by the unit value, so its order must follow the unit constants. A pixel
  // is 1000 / 96, about 10.4 thousandths of an inch; half of that is 5.2, for which 6 is allowed.
  for (int16_t units = 0; units <= 3; ++units) {
    ReportObject report = screenReport(units);
    for (int32_t value = 0; value < 3000; ++value) {
      const int32_t back = gfUnitsFromPixelsX(&report, gfUnitsToPixelsX(&report, value));
      ASSERT_LE(std::abs(back - value), halfPixel[units]) << "units " << units << " value " << value;
    }
  }
}

TEST(Units, LargeValuesSaturateInsteadOfWrapping) {
  ReportObject report = screenReport(UNITS_THOUSANDTHS_INCH);
  EXPECT_EQ(gfUnitsFromPixelsY(&report, 3000000), 31250000);  // 3,000,000,000 does not fit 32 bits
  // The product 30,000,000 * 96 also exceeds 32 bits although the result fits, so the intermediate
  // value must be wider.
  EXPECT_EQ(gfUnitsToPixelsX(&report, 30000000), 2880000);
  report.units = UNITS_PIXELS;
  startPrinting(report, 600);
  // Here the result itself is too large: 1,000,000,000 * 600 / 96 is 6,250,000,000, so it stops at
  // the largest int32_t, and its negative at the smallest.
  EXPECT_EQ(gfUnitsToPixelsX(&report, 1000000000), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(gfUnitsToPixelsX(&report, -1000000000), std::numeric_limits<int32_t>::min());
}

TEST(Units, AResolutionOfZeroCountsAsNinetySix) {
  ReportObject report = screenReport(UNITS_THOUSANDTHS_INCH);
  report.screenDpiX = report.screenDpiY = 0;
  EXPECT_EQ(gfUnitsToPixelsX(&report, 1000), 96);
  EXPECT_EQ(gfUnitsFromPixelsY(&report, 96), 1000);
  // While printing, the zero printer resolution is replaced too, so both resolutions are covered.
  startPrinting(report, 0);
  EXPECT_EQ(gfUnitsFromPixelsX(&report, 96), 1000);
}

TEST(Units, TenthsOfAMillimetre) {
  ReportObject report = screenReport(UNITS_REPORT);
  // 384 report units are 96 pixels down at a quarter pixel each, which is one inch or 25.4 mm.
  EXPECT_EQ(gfUnitsToTenthsMm(&report, 384), 254);  // one inch
  report.units = UNITS_THOUSANDTHS_CM;
  EXPECT_EQ(gfUnitsToTenthsMm(&report, 2540), 254);
}

// A pixel-unit report, so that document values enter the mapping unscaled. Every TEST_F gets its
// own instance, so tests may change fields freely.
struct WindowFixture : ::testing::Test {
  ReportObject report = screenReport(UNITS_PIXELS);
  BandRecord header{};
  BandRecord detail{};
  NestedLink link{};
  ReportObject parent = screenReport(UNITS_PIXELS);

  // The offsets all differ, so a term left out or taken twice changes the sum. Only the detail
  // band is marked as scrolling; the header shows what a fixed band ignores.
  void SetUp() override {
    report.detail = &detail;
    header.topY = 10;
    detail.topY = 40;
    detail.scrollsVertically = 1;
    report.scrollX = 100;
    report.scrollX2 = 300;
    report.splitX = 200;
    report.scrollY = 1000;
    report.marginLeftPx = 20;
    report.marginTopPx = 30;
  }

  // The parent pointer in the link is what makes the report a nested child; x and y are its origin
  // there.
  void makeNestedChild() {
    link.parent = &parent;
    link.x = 55;
    link.y = 66;
    report.nestedLink = &link;
  }
};

TEST_F(WindowFixture, DocumentXByPane) {
  // The left pane subtracts scrollX and adds the left margin, giving 70.
  EXPECT_EQ(gfUnitsDocToWindowX(&report, 0, 150, 0), 150 - 100 + 20);
  // The right pane starts after the split bar, SM_CXFRAME * 5 / 4 pixels wide.
  int splitBar = GetSystemMetrics(SM_CXFRAME) * 5 / 4;
  // The right pane has its own scroll position, scrollX2, and starts at splitX plus the bar.
  EXPECT_EQ(gfUnitsDocToWindowX(&report, 1, 350, 0), 350 - 300 + splitBar + 200 + 20);
  report.originOffsetX = 7;
  EXPECT_EQ(gfUnitsDocToWindowX(&report, 0, 150, 0), 150 - 100 + 20 - 7);
}

TEST_F(WindowFixture, ClampingOnlyWhenAsked) {
  // With no scroll and no margin, the value passed in is the window position before clamping.
  report.scrollX = 0;
  report.marginLeftPx = 0;
  EXPECT_EQ(gfUnitsDocToWindowX(&report, 0, -40000, 0), -40000);
  EXPECT_EQ(gfUnitsDocToWindowX(&report, 0, -40000, 1), -32767);
  EXPECT_EQ(gfUnitsDocToWindowX(&report, 0, 40000, 1), 32767);
  // The header's top and the margin still add 40 here, but -39960 is well past the limit, so the
  // clamp applies just the same. The lower limit is -32767, not -32768.
  EXPECT_EQ(gfUnitsDocToWindowY(&report, &header, -40000, 1), -32767);
  EXPECT_EQ(gfUnitsDocToWindowY(&report, &header, 40000, 1), 32767);
}

TEST_F(WindowFixture, DocumentYOfFixedAndScrollingBands) {
  EXPECT_EQ(gfUnitsDocToWindowY(&report, &header, 5, 0), 5 + 10 + 30);
  // The detail band subtracts scrollY: 1200 + 40 - 1000 + 30 is 270. The header above does not.
  EXPECT_EQ(gfUnitsDocToWindowY(&report, &detail, 1200, 0), 1200 + 40 - 1000 + 30);
  report.rowInnerOffset = 3;
  report.columnOffsetY = 4;
  report.previewScrollY = 6;
  // The row and column offsets add to the scroll position, so they move the scrolling band alone:
  // 1240 - 1007 + 30 - 6 is 257. The preview scroll moves the header as well.
  EXPECT_EQ(gfUnitsDocToWindowY(&report, &detail, 1200, 0), 1200 + 40 - (1000 + 3 + 4) + 30 - 6);
  EXPECT_EQ(gfUnitsDocToWindowY(&report, &header, 5, 0), 5 + 10 + 30 - 6);
}

TEST_F(WindowFixture, NestedChildSitsAtItsOriginInTheParent) {
  makeNestedChild();
  EXPECT_EQ(gfUnitsDocToWindowX(&report, 0, 150, 0), 150 + 55 - 100 + 20);
  // For the detail band the link's y replaces the band's own top: 66 is added, not 66 + 40.
  EXPECT_EQ(gfUnitsDocToWindowY(&report, &detail, 1200, 0), 1200 + 66 - 1000 + 30);
  EXPECT_EQ(gfUnitsDocToWindowY(&report, &header, 5, 0), 5 + 10 + 30);  // other bands keep their top
}

TEST_F(WindowFixture, ATopControlWithChildrenIsNoNestedChild) {
  link.x = 55;
  link.y = 66;
  report.nestedLink = &link;  // a link without a parent
  // The origin 55, 66 must be ignored, so the results equal those of a report without a link.
  EXPECT_EQ(gfUnitsDocToWindowX(&report, 0, 150, 0), 150 - 100 + 20);
  EXPECT_EQ(gfUnitsDocToWindowY(&report, &detail, 1200, 0), 1200 + 40 - 1000 + 30);
}

}  // namespace
