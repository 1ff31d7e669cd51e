// The page-making examples as a user runs them: print_report prints a
// 60-row report to PDF, render_report renders the same report as PNG pages,
// and the rendered pages are held to the printed ones (poppler reads the
// PDF): as many pages, the same ink in the same places, every row on the
// page printing gave it, and values whose display format does not compile
// shown in the default format. A crosstab prints what it computes from its
// rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/surface.h"
#include "platform/kernel/tests/temporary_directory.h"

namespace {

namespace fs = std::filesystem;

const std::string kReport = std::string(GF_TESTDATA) + "/reports/sixty_rows.grf";

// The standard output of `command`, with its exit status in `status`.
std::string output(const std::string& command, int* status = nullptr) {
  std::string text;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return text;
  char buffer[4096];
  for (std::size_t read; (read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, read);
  const int result = pclose(pipe);
  if (status != nullptr) *status = result;
  return text;
}

bool havePoppler() { return fs::exists("/usr/bin/pdftoppm") && fs::exists("/usr/bin/pdftotext"); }

// Which cells of a grid of `cell`-pixel squares hold ink (a pixel darker
// than mid grey), row by row, over `width` x `height` pixels of `page` from
// (`originX`, `originY`).
std::vector<bool> inkCells(const Surface& page, int originX, int originY, int width, int height, int cell) {
  std::vector<bool> cells;
  for (int top = 0; top + cell <= height; top += cell) {
    for (int left = 0; left + cell <= width; left += cell) {
      bool ink = false;
      for (int y = top; y < top + cell && !ink; ++y) {
        for (int x = left; x < left + cell && !ink; ++x) ink = (page.row(originY + y)[originX + x] & 0xFF) < 0x80;
      }
      cells.push_back(ink);
    }
  }
  return cells;
}

constexpr int kCell = 8;

// The inked cells of `from` with no inked cell of `to` at most one cell
// away: row heights rounded at two resolutions drift by a few pixels down
// a page, a missing or added line of text does not.
int unmatchedInk(const std::vector<bool>& from, const std::vector<bool>& to, int columns) {
  const int rows = static_cast<int>(from.size()) / columns;
  int unmatched = 0;
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      if (!from[static_cast<std::size_t>(row * columns + column)]) continue;
      bool near = false;
      for (int y = std::max(0, row - 1); y <= std::min(rows - 1, row + 1) && !near; ++y) {
        for (int x = std::max(0, column - 1); x <= std::min(columns - 1, column + 1) && !near; ++x)
          near = to[static_cast<std::size_t>(y * columns + x)];
      }
      unmatched += near ? 0 : 1;
    }
  }
  return unmatched;
}

class PagePrograms : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!havePoppler()) GTEST_SKIP() << "poppler-utils (pdftoppm, pdftotext) is not installed";
    int status = 0;
    printLog_ = output(std::string(GF_PRINT_REPORT) + " '" + kReport + "' '" + work_.file("printed") + "' 2>&1", &status);
    ASSERT_EQ(status, 0) << printLog_;
    renderLog_ =
        output(std::string(GF_RENDER_REPORT) + " '" + kReport + "' '" + work_.file("rendered") + "' 2>&1", &status);
    ASSERT_EQ(status, 0) << renderLog_;
    pdf_ = work_.file("printed") + "/Sixty rows.pdf";
    ASSERT_TRUE(fs::exists(pdf_)) << printLog_;
  }

  int renderedPages() const {
    int pages = 0;
    while (fs::exists(work_.file("rendered") + "/page-" + std::to_string(pages + 1) + ".png")) ++pages;
    return pages;
  }

  std::string pageText(int page) const {
    const std::string number = std::to_string(page);
    return output("pdftotext -layout -f " + number + " -l " + number + " '" + pdf_ + "' - 2>/dev/null");
  }

  TemporaryDirectory work_;
  std::string printLog_;
  std::string renderLog_;
  std::string pdf_;
};

