// Reports printed to PDF: every page of the sample report and of a grouped
// grid report is vector (text in embedded fonts, no page pictures) and shows
// what the raster printer's PNG page shows, and a long report's PDF is one
// that poppler reads without a warning.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "data/filter/row_filter.h"
#include "data/groups/group_breaks.h"
#include "data/recalculation.h"
#include "data/row_buffers.h"
#include "data/row_records.h"
#include "data/row_values.h"
#include "data/sort/row_sort.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/gdi/printer.h"
#include "platform/gdi/tests/printed_pdf.h"
#include "platform/kernel/settings_directory.h"
#include "platform/policy/untrusted_content.h"
#include "render/print/print_report.h"
#include "render/tests/report_fixture.h"
#include "runtime/memory/pool_heap.h"

namespace fs = std::filesystem;

namespace {

// Prints reports to a printer that writes into a temporary directory, then reads the output files
// back and checks them. SetUp points the settings and the default printer at that directory before
// a test builds its report with sampleReport, gridReport or its own source text. gfPrintReport
// then leaves a PDF, and with page pictures on also one PNG per sheet, named after the report's
// document. The PNG pages serve as the expected picture for the PDF pages, which are read with the
// poppler tools. Printer setup, settings directory and allowed directories outlive a test, so
// TearDown puts them back.
class PrintedPdfTest : public ReportTest {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's files;
    // remove_all clears what an earlier process with the same id may have left.
    root = fs::temp_directory_path() / ("printed_pdf_test_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "out");
    setSettingsDirectory(root.string());
    // The copy must be taken before the next two lines, because printerSetup() hands out the live
    // settings and TearDown writes this copy back.
    saved = printerSetup();
    printerSetup().dpi = 300;
    printerSetup().pagePictures = true;
    ASSERT_TRUE(installDefaultPrinter((root / "out").string().append("/").c_str()));
  }
  void TearDown() override {
    untrustedClearDirectories();
    printerSetup() = saved;
    setSettingsDirectory("");
    fs::remove_all(root);
  }

  // A grid report with grid lines of `rows` numbered customers, in groups
  // of 25 with coloured group headers.
  ReportObject* gridReport(int rows) {
    ReportObject* report = compiled(
        "gridform(units=1 processing=1 grid.lines=1)\r\n"
        "header(height=24)\r\nfooter(height=0)\r\ndetail(height=20)\r\n"
        "table(column=(type=long name=k dbname=\"t.k\") column=(type=char(20) name=n dbname=\"t.n\")"
        " retrieve=\"select k, n from t\")\r\n"
        "text(name=k_t band=header x=\"2\" y=\"2\" width=\"80\" height=\"18\" text=\"Number\")\r\n"
        "text(name=n_t band=header x=\"84\" y=\"2\" width=\"200\" height=\"18\" text=\"Name\")\r\n"
        "column(name=k band=detail id=1 x=\"2\" y=\"2\" width=\"80\" height=\"16\")\r\n"
        "column(name=n band=detail id=2 x=\"84\" y=\"2\" width=\"200\" height=\"16\")\r\n"
        "group(level=1 by=(\"int((k - 1) / 25)\") header.height=16 trailer.height=8 header.color=\"15790320\")\r\n");
    if (report == nullptr) return nullptr;
    report->screenDpiX = report->screenDpiY = 96;
    TableRecord* table = report->table;
    // Each pass grows the row array before it indexes it, and raises the count only after both
    // slots are filled, so a counted row has both values. Slots 1 and 2 match the ids of the
    // columns k and n.
    for (int row = 0; row < rows; ++row) {
      tblGrowRowArray(report, &table->primary, row);
      tblNewRowRecord(report, table->primary.rows, row);
      auto* number = static_cast<int32_t*>(shPoolAlloc(report->heap, sizeof(int32_t), report->allocTag));
      *number = row + 1;
      rowSlot(table->primary.rows[row], 1) = number;
      const std::string name = "Customer " + std::to_string(row + 1);
      // One byte more than the name's length, for the closing zero that strcpy writes.
      auto* text = static_cast<char*>(shPoolAlloc(report->heap, static_cast<uint32_t>(name.size() + 1), report->allocTag));
      std::strcpy(text, name.c_str());
      rowSlot(table->primary.rows[row], 2) = text;
      table->primary.count = row + 1;
    }
    // Runs after the last row is in place, because the breaks come from the values of k: rows 1 to
    // 25 give int((k - 1) / 25) = 0, and row 26 gives 1 and opens the next group.
    tblComputeGroupBreaks(report, 0);
    report->modeFlags |= MODE_NO_MESSAGE_BOXES;
    return report;
  }

