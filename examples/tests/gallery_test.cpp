// The gallery under testdata/gallery as scripts/gallery makes it: every
// report compiles (one that nests others into a report file holding the
// children in the folder of its name), render_report lays it out into pages
// that carry ink, and
// print_report prints it to a PDF whose text poppler reads back, with no
// heading left unfilled.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "platform/gdi/surface.h"
#include "platform/gdi/tests/picture_match.h"
#include "platform/kernel/tests/temporary_directory.h"

namespace {

namespace fs = std::filesystem;

const fs::path kGallery = fs::path(GF_TESTDATA) / "gallery";

// The standard output of `command`; its exit status in `status`.
std::string output(const std::string& command, int* status) {
  std::string text;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return text;
  char buffer[4096];
  for (std::size_t read; (read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, read);
  *status = pclose(pipe);
  return text;
}

// The pixels of `page` darker than a light grey.
long inkPixels(const Surface& page) {
  long ink = 0;
  for (int y = 0; y < page.height; ++y) {
    const uint32_t* row = page.row(y);
    for (int x = 0; x < page.width; ++x) {
      const uint32_t pixel = row[x];
      const int darkest = std::min({pixel & 0xFF, (pixel >> 8) & 0xFF, (pixel >> 16) & 0xFF});
      ink += darkest < 0xC0 ? 1 : 0;
    }
  }
  return ink;
}

// What each gallery report must show: its pages, and a text of its first
// page and one of its last row.
struct GalleryReport {
  const char* name;
  int pages;
  const char* first;
  const char* last;
};

const GalleryReport kReports[] = {
    {"grid_totals", 1, "Sales by region", "1,884.00"},
    {"form_edit_styles", 1, "Fjord Traders", "Baltic Supply"},
    {"address_labels", 1, "Ada Byron", "Boston MA"},
    {"crosstab_quarters", 1, "Q1", "640"},
    {"quarterly_summary", 1, "Quarterly summary", "8,410.25"},
    {"graph_columns", 1, "North", "150.00"},
    {"graph_pie", 1, "35.71%", "Gears"},
    {"graph_dates", 1, "Power", "11.5"},
    {"graph_per_group", 1, "Region North", "Gears"},
};

// What the tools are given for gallery report `name`: its source, or, when
// a folder of its name holds the sources of the reports it nests, a report
// file made in `work` of the report with those children, as a saved report
// carries its children. Empty after a failure to make it.
std::string shownReport(const std::string& name, TemporaryDirectory& work) {
  const std::string source = (kGallery / (name + ".grf")).string();
  const fs::path children = kGallery / name;
  if (!fs::is_directory(children)) return source;
  std::string command = GF_MAKE_REPORT_FILE;
  for (const auto& entry : fs::directory_iterator(children)) {
    if (entry.path().extension() != ".grf") continue;
    command += " --child '" + entry.path().stem().string() + "=" + entry.path().string() + "'";
  }
  const std::string file = work.file(name + ".gfr");
  int status = -1;
  const std::string made = output(command + " '" + source + "' '" + file + "'", &status);
  EXPECT_EQ(status, 0) << name << ":\n" << made;
  return status == 0 ? file : std::string();
}

TEST(Gallery, EveryReportRendersInkedPagesAndPrintsItsTexts) {
  std::set<std::string> shipped;
  for (const auto& entry : fs::directory_iterator(kGallery))
    if (entry.path().extension() == ".grf") shipped.insert(entry.path().stem().string());
  std::set<std::string> checked;
  for (const GalleryReport& report : kReports) checked.insert(report.name);
  EXPECT_EQ(shipped, checked) << "each gallery report has its line here";

  const bool poppler = fs::exists("/usr/bin/pdftotext");
  for (const GalleryReport& report : kReports) {
    TemporaryDirectory work;
    const std::string source = shownReport(report.name, work);
    ASSERT_FALSE(source.empty()) << report.name;
    int status = -1;
    const std::string rendered =
        output(std::string(GF_RENDER_REPORT) + " '" + source + "' '" + work.file("pages") + "'", &status);
    ASSERT_EQ(status, 0) << report.name << ":\n" << rendered;
    int pages = 0;
    while (fs::exists(work.file("pages/page-" + std::to_string(pages + 1) + ".png"))) ++pages;
    EXPECT_EQ(pages, report.pages) << report.name;
    for (int page = 1; page <= pages; ++page) {
      std::shared_ptr<Surface> picture = readSurfacePng(work.file("pages/page-" + std::to_string(page) + ".png"));
      ASSERT_NE(picture, nullptr) << report.name << " page " << page;
      EXPECT_GT(inkPixels(*picture), 2000) << report.name << " page " << page << " is blank";
    }

    const std::string printed =
        output(std::string(GF_PRINT_REPORT) + " '" + source + "' '" + work.file("printed") + "'", &status);
    ASSERT_EQ(status, 0) << report.name << ":\n" << printed;
    fs::path pdf;
    for (const auto& entry : fs::directory_iterator(work.file("printed")))
      if (entry.path().extension() == ".pdf") pdf = entry.path();
    ASSERT_FALSE(pdf.empty()) << report.name << " printed no PDF:\n" << printed;
    if (!poppler) continue;
    const std::string text = output("pdftotext -layout '" + pdf.string() + "' - 2>/dev/null", &status);
    EXPECT_NE(text.find(report.first), std::string::npos) << report.name << ":\n" << text;
    EXPECT_NE(text.find(report.last), std::string::npos) << report.name << ":\n" << text;
    // A crosstab heading the calculation did not fill keeps its "@" token.
    EXPECT_EQ(text.find('@'), std::string::npos) << report.name << ":\n" << text;
  }
  if (!poppler) GTEST_SKIP() << "poppler-utils (pdftotext) is not installed: the printed texts were not read";
}

// The graph reports' pages show the charts of their rows; each page is held
// to the picture checked in beside the report.
TEST(Gallery, EachGraphReportsPageIsItsCheckedInPicture) {
  for (const char* name : {"graph_columns", "graph_pie", "graph_dates", "graph_per_group"}) {
    TemporaryDirectory work;
    const std::string source = (kGallery / (std::string(name) + ".grf")).string();
    int status = -1;
    const std::string rendered =
        output(std::string(GF_RENDER_REPORT) + " '" + source + "' '" + work.file("pages") + "'", &status);
    ASSERT_EQ(status, 0) << name << ":\n" << rendered;
    std::shared_ptr<Surface> page = readSurfacePng(work.file("pages/page-1.png"));
    ASSERT_NE(page, nullptr) << name;
    expectMatchesPicture(*page, (kGallery / "pictures" / (std::string(name) + ".png")).string());
  }
}

}  // namespace