TEST_F(PagePrograms, RenderedPagesAreThePrintedPages) {
  const int pages = std::stoi(output("pdfinfo '" + pdf_ + "' | sed -n 's/^Pages: *//p'"));
  ASSERT_GE(pages, 2) << "sixty rows need more than one page";
  ASSERT_EQ(renderedPages(), pages) << renderLog_;
  for (int page = 1; page <= pages; ++page) {
    const std::string prefix = work_.file("printed-" + std::to_string(page));
    output("pdftoppm -r 96 -png -singlefile -f " + std::to_string(page) + " -l " + std::to_string(page) + " '" + pdf_ +
           "' '" + prefix + "'");
    std::shared_ptr<Surface> printed = readSurfacePng(prefix + ".png");
    std::shared_ptr<Surface> rendered =
        readSurfacePng(work_.file("rendered") + "/page-" + std::to_string(page) + ".png");
    ASSERT_TRUE(printed && rendered) << "page " << page;
    // A PNG page is the printable area, the PDF page the sheet around it.
    const int borderX = (printed->width - rendered->width) / 2;
    const int borderY = (printed->height - rendered->height) / 2;
    ASSERT_GE(borderX, 0) << "page " << page;
    ASSERT_GE(borderY, 0) << "page " << page;
    // Glyphs drawn at 96 and at 300 dots per inch differ pixel by pixel,
    // but a line of text missing or moved by a row changes many cells.
    const int width = rendered->width;
    const int height = rendered->height;
    const int columns = width / kCell;
    const std::vector<bool> expected = inkCells(*printed, borderX, borderY, width, height, kCell);
    const std::vector<bool> drawn = inkCells(*rendered, 0, 0, width, height, kCell);
    const int inked = static_cast<int>(std::count(expected.begin(), expected.end(), true));
    const int unmatched = unmatchedInk(expected, drawn, columns) + unmatchedInk(drawn, expected, columns);
    EXPECT_LE(unmatched, inked / 20) << "page " << page << ": " << unmatched << " of " << inked
                                     << " inked cells have no ink near them on the other page";
  }
}

TEST_F(PagePrograms, EveryPageHasItsHeaderAndEveryRowItsPlace) {
  const int pages = renderedPages();
  int nextRow = 1;
  for (int page = 1; page <= pages; ++page) {
    const std::string text = pageText(page);
    EXPECT_NE(text.find("Sixty rows"), std::string::npos) << "page " << page << ":\n" << text;
    EXPECT_NE(text.find("Amount"), std::string::npos) << "page " << page << ":\n" << text;
    while (text.find("Row " + std::to_string(nextRow) + " ") != std::string::npos) ++nextRow;
  }
  EXPECT_EQ(nextRow, 61) << "rows from " << nextRow << " on are on no page";
}

// The amounts' format holds a colour the number compiler does not know:
// the values show in the default format, and the log names the format once.
TEST_F(PagePrograms, ValuesOfAFormatThatDoesNotCompileShowInTheDefaultFormat) {
  const std::string first = pageText(1);
  EXPECT_NE(first.find("37.01"), std::string::npos) << first;
  EXPECT_NE(first.find("74.02"), std::string::npos) << first;
  const std::string named = "\"#,##0.00;[RED]-#,##0.00\" does not compile";
  for (const std::string* log : {&printLog_, &renderLog_}) {
    const std::size_t at = log->find(named);
    EXPECT_NE(at, std::string::npos) << *log;
    EXPECT_EQ(log->find(named, at + 1), std::string::npos) << "named more than once:\n" << *log;
  }
}

// Its rows are the crosstab's source: the printed page shows the sums per
// region and quarter under the quarters' own headings, not the headings of
// the design alone.
TEST(PrintedCrosstab, ShowsWhatItComputesFromItsRows) {
  if (!havePoppler()) GTEST_SKIP() << "poppler-utils (pdftotext) is not installed";
  TemporaryDirectory work;
  int status = 0;
  const std::string report = std::string(GF_TESTDATA) + "/reports/crosstab_sales.grf";
  const std::string log = output(std::string(GF_PRINT_REPORT) + " '" + report + "' '" + work.file("printed") + "' 2>&1",
                                 &status);
  ASSERT_EQ(status, 0) << log;
  const std::string text = output("pdftotext -layout '" + work.file("printed") + "/Gridform.pdf' - 2>/dev/null");
  for (const char* line : {"Region   Q1   Q2", "East     13   7", "West     5", "North         1"}) {
    EXPECT_NE(text.find(line), std::string::npos) << line << " in:\n" << text;
  }
}

}  // namespace
