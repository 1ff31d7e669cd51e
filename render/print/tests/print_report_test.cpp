// Print jobs through the platform printer, whose page size, resolution and
// unprintable border the tests set: which pages print (ranges, even and odd
// pages, copies, pages the host skips), the shape of a page (strips,
// newspaper columns, margins), how a job ends (WM_QUIT, a document that
// cannot start, cancelling, a control destroyed under the job), the
// print-file permission, and the PDF the job writes.
#include "render/print/print_report.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "control/notify/notify_codes.h"
#include "expr/tree/expr_tree.h"
#include "model/records/report_object.h"
#include "platform/fault_points.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_handles.h"
#include "platform/gdi/printer.h"
#include "platform/gdi/surface.h"
#include "platform/kernel/catch_throw.h"
#include "platform/kernel/global_memory.h"
#include "platform/kernel/profile.h"
#include "platform/kernel/settings_directory.h"
#include "platform/policy/untrusted_content.h"
#include "platform/responder.h"
#include "platform/user/dialogs/message_box.h"
#include "platform/user/dialogs/dialog.h"
#include "platform/user/messages/messages.h"
#include "platform/user/windows/window.h"
#include "render/gdi_cache/cache_reset.h"
#include "render/geometry/object_geometry.h"
#include "render/print/abort_dialog.h"
#include "render/print/page_metrics.h"
#include "render/print/page_range.h"
#include "render/print/printer_dc.h"
#include "render/tests/layout_rows.h"
#include "render/units.h"
#include "runtime/memory/pool_heap.h"

namespace fs = std::filesystem;