  // The sample report with its DATA rows filtered, sorted and grouped as a
  // retrieve leaves them.
  ReportObject* sampleReport() {
    untrustedAllowDirectory(std::string(GF_TESTDATA) + "/reports");
    std::ifstream file(std::string(GF_TESTDATA) + "/reports/sample.grf", std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    const std::string source = text.str();
    // Drops the first line of the file and compiles the rest. Without a line break, find returns
    // npos, npos + 1 wraps to 0 and the whole text is compiled.
    ReportObject* report = compiled(source.substr(source.find('\n') + 1));
    if (report == nullptr) return nullptr;
    report->modeFlags |= MODE_NO_MESSAGE_BOXES;
    tblCopyDataRows(report);
    // The order matters: filtering decides which rows remain, sorting brings the rows of a group
    // together, and only then can breaks between neighbouring rows be found. Computed fields are
    // refreshed last, over the final rows and groups.
    applyFilter(report, 0, 0);
    tblSortNoRedraw(report, 0);
    tblComputeGroupBreaks(report, 1);
    gfRefreshComputed(report);
    return report;
  }

  // The job's PNG pages, in order.
  std::vector<fs::path> pngPages(const std::string& document) const {
    std::vector<fs::path> pages;
    // Counts up from 1 and stops at the first missing number, so a job without pictures gives an
    // empty list; callers assert on the list before they use it.
    for (int page = 1; fs::exists(root / "out" / (document + "-" + std::to_string(page) + ".png")); ++page)
      pages.push_back(root / "out" / (document + "-" + std::to_string(page) + ".png"));
    return pages;
  }

  // Holds every page of the job's PDF (each sheet `copies` times) to its
  // PNG page, and its fonts to embedded subsets.
  void expectVectorPagesShowTheRaster(const std::string& document, int copies, const std::string& name) {
    const fs::path pdf = root / "out" / (document + ".pdf");
    const std::vector<fs::path> sheets = pngPages(document);
    ASSERT_FALSE(sheets.empty());
    const std::string info = commandOutput("pdfinfo '" + pdf.string() + "'", true);
    // The line break in the pattern ends the number: three sheets in two copies must read 6, and
    // 60 would not match.
    EXPECT_TRUE(std::regex_search(info, std::regex("Pages: +" + std::to_string(sheets.size() * copies) + "\\n"))) << info;
    POINT offset{};
    // This device context prints nothing; it is opened only to ask for the printing offset, which
    // the page comparison needs to line up the PDF page with the raster.
    HDC printer = CreateDC(PRINTER_DRIVER_NAME, PRINTER_DEVICE_NAME, (root / "out").string().c_str(), nullptr);
    Escape(printer, GETPRINTINGOFFSET, 0, nullptr, &offset);
    DeleteDC(printer);
    for (std::size_t sheet = 0; sheet < sheets.size(); ++sheet) {
      SCOPED_TRACE(sheets[sheet].string());
      std::shared_ptr<Surface> raster = readSurfacePng(sheets[sheet].string());
      ASSERT_NE(raster, nullptr);
      // Copies of a sheet lie next to each other in the PDF and page numbers start at 1. With two
      // copies, sheet index 1 is compared with pages 3 and 4.
      for (int copy = 0; copy < copies; ++copy)
        expectPdfPageShowsRaster(pdf, static_cast<int>(sheet) * copies + copy + 1, *raster, offset, 300, 150,
                                 name + "-" + std::to_string(sheet + 1));
    }
    const std::string fonts = pdfFontLines(pdf);
    EXPECT_NE(fonts.find("Liberation"), std::string::npos) << fonts;
    EXPECT_EQ(fonts.find("Type 3"), std::string::npos) << fonts;
    // A font line ends in three yes/no columns, embedded, subset and unicode, followed by an
    // object number. The pattern needs two more such columns after the "no", so only a "no" under
    // embedded matches.
    EXPECT_FALSE(std::regex_search(fonts, std::regex(" no +(yes|no) +(yes|no) +[0-9]"))) << "every font embedded: " << fonts;
  }

  fs::path root;
  PrinterSetup saved;
};

TEST_F(PrintedPdfTest, EveryPageOfTheSampleAndOfAGroupedGridReportShowsTheRaster) {
  if (!havePopplerTools()) GTEST_SKIP() << "poppler-utils is not installed";
  ReportObject* sample = sampleReport();
  ASSERT_NE(sample, nullptr);
  ASSERT_EQ(gfPrintReport(sample, 1, 0), 0);
  // Each sheet is expected twice in the PDF, although it has a single PNG page.
  expectVectorPagesShowTheRaster("Order list", 2, "sample");

  // 130 rows make five full groups of 25 and a last one of five, rows 126 to 130.
  ReportObject* grid = gridReport(130);
  ASSERT_NE(grid, nullptr);
  ASSERT_EQ(gfPrintReport(grid, 1, 0), 0);
  expectVectorPagesShowTheRaster("Gridform", 1, "grid");
  const fs::path pdf = root / "out" / "Gridform.pdf";
  // tail skips the two heading lines of the pdfimages listing, so an empty result means that no
  // image is listed.
  EXPECT_EQ(commandOutput("pdfimages -list '" + pdf.string() + "' | tail -n +3"), "")
      << "a grid report's pages are all paths and text";
  // -layout keeps cells of one row on one text line, which both patterns rely on. The word
  // boundaries keep row 11 or "Customer 10" from passing as row 1.
  const std::string text = commandOutput("pdftotext -layout -f 1 -l 1 '" + pdf.string() + "' -");
  EXPECT_TRUE(std::regex_search(text, std::regex("Number +Name"))) << text;
  EXPECT_TRUE(std::regex_search(text, std::regex("\\b1 +Customer 1\\b"))) << text;
}

// A picture with a transparent colour printed over a black rectangle: the
// rectangle shows through the picture's white pixels on the raster page and
// on the PDF page alike, and its other pixels are the picture's.
TEST_F(PrintedPdfTest, AMaskedPictureShowsThePageThroughItsTransparentColour) {
  if (!havePopplerTools()) GTEST_SKIP() << "poppler-utils is not installed";
  // The bitmap's file name is relative, so the test works from the test data directory while it
  // compiles and prints.
  char saved[PATH_MAX] = "";
  ASSERT_NE(getcwd(saved, sizeof saved), nullptr);
  ASSERT_EQ(chdir(GF_TESTDATA), 0);
  untrustedAllowDirectory(std::string(GF_TESTDATA) + "/images");
  // 100 screen dots an inch on a 300-dot printer: a picture pixel of ten
  // units is thirty printer pixels.
  ReportObject* report = compiled(
      "gridform(units=1)\r\nheader(height=0)\r\nfooter(height=0)\r\ndetail(height=80)\r\n"
      "table(column=(type=long name=k dbname=\"t.k\") retrieve=\"select k from t\")\r\n"
      "rectangle(name=under band=detail x=\"0\" y=\"0\" width=\"80\" height=\"60\" brush.hatch=\"6\" "
      "brush.color=\"0\" pen.style=\"5\" pen.width=\"0\" pen.color=\"0\" background.mode=\"1\")\r\n"
      "bitmap(name=picture band=detail x=\"10\" y=\"10\" width=\"40\" height=\"30\" filename=\"images/rgb24.bmp\" "
      "transparentcolor=\"16777215\")\r\n");
  ASSERT_NE(report, nullptr);
  report->screenDpiX = report->screenDpiY = 100;
  report->modeFlags |= MODE_NO_MESSAGE_BOXES;
  TableRecord* table = report->table;
  // One row is enough to print the detail band once. The column k gets no value here, since no
  // object in the band shows it.
  tblGrowRowArray(report, &table->primary, 0);
  tblNewRowRecord(report, table->primary.rows, 0);
  table->primary.count = 1;
  const int32_t printed = gfPrintReport(report, 1, 0);
  // The directory is put back before the print result is asserted, because a failing ASSERT leaves
  // the test at once.
  ASSERT_EQ(chdir(saved), 0);
  ASSERT_EQ(printed, 0);
  const std::vector<fs::path> sheets = pngPages("Gridform");
  ASSERT_EQ(sheets.size(), 1u);
  std::shared_ptr<Surface> raster = readSurfacePng(sheets[0].string());
  ASSERT_NE(raster, nullptr);
  // Picture pixel (x, y) covers printer pixels 30 + 30x ... on each axis.
  const auto at = [&](int x, int y) { return raster->row(45 + 30 * y)[45 + 30 * x] & 0xFFFFFF; };
  EXPECT_EQ(at(0, 0), RGB(255, 0, 0));
  EXPECT_EQ(at(3, 0), RGB(0, 0, 0)) << "white is left out";
  EXPECT_EQ(at(1, 2), RGB(0, 0, 0)) << "white is left out";
  EXPECT_EQ(at(2, 1), RGB(255, 0, 255));
  POINT offset{};
  HDC printer = CreateDC(PRINTER_DRIVER_NAME, PRINTER_DEVICE_NAME, (root / "out").string().c_str(), nullptr);
  Escape(printer, GETPRINTINGOFFSET, 0, nullptr, &offset);
  DeleteDC(printer);
  expectPdfPageShowsRaster(root / "out" / "Gridform.pdf", 1, *raster, offset, 300, 150, "masked-picture");
}

TEST_F(PrintedPdfTest, APdfOfTenThousandRowsOpensWithoutWarnings) {
  if (!havePopplerTools()) GTEST_SKIP() << "poppler-utils is not installed";
  // Only the PDF is examined here, so no PNG page is needed for any of the many sheets.
  printerSetup().pagePictures = false;
  ReportObject* grid = gridReport(10000);
  ASSERT_NE(grid, nullptr);
  ASSERT_EQ(gfPrintReport(grid, 1, 0), 0);
  const fs::path pdf = root / "out" / "Gridform.pdf";
  const std::string info = commandOutput("pdfinfo '" + pdf.string() + "'", true);
  std::smatch pages;
  ASSERT_TRUE(std::regex_search(info, pages, std::regex("Pages: +([0-9]+)"))) << info;
  // The detail rows alone are 10000 * 20 = 200000 units high, over 2000 inches at 96 to the inch;
  // 150 pages would have to hold nearly 14 inches each.
  EXPECT_GT(std::stoi(pages[1]), 150);
  EXPECT_EQ(info.find("Error"), std::string::npos) << info;
  EXPECT_EQ(info.find("Warning"), std::string::npos) << info;
  const std::string last = pages[1];
  // The page text goes to /dev/null, so anything left in the output is a message from the tool.
  EXPECT_EQ(commandOutput("pdftotext '" + pdf.string() + "' /dev/null", true), "") << "no warning reading every page";
  const std::string ending = commandOutput("pdftotext -f " + last + " -l " + last + " '" + pdf.string() + "' -");
  // Finding the last customer on the last page shows that the job was not cut short.
  EXPECT_NE(ending.find("Customer 10000"), std::string::npos) << ending;
  // Renders just the last page at a low resolution, which keeps the check quick.
  EXPECT_EQ(commandOutput("pdftoppm -r 30 -f " + last + " -l " + last + " '" + pdf.string() + "' >/dev/null", true), "");
}

}  // namespace