namespace {

// One notice the host got during a job, in the order it came. For GFN_PRINTSTART `first` is the
// number of pages, for GFN_PRINTPAGE `first` and `second` are page and copy, and for GFN_PRINTEND
// `first` is the number of sheets printed.
struct Notice {
  uint16_t code;
  intptr_t first;
  intptr_t second;
  std::string progress;  // the abort dialog's text when the notice came
};

class PrintTest;
// The host callback is a plain function with no argument for the fixture, so it finds the running
// test here. SetUp sets it and TearDown clears it; `host` uses it unchecked, so a notice must not
// come outside a test.
PrintTest* current = nullptr;

// 254 dots per inch make a tenth of a millimetre one pixel: pages of 400 x
// 301 pixels, and pixel-unit reports (at 254 screen dots per inch too) keep
// their sizes on paper.
class PrintTest : public LayoutRowsTest {
 protected:
  void SetUp() override {
    // The process id keeps test runs side by side out of each other's folder; what an earlier
    // process with the same id left is removed next.
    root = fs::temp_directory_path() / ("print_report_test_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "out");
    setSettingsDirectory(root.string());
    // The printer setup is shared by the whole process. Keep a copy before changing it, so that
    // TearDown can put it back for the next test.
    saved = printerSetup();
    printerSetup().dpi = 254;
    printerSetup().paperWidth = 400;
    // 301 less the header's line leaves 300 pixels, just three rows of 100. A report of 9 rows
    // therefore has 3 pages, and one of 36 has 12.
    printerSetup().paperLength = 301;  // the header level takes a pixel line
    printerSetup().marginTenthsMm = 0;
    printerSetup().pagePictures = true;  // the tests count and read the PNG pages
    // The slash at the end makes the port a folder, into which the printer writes files named
    // after the document.
    ASSERT_TRUE(installDefaultPrinter((root / "out").string().append("/").c_str()));
    MSG stale{};
    // Messages outlive the test that posted them. A WM_QUIT left in the queue would end the next
    // job before its pages are out.
    while (PeekMessage(&stale, 0, 0, 0, PM_REMOVE) != FALSE) {
    }
    current = this;
  }
  void TearDown() override {
    current = nullptr;
    // Permissions given with gfPrintAllowFileName and untrustedAllowDirectory are taken back here,
    // or a later test could print to a file it should be refused.
    gfPrintForgetFileNames();
    untrustedClearDirectories();
    printerSetup() = saved;
    setSettingsDirectory("");
    fs::remove_all(root);
  }

  // A report of `rows` rows 100 pixels high, three to a page, each with a
  // black bar 40 wide and 90 high at `barX`, telling the host of its job;
  // `labelled` adds a label and the row's key beside each bar.
  ReportObject* report(int rows, int barX = 0, bool labelled = false) {
    // Keys count from 1, so that the text a labelled page shows can be worked out from its row
    // numbers.
    std::vector<int> keys;
    for (int row = 0; row < rows; ++row) keys.push_back(row + 1);
    // The key's column follows the table, as the group statements do.
    const std::string labels = labelled ? "text(name=label band=detail x=\"60\" y=\"40\" width=\"200\" height=\"40\" "
                                          "text=\"Row (key) \\ caf\xE9\")\r\n"
                                          "column(name=k band=detail id=1 x=\"270\" y=\"40\" width=\"100\" height=\"40\")"
                                        : "";
    // The bar is 90 high in a row of 100, which leaves a light gap of 10 below it. The labels go
    // in separately because they have to come after the table.
    ReportObject* made = withRows("header(height=0)\r\nfooter(height=0)\r\ndetail(height=100)\r\nrectangle(name=bar band=detail x=\"" + std::to_string(barX) +
                                      "\" y=\"0\" width=\"40\" height=\"90\" brush.hatch=\"6\" brush.color=\"0\" "
                                      "pen.style=\"5\" pen.width=\"0\" pen.color=\"0\" background.mode=\"1\")",
                                  keys, labels);
    if (made == nullptr) return nullptr;
    made->screenDpiX = made->screenDpiY = made->printerDpiX = made->printerDpiY = 254;
    made->notifyCallback = &host;
    made->notifyPrintStart = made->notifyPrintPage = made->notifyPrintEnd = 1;
    // Nobody is there to answer a message box. Tests that want the failure message or the abort
    // dialog clear this flag again.
    made->modeFlags |= MODE_NO_MESSAGE_BOXES;
    return made;
  }

  // Takes the code from the high word of lParam but the numbers from eventArgs of the report in
  // `printing`, which must therefore be set before a job starts. The answer goes back to the job:
  // 0 lets it go on, and 1 for a page skips that page.
  static LRESULT host(HWND, UINT, WPARAM, LPARAM lParam) {
    PrintTest& test = *current;
    const auto code = static_cast<uint16_t>(HIWORD(lParam));
    ReportObject* report = test.printing;
    char text[128] = "";
    // Without an abort dialog the text stays empty.
    if (gfPrintAbortDialog() != 0) GetDlgItemText(gfPrintAbortDialog(), 14132, text, sizeof text);
    // Stored before `onNotice` runs, since a hook may cancel the job or destroy the control under
    // it; the notice that set this off is then still on record.
    test.notices.push_back({code, report->eventArgs[0], report->eventArgs[1], text});
    return test.onNotice ? test.onNotice(code, report->eventArgs[0]) : 0;
  }

  // Starts a job on a printer DC of its own, as the last argument is 0. Flag 1 prints without the
  // abort dialog, 0 with it if the report allows boxes. The result is 0 for a finished job and -1
  // for one refused, cancelled or failed.
  int32_t print(ReportObject* target, uint16_t flag = 1) {
    printing = target;
    return gfPrintReport(target, flag, 0);
  }

  // Pages the host was told of, as (page, copy).
  std::vector<std::pair<int, int>> pagesTold() const {
    // Pages the host answered with a skip are in the list too, because the notice comes before the
    // answer.
    std::vector<std::pair<int, int>> pages;
    for (const Notice& notice : notices)
      if (notice.code == GFN_PRINTPAGE) pages.emplace_back(notice.first, notice.second);
    return pages;
  }
  intptr_t told(uint16_t code) const {
    // Gives the first notice with this code, so a test that runs a second job must clear `notices`
    // to see that job's. The -1 tells a notice that did not come from one that told 0 pages.
    for (const Notice& notice : notices)
      if (notice.code == code) return notice.first;
    return -1;
  }

  int pngCount() const {
    // Looks in the folder itself and not in folders below it. There is one picture for a sheet the
    // job sends; copies the driver makes add pages to the PDF but no pictures.
    int count = 0;
    for (const auto& entry : fs::directory_iterator(root / "out"))
      if (entry.path().extension() == ".png") ++count;
    return count;
  }
  // The number is that of the sheet in printing order, not of the report's page: when page 2 is
  // skipped, page 3 is in file 2.
  fs::path page(int number) const { return root / "out" / ("Gridform-" + std::to_string(number) + ".png"); }

  // True when the pixel of page PNG `file` is dark.
  static bool dark(const fs::path& file, int x, int y) {
    // One colour byte is enough to tell black from white. A file that cannot be read counts as not
    // dark, so tests that expect a light pixel first assert the number of pictures. The point must
    // lie inside the page.
    const auto image = readSurfacePng(file.string());
    return image && (image->row(y)[x] & 0xFF) < 128;
  }

  fs::path root;
  PrinterSetup saved;
  ReportObject* printing = nullptr;
  std::vector<Notice> notices;
  // Optional hook a test sets to act in the middle of a job; its result is what the host answers.
  // It stays set for later jobs in the same test until it is cleared.
  std::function<LRESULT(uint16_t, intptr_t)> onNotice;
};

// The page count pdfinfo gives, -1 when it cannot tell (not installed).
int pdfPages(const fs::path& pdf) {
  // The line "Pages:          6" is squeezed to "Pages: 6", of which the second field is taken.
  // When pdfinfo is missing nothing comes through the pipe, fgets fails, and the result is -1.
  const std::string command = "pdfinfo '" + pdf.string() + "' 2>/dev/null | grep '^Pages:' | tr -s ' ' | cut -d' ' -f2";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return -1;
  char buffer[32] = {};
  const bool read = fgets(buffer, sizeof buffer, pipe) != nullptr;
  pclose(pipe);
  return read ? std::atoi(buffer) : -1;
}

// The text pdftotext finds on one page, blanks and line ends squeezed to
// single blanks; empty when it cannot tell.
std::string pdfPageText(const fs::path& pdf, int page) {
  const std::string number = std::to_string(page);
  // The same number as first and last page limits the text to that page, and -layout keeps a label
  // and the key beside it on one line, in reading order.
  const std::string command = "pdftotext -layout -f " + number + " -l " + number + " '" + pdf.string() + "' - 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return "";
  std::string text;
  // Starting as if after a blank drops the blanks at the front, and a run of them adds a single
  // one. So "\n  Row 1\n\n\f" becomes "Row 1 ", and the last blank is taken off after the loop.
  bool blank = true;
  // An int holds EOF apart from the byte 0xFF, which a char could confuse with it.
  for (int c; (c = fgetc(pipe)) != EOF;) {
    const bool space = c == ' ' || c == '\n' || c == '\f' || c == '\r';
    if (!space) text += static_cast<char>(c);
    else if (!blank) text += ' ';
    blank = space;
  }
  pclose(pipe);
  if (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// What a labelled report's page shows: each row's label and key.
std::string labelledRows(int first, int last) {
  std::string text;
  // The report holds the accented letter as the single byte E9, while pdftotext gives it back as
  // UTF-8. Parentheses and the backslash have a meaning of their own in PDF strings, so the label
  // also shows that they are escaped on the way out.
  for (int row = first; row <= last; ++row) text += (text.empty() ? "" : " ") + std::string("Row (key) \\ caf\u00E9 ") + std::to_string(row);
  return text;
}

TEST_F(PrintTest, PageRangesAndEvenOrOddPagesChooseThePagesPrinted) {
  struct Case {
    const char* range;
    // 0 prints the pages of the range as they are, 1 keeps the even ones, 2 the odd ones. The
    // choice applies on top of the range: "1-6" with 2 gives 1, 3 and 5.
    int16_t include;
    std::vector<int> pages;
  };
  const std::vector<int> all{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  const Case cases[] = {
      {"2,5,8-10", 0, {2, 5, 8, 9, 10}},
      {"8-10x", 0, {8, 9, 10}},         // the pair is whole before the error
      {"x1", 0, all},                   // nothing read: every page
      {"0002-0004", 0, {2, 3, 4}},      // four digits and a dash are no date
      {"", 1, {2, 4, 6, 8, 10, 12}},
      {"", 2, {1, 3, 5, 7, 9, 11}},
      {"1-6", 2, {1, 3, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.range);
    ReportObject* twelve = report(36);
    ASSERT_NE(twelve, nullptr);
    // The report only borrows the text of the case; the pointer is taken out again at the end of
    // the round.
    twelve->printPageRange = const_cast<char*>(c.range);
    twelve->printRangeInclude = c.include;
    notices.clear();
    EXPECT_EQ(print(twelve), 0);
    std::vector<int> pages;
    for (auto [number, copy] : pagesTold()) pages.push_back(number);
    EXPECT_EQ(pages, c.pages);
    // The start notice counts the pages of the whole report, whatever the range; the end notice
    // counts those printed. For "2,5,8-10" they are 12 and 5.
    EXPECT_EQ(told(GFN_PRINTSTART), 12);
    EXPECT_EQ(told(GFN_PRINTEND), static_cast<intptr_t>(c.pages.size()));
    twelve->printPageRange = nullptr;
  }
}

TEST_F(PrintTest, PageRangeTextsParseAsPairs) {
  ReportObject* any = report(1);
  ASSERT_NE(any, nullptr);
  struct Case {
    const char* text;
    // 1 when the text was read to its end. An error keeps the pairs that were complete: "4," gives
    // 0 but still the pair 4 to 4, while "1-" has no whole pair to keep. A single page becomes a
    // pair with equal ends.
    int complete;
    std::vector<std::pair<int, int>> pairs;
  };
  const Case cases[] = {
      {"1000-1005", 1, {{1000, 1005}}},
      {"2,5,8-10", 1, {{2, 2}, {5, 5}, {8, 10}}},
      {"3 7", 1, {{3, 3}, {7, 7}}},
      {"4,", 0, {{4, 4}}},
      {"1-", 0, {}},
      {"", 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    any->printPageRange = const_cast<char*>(c.text);
    // The parser fills the range and the caller gives it back with gfPageRangeFree and the same
    // report, once for each text parsed.
    PageRange range{0, nullptr};
    EXPECT_EQ(gfPrintParsePageRange(any, &range), c.complete);
    std::vector<std::pair<int, int>> pairs;
    for (int index = 0; index < range.count; ++index) pairs.emplace_back(range.pairs[index].first, range.pairs[index].last);
    EXPECT_EQ(pairs, c.pairs);
    gfPageRangeFree(any, &range);
  }
  any->printPageRange = nullptr;
}

TEST_F(PrintTest, CollatedCopiesRepeatTheSetAndUncollatedOnesAreTheDriversJob) {
  ReportObject* three = report(9, 0, true);
  ASSERT_NE(three, nullptr);
  three->printCopies = 2;
  // With collating, the job itself goes through the report once for each copy: pages 1 to 3 as
  // copy 1, then again as copy 2, six sheets in all.
  three->modeFlags |= MODE_PRINT_COLLATE;
  // The dialog needs both this flag cleared and the job flag 0.
  three->modeFlags &= ~MODE_NO_MESSAGE_BOXES;
  EXPECT_EQ(print(three, 0), 0);  // with the abort dialog
  EXPECT_EQ(pagesTold(), (std::vector<std::pair<int, int>>{{1, 1}, {2, 1}, {3, 1}, {1, 2}, {2, 2}, {3, 2}}));
  // Notice 0 is the start, 1 is page 1 and 2 is page 2. When page 2 is announced the dialog
  // therefore still shows the text for page 1.
  ASSERT_GE(notices.size(), 3u);
  EXPECT_EQ(notices[2].progress, "Preparing page 1 of 3.  Copy 1.");  // shown after page 1 was told
  EXPECT_EQ(gfPrintAbortDialog(), 0);
  EXPECT_EQ(pngCount(), 6);

  // Clears the first job's pictures so that they are not counted with the second's. The folder is
  // made again because it is the printer's port.
  fs::remove_all(root / "out");
  fs::create_directories(root / "out");
  notices.clear();
  three->modeFlags &= ~MODE_PRINT_COLLATE;
  EXPECT_EQ(print(three), 0);
  // Without collating, a page is announced once and its second number is how many copies it gets,
  // not which copy it is.
  EXPECT_EQ(pagesTold(), (std::vector<std::pair<int, int>>{{1, 2}, {2, 2}, {3, 2}}));
  EXPECT_EQ(pngCount(), 3);
  // Comes after the checks that need no outside tool, since GTEST_SKIP leaves the test at once.
  const int pages = pdfPages(root / "out" / "Gridform.pdf");
  if (pages < 0) GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
  EXPECT_EQ(pages, 6) << "the driver makes the copies";
  for (int page = 1; page <= 6; ++page) {
    // The two copies of a page lie next to each other: PDF pages 1 and 2 are sheet 1, 3 and 4 are
    // sheet 2. Sheet 2 holds rows 2 * 3 - 2 = 4 to 6.
    const int sheet = (page + 1) / 2;
    EXPECT_EQ(pdfPageText(root / "out" / "Gridform.pdf", page), labelledRows(sheet * 3 - 2, sheet * 3)) << "page " << page;
  }
}

TEST_F(PrintTest, AHostThatSkipsAPageGetsTheSheetsPrintedCounted) {
  ReportObject* three = report(9);
  ASSERT_NE(three, nullptr);
  // Answering 1 to the notice of page 2 leaves that page out while the job goes on; the start
  // notice has by then told of 3 pages.
  onNotice = [](uint16_t code, intptr_t page) -> LRESULT { return code == GFN_PRINTPAGE && page == 2 ? 1 : 0; };
  EXPECT_EQ(print(three), 0);
  EXPECT_EQ(told(GFN_PRINTSTART), 3);
  EXPECT_EQ(told(GFN_PRINTEND), 2);
  EXPECT_EQ(pngCount(), 2);
  EXPECT_TRUE(dark(page(2), 10, 10)) << "page 3 is the second sheet";
}

TEST_F(PrintTest, AReportOneAndAHalfPagesWidePrintsEachPageInTwoStrips) {
  ReportObject* wide = report(6, 450);
  ASSERT_NE(wide, nullptr);
  // 600 pixels on paper 400 wide take two strips. Six rows make two pages, so there are four
  // sheets, and the strips of a page come one after the other: sheets 2 and 4 are the right-hand
  // ones.
  wide->reportWidth = 600;
  EXPECT_EQ(print(wide), 0);
  EXPECT_EQ(told(GFN_PRINTEND), 4);
  ASSERT_EQ(pngCount(), 4);
  EXPECT_FALSE(dark(page(1), 60, 10)) << "the first strip holds x 0 to 399";
  EXPECT_TRUE(dark(page(2), 60, 10)) << "the bar at 450 is at 50 on the second strip";
  EXPECT_TRUE(dark(page(4), 60, 10));
}

// Positions past the 32-bit range are held at its end: the report is as
// wide as the painters can draw, printed in as many strips as that takes,
// with no page arithmetic wrapping on the way.
TEST_F(PrintTest, APositionPastTheThirtyTwoBitRangePrintsWithinTheDrawableWidth) {
  // Position and width are both out of range, so their sum would overflow as well if it were not
  // held. The two rows fit on one page, which makes the number of sheets the number of strips.
  ReportObject* far = withRows("header(height=0)\r\nfooter(height=0)\r\ndetail(height=100)\r\n"
                               "text(name=far band=detail x=\"99999999999\" y=\"0\" width=\"99999999999\" "
                               "height=\"40\" text=\"far\")",
                               {1, 2});
  ASSERT_NE(far, nullptr);
  far->screenDpiX = far->screenDpiY = far->printerDpiX = far->printerDpiY = 254;
  far->modeFlags |= MODE_NO_MESSAGE_BOXES;
  // 32767 / 400 is 81.9, so the last strip is a partial one and the job ends after 82 sheets.
  EXPECT_EQ(far->reportWidth, INT32_MAX);
  EXPECT_EQ(print(far), 0);
  // 32767 pixels in strips of 400.
  EXPECT_EQ(pngCount(), 82);
}

TEST_F(PrintTest, NewspaperColumnsPutThreePagesSideBySide) {
  ReportObject* columns = report(9);
  ASSERT_NE(columns, nullptr);
  // Nine rows are three pages of one column. Three columns of 120 take 360 of the 400 pixels, so
  // they share one sheet, and the start notice counts that sheet and not the columns.
  columns->printColumns = 3;
  columns->printColumnsWidth = 120;
  EXPECT_EQ(print(columns), 0);
  EXPECT_EQ(told(GFN_PRINTSTART), 1);
  ASSERT_EQ(pngCount(), 1);
  for (int column = 0; column < 3; ++column) {
    SCOPED_TRACE(column);
    // A height of 250 lies in the third row of a column, which shows that a column is filled to
    // its bottom. 10 pixels in is on the bar, 60 pixels in is past it.
    EXPECT_TRUE(dark(page(1), column * 120 + 10, 250));
    EXPECT_FALSE(dark(page(1), column * 120 + 60, 250));
  }
}

TEST_F(PrintTest, AStripOrColumnWidthOfNothingStillEndsTheJob) {
  ReportObject* columns = report(3);
  ASSERT_NE(columns, nullptr);
  columns->printColumns = 2;
  // Stepping across the paper by a width of 0 would not move on. The job still has to end, with
  // the one sheet the three rows need.
  columns->printColumnsWidth = 0;
  EXPECT_EQ(print(columns), 0);
  EXPECT_EQ(pngCount(), 1);
}

TEST_F(PrintTest, MarginsInPixelsLessTheUnprintableBorder) {
  // 2540 tenths of a millimetre are 10 inches, 1000 pixels at this resolution. The border takes
  // 100 on either side and leaves the 800 asserted below.
  printerSetup().dpi = 100;
  printerSetup().paperWidth = 2540;   // 10 inches, 1 inch of it unprintable on each side
  printerSetup().paperLength = 2540;
  printerSetup().marginTenthsMm = 254;
  ReportObject* margins = report(1);
  ASSERT_NE(margins, nullptr);
  margins->units = UNITS_THOUSANDTHS_INCH;
  margins->printerDpiX = margins->printerDpiY = 100;
  // The metrics are called here without a job, so the test supplies the printing state and the
  // printer DC itself.
  margins->stateFlags |= STATE_PRINTING;
  HDC dc = gfPrinterDC(margins, 0);
  ASSERT_NE(dc, 0);
  ASSERT_EQ(GetDeviceCaps(dc, HORZRES), 800);
  struct Case {
    int32_t left, right, top, bottom;
    int leftPx, rightPx, topPx, bottomPx;
  };
  // A negative right or bottom value is the size of the printed area, measured from the opposite
  // margin: -7000 under a top margin of 0 leaves 800 - 700 = 100 pixels, which the border uses up.
  // In the last case 600 - 100 and 500 - 100 add up to 900, more than the 800 there are.
  const Case cases[] = {
      {1500, -6000, 0, 0, 50, 0, 0, 0},        // right: 800 - 150 - 600 = 50 px, less the 100 border
      {1500, -5000, 0, -7000, 50, 50, 0, 0},   // 150 from the right edge of the printable width
      {0, 0, 2000, -4000, 0, 0, 100, 100},     // bottom: 800 - 200 - 400, less the border
      {6000, 5000, 0, 0, 0, 0, 0, 0},          // no room left between them: both dropped
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.left);
    margins->printMarginLeft = c.left;
    margins->printMarginRight = c.right;
    margins->printMarginTop = c.top;
    margins->printMarginBottom = c.bottom;
    gfPrintPageMetrics(margins, dc, 800, 800);
    EXPECT_EQ(margins->marginLeftPx, c.leftPx);
    EXPECT_EQ(margins->marginRightPx, c.rightPx);
    EXPECT_EQ(margins->marginTopPx, c.topPx);
    EXPECT_EQ(margins->marginBottomPx, c.bottomPx);
  }
  // The DC was opened outside a job, so the test closes it and frees the names that go with it.
  DeleteDC(dc);
  gfPrintFreeJobNames(margins);
}

TEST_F(PrintTest, AQuitMessageEndsTheJobAndIsPostedAgain) {
  ReportObject* three = report(9);
  ASSERT_NE(three, nullptr);
  // The message is waiting before the job starts, and the job meets it when it looks at the queue
  // between its steps.
  PostQuitMessage(3);
  EXPECT_EQ(print(three), -1);
  // The quit may be noticed before or after the first page is announced, so both are accepted.
  EXPECT_TRUE(pagesTold().size() <= 1u);
  EXPECT_EQ(pngCount(), 0) << "the aborted document leaves no pages";
  EXPECT_EQ(three->printAbort, 0) << "the abort ends with the job";
  // The job took WM_QUIT out of the queue to see it. If it were not posted again, the
  // application's own message loop would go on running.
  MSG message{};
  ASSERT_TRUE(PeekMessage(&message, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.message, static_cast<UINT>(WM_QUIT));
}

TEST_F(PrintTest, ADocumentThatCannotStartPrintsNothingButTheHostHearsStartAndEnd) {
  // The port names a file in a folder that does not exist, so the document cannot be opened.
  ASSERT_TRUE(installDefaultPrinter((root / "missing" / "folder" / "out.pdf").string().c_str()));
  ReportObject* three = report(9);
  ASSERT_NE(three, nullptr);
  EXPECT_EQ(print(three), -1);
  EXPECT_EQ(told(GFN_PRINTSTART), 3);
  // The end notice comes although nothing was printed, so a host that prepares something at the
  // start gets its chance to undo it.
  EXPECT_EQ(told(GFN_PRINTEND), 0);
  EXPECT_TRUE(pagesTold().empty());
  EXPECT_EQ(three->stateFlags & STATE_PRINTING, 0u);
}

// A printer whose port is a folder deeper than the eighty characters the
// entry once was cut to prints into that folder and nowhere beside it.
TEST_F(PrintTest, ALongPortPrintsWhereItNames) {
  // The folder name of 100 letters is longer than eighty characters by itself, wherever the
  // temporary directory lies.
  const fs::path deep = root / "out" / std::string(100, 'p') / "pages";
  fs::create_directories(deep);
  ASSERT_TRUE(installDefaultPrinter((deep.string() + "/").c_str()));
  ReportObject* three = report(3);
  ASSERT_NE(three, nullptr);
  EXPECT_EQ(print(three), 0);
  EXPECT_TRUE(fs::exists(deep / "Gridform.pdf"));
  EXPECT_TRUE(fs::exists(deep / "Gridform-1.png"));
  EXPECT_EQ(pngCount(), 0) << "nothing lands in a folder of a cut path";
}

// The disk fills as the document is finished: the job fails, tells the
// person so, and leaves no part of its document behind.
TEST_F(PrintTest, ADocumentThatCannotBeFinishedFailsTheJobWithItsMessage) {
  // Stands in for the person at the screen: keeps the text of a message box and answers OK.
  struct Person : Responder {
    int messageBox(HWND, const std::string& text, const std::string&, UINT) override {
      said.push_back(text);
      return IDOK;
    }
    std::vector<std::string> said;
  } person;
  ScopedResponder answering(person);
  ReportObject* six = report(6);
  ASSERT_NE(six, nullptr);
  six->modeFlags &= ~MODE_NO_MESSAGE_BOXES;
  onNotice = [](uint16_t code, intptr_t) -> LRESULT {
    // The end notice comes after the last page and before the document is finished. Arming the
    // fault here lets both pages through and makes the finishing step fail.
    if (code == GFN_PRINTEND) faultArm(FaultPoint::PrintOutput, 1, -1);
    return 0;
  };
  EXPECT_EQ(print(six), -1);
  // Disarmed before the second job, which has to print normally.
  faultReset();
  EXPECT_EQ(told(GFN_PRINTEND), 2) << "both pages were printed before the end failed";
  EXPECT_TRUE(fs::is_empty(root / "out"));
  ASSERT_EQ(person.said.size(), 1u);
  // The message has to name the place that could not be written to.
  EXPECT_NE(person.said[0].find((root / "out").string()), std::string::npos) << person.said[0];
  EXPECT_EQ(six->stateFlags & STATE_PRINTING, 0u);
  // The hook would arm the fault again at the end of the next job.
  onNotice = nullptr;
  person.said.clear();
  EXPECT_EQ(print(six), 0) << "the next job prints";
  EXPECT_TRUE(person.said.empty());
  EXPECT_TRUE(fs::exists(root / "out" / "Gridform.pdf"));
}

TEST_F(PrintTest, ASecondJobIsRefusedWhileOneRuns) {
  ReportObject* first = report(6);
  ReportObject* second = report(3);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  int32_t nested = 0;
  int32_t cancelOther = 0;
  onNotice = [&](uint16_t code, intptr_t) -> LRESULT {
    if (code == GFN_PRINTPAGE) {
      // Calls gfPrintReport directly, because `print` would change `printing` and the host would
      // then read the first job's later notices from the wrong report.
      nested = gfPrintReport(second, 1, 0);
      cancelOther = gfPrintCancel(second);
    }
    return 0;
  };
  EXPECT_EQ(print(first), 0);
  EXPECT_EQ(nested, -1);
  EXPECT_EQ(cancelOther, -1);
  EXPECT_EQ(gfPrintCancel(first), -1) << "not printing any more";
}

TEST_F(PrintTest, ACancelledJobLeavesAReportThatPrintsNormallyAfterwards) {
  ReportObject* three = report(9);
  ASSERT_NE(three, nullptr);
  onNotice = [&](uint16_t code, intptr_t page) -> LRESULT {
    if (code == GFN_PRINTPAGE && page == 2) {
      // 1 means the running job took the request. The job stops at its next check and returns -1,
      // not from inside this call.
      EXPECT_EQ(gfPrintCancel(three), 1);
    }
    return 0;
  };
  EXPECT_EQ(print(three), -1);
  // Both marks must be cleared with the job, or the next one on this report would stop as soon as
  // it looked at them.
  EXPECT_EQ(three->printAbort, 0);
  EXPECT_EQ(three->printCancelled, 0);
  EXPECT_EQ(pngCount(), 0);

  // Without this the hook would cancel the second job at page 2 as well.
  onNotice = nullptr;
  notices.clear();
  EXPECT_EQ(print(three), 0);
  EXPECT_EQ(pngCount(), 3);
  EXPECT_TRUE(dark(page(3), 10, 10));
}

// Leaves everything to the default handling, so destroying the window frees nothing of the report;
// the test does that part itself.
LRESULT CALLBACK controlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(window, message, wParam, lParam);
}

TEST_F(PrintTest, AControlDestroyedMidJobGivesEverythingBack) {
  WNDCLASS windowClass{};
  windowClass.lpfnWndProc = controlProc;
  // Room for the report's pointer, which SetWindowLong stores at offset 0 below.
  windowClass.cbWndExtra = sizeof(LONG_PTR);
  windowClass.lpszClassName = "print_test_control";
  RegisterClass(&windowClass);
  ReportObject* three = report(9);
  ASSERT_NE(three, nullptr);
  HWND window = CreateWindow("print_test_control", "", WS_POPUP, 0, 0, 200, 200, 0, 0, 0, nullptr);
  SetWindowLong(window, 0, reinterpret_cast<LONG_PTR>(three));
  three->window = window;
  // With boxes allowed and job flag 0 the abort dialog is up when the window goes, so closing it
  // is tested too.
  three->modeFlags &= ~MODE_NO_MESSAGE_BOXES;
  onNotice = [&](uint16_t code, intptr_t page) -> LRESULT {
    if (code == GFN_PRINTPAGE && page == 2) DestroyWindow(window);
    return 0;
  };
  // Counted after the window exists and before the job opens anything, so that what is left over
  // at the end belongs to the job.
  const std::size_t objectsBefore = gdiLiveObjectCount();
  CATCHBUF point;
  const int code = catchPoint(point, [&] {
    // Set inside the guarded call, so the report refers to the catch point while it is in force.
    // The job leaves through it and `print` does not return, which is why the result is not looked
    // at.
    three->catchBuffer = &point;
    print(three, 0);
  });
  EXPECT_NE(code, 0) << "the job unwinds to the control's catch point";
  // The active report and the dialog are shared by all jobs. Left set after the unwinding, they
  // would have the next job refused.
  EXPECT_EQ(gfPrintActiveReport(), nullptr);
  EXPECT_EQ(gfPrintAbortDialog(), 0);
  gfPaintFreeGdiCache(three, 0);  // the control's own clean-up, which a real control runs as it dies
  EXPECT_EQ(gdiLiveObjectCount(), objectsBefore) << "printer DC, snapshot and regions are gone";
  EXPECT_EQ(pngCount(), 0) << "the document was aborted";
  UnregisterClass("print_test_control", 0);

  onNotice = nullptr;
  // A new report, as the first one still refers to the destroyed window.
  ReportObject* next = report(3);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(print(next), 0);
  EXPECT_EQ(pngCount(), 1);
}

TEST_F(PrintTest, TheDefaultPrinterComesFromWinIni) {
  const std::string port = (root / "out").string() + "/";
  // The entry reads device, driver, port. Empty fields between extra commas are skipped, so this
  // text gives the same three parts as one without them.
  ASSERT_TRUE(WriteProfileString("windows", "device", (",,Gridform Printer,,GFPRINT," + port).c_str()));
  std::string buffer;
  char* driver = nullptr;
  char* device = nullptr;
  char* where = nullptr;
  ASSERT_EQ(gfPrintGetDefaultPrinter(&driver, &device, &where, &buffer), 1);
  EXPECT_STREQ(device, "Gridform Printer");
  EXPECT_STREQ(driver, "GFPRINT");
  EXPECT_EQ(where, port);
  EXPECT_EQ(gfPrintHasDefaultPrinter(), 1);
  // Two fields leave no port, and an entry that is not complete counts as no default printer.
  ASSERT_TRUE(WriteProfileString("windows", "device", "Gridform Printer,GFPRINT"));
  EXPECT_EQ(gfPrintGetDefaultPrinter(&driver, &device, &where, &buffer), 0);
  EXPECT_EQ(gfPrintHasDefaultPrinter(), 0);
  ReportObject* none = report(3);
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(print(none), -1) << "no printer, no job";
  // The host hears nothing here, unlike with a document that cannot start, where start and end are
  // still told.
  EXPECT_TRUE(notices.empty());
}

TEST_F(PrintTest, ACallersDcPrintsIntoTheCallersDocumentWhenItsJobBlockHoldsIt) {
  ReportObject* three = report(9);
  ASSERT_NE(three, nullptr);
  std::string buffer;
  char* driver = nullptr;
  char* device = nullptr;
  char* port = nullptr;
  ASSERT_EQ(gfPrintGetDefaultPrinter(&driver, &device, &port, &buffer), 1);
  HDC dc = CreateDC(driver, device, port, nullptr);
  ASSERT_NE(dc, 0);
  // The 6 is the length of the document's name, as the STARTDOC escape takes it. The caller's
  // document is open before the report prints.
  ASSERT_GT(Escape(dc, STARTDOC, 6, "caller", nullptr), 0);
  HGLOBAL block = gfPrintNewJobBlock(dc);
  // The handle value next to the real one makes a block that belongs to a different DC.
  HGLOBAL other = gfPrintNewJobBlock(static_cast<HDC>(dc + 1));
  // Set by hand, since the job block and the DC go straight to gfPrintReport in place of the flag
  // and the 0 that `print` passes.
  printing = three;
  EXPECT_EQ(gfPrintReport(three, other, dc), -1) << "the block holds another DC";
  EXPECT_EQ(gfPrintJobDC(static_cast<HGLOBAL>(0xFFFF)), 0);
  EXPECT_EQ(gfPrintReport(three, block, dc), 0);
  EXPECT_EQ(gfPrintAbortDialog(), 0);
  ASSERT_GT(Escape(dc, ENDDOC, 0, nullptr, nullptr), 0) << "the document is still the caller's";
  // The picture has the name of the caller's document, and its number 3 shows that all three pages
  // went into it.
  EXPECT_TRUE(fs::exists(root / "out" / "caller-3.png"));
  DeleteDC(dc);
  GlobalFree(block);
  GlobalFree(other);
}

TEST_F(PrintTest, AReportsOwnPrintFileIsUsedOnlyWhenAllowed) {
  ReportObject* one = report(3);
  ASSERT_NE(one, nullptr);
  const std::string elsewhere = (root / "elsewhere.pdf").string();
  one->printFileName = const_cast<char*>(elsewhere.c_str());
  // A refused file name does not fail the job: it prints to the printer's own port and returns 0.
  EXPECT_EQ(print(one), 0);
  EXPECT_FALSE(fs::exists(elsewhere)) << "a report may not choose where its output goes";
  EXPECT_TRUE(fs::exists(root / "out" / "Gridform.pdf"));

  gfPrintAllowFileName(elsewhere.c_str());
  EXPECT_EQ(print(one), 0);
  EXPECT_TRUE(fs::exists(elsewhere)) << "the host or print dialog chose it";

  fs::create_directories(root / "allowed");
  const std::string inAllowed = (root / "allowed" / "report.pdf").string();
  // Allows the folder as a whole, so the file in it needs no permission by its own name.
  untrustedAllowDirectory((root / "allowed").string());
  one->printFileName = const_cast<char*>(inAllowed.c_str());
  EXPECT_EQ(print(one), 0);
  EXPECT_TRUE(fs::exists(inAllowed));

  // A folder named through a missing one and back out into a link that
  // leads outside: refused, and neither folder is made.
  fs::create_directories(root / "outside");
  fs::create_symlink(root / "outside", root / "allowed" / "toout");
  // Read as text, the path comes down to "allowed/toout", inside the allowed folder; followed
  // through the link, it ends in "outside".
  const std::string throughMissing = (root / "allowed" / "missing" / ".." / "toout").string() + "/";
  one->printFileName = const_cast<char*>(throughMissing.c_str());
  EXPECT_EQ(print(one), 0);
  EXPECT_FALSE(fs::exists(root / "allowed" / "missing"));
  EXPECT_TRUE(fs::is_empty(root / "outside"));
  one->printFileName = nullptr;
}

// A grid report is laid out again at the printer's resolution: its columns
// keep the screen's proportions, a column that would cross the edge of the
// paper starts on the next sheet, and the screen's layout comes back after.
TEST_F(PrintTest, GridColumnsAreLaidOutOnThePapersStrips) {
  std::string columns;
  // The three columns are all declared at x 0, so their places come from the grid's layout and not
  // from the text.
  for (int i = 1; i <= 3; ++i)
    columns += "column(name=c" + std::to_string(i) + " band=detail id=1 x=\"0\" y=\"0\" width=\"150\" height=\"90\" " +
               "background.mode=\"0\" background.color=\"0\")\r\n";
  ReportObject* grid = withRows("header(height=0)\r\nfooter(height=0)\r\ndetail(height=100)", {1}, columns,
                                "units=1 processing=1");
  ASSERT_NE(grid, nullptr);
  ASSERT_NE(grid->gridColumns, nullptr);
  // 127 against the printer's 254 dots per inch doubles sizes on paper.
  grid->screenDpiX = grid->screenDpiY = 127;  // a screen pixel is two printer pixels
  grid->modeFlags |= MODE_NO_MESSAGE_BOXES;
  const auto xOf = [&](const char* name) { return std::string(gfLayoutGeometryAttrs(object(grid, name)).x->text); };
  // Read before the job, to compare with after it. A column is 150 wide and 2 lie between
  // neighbours: 2, then 2 + 150 + 2 = 154, then 306.
  const std::vector<std::string> screen = {xOf("c1"), xOf("c2"), xOf("c3")};
  EXPECT_EQ(screen, (std::vector<std::string>{"2", "154", "306"}));
  EXPECT_EQ(print(grid), 0);
  // Each 150-unit column is 300 printer pixels and has a sheet of its own.
  ASSERT_EQ(pngCount(), 3);
  // Two columns of 300 do not fit in 400, so the next one moves to a new sheet. Pixel 1 lies
  // before the column, 3 and 300 inside it, 304 and 398 past its end.
  for (int sheet = 1; sheet <= 3; ++sheet) {
    SCOPED_TRACE("sheet " + std::to_string(sheet));
    EXPECT_FALSE(dark(page(sheet), 1, 40));
    EXPECT_TRUE(dark(page(sheet), 3, 40));
    EXPECT_TRUE(dark(page(sheet), 300, 40));
    EXPECT_FALSE(dark(page(sheet), 304, 40));
    EXPECT_FALSE(dark(page(sheet), 398, 40)) << "no column crosses the paper's edge";
  }
  EXPECT_EQ((std::vector<std::string>{xOf("c1"), xOf("c2"), xOf("c3")}), screen);
}

TEST_F(PrintTest, ThePdfHasAPageForEverySheet) {
  ReportObject* three = report(9, 0, true);
  ASSERT_NE(three, nullptr);
  three->printDocumentName = const_cast<char*>("A document name longer than thirty-one characters");
  EXPECT_EQ(print(three), 0);
  // The 31 characters end at "thi"; the rest of the name is dropped before the extension is added.
  const fs::path pdf = root / "out" / "A document name longer than thi.pdf";
  ASSERT_TRUE(fs::exists(pdf)) << "the name reaches the driver cut to 31 characters";
  const int pages = pdfPages(pdf);
  if (pages < 0) GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
  EXPECT_EQ(pages, 3);
  for (int page = 1; page <= 3; ++page)
    EXPECT_EQ(pdfPageText(pdf, page), labelledRows(page * 3 - 2, page * 3)) << "page " << page;
  three->printDocumentName = nullptr;
}

}  // namespace
