// Compiles a report source file with its DATA rows, or opens a report file
// with its rows and the child definitions its nested reports show, and
// renders its pages as PNG files at screen resolution, printing where each
// file is. The pages
// are those printing makes: the report is printed at 96 dots per inch on
// the platform printer's default paper (Letter), so headers, breaks and
// rows per page are the printed ones.
// Usage: render_report [file.grf | file.gfr] [folder] (defaults:
// testdata/reports/sample.grf and build/render_report).
#include <cstdio>
#include <filesystem>
#include <string>

#include "examples/support/report_control.h"
#include "examples/support/report_rows.h"
#include "examples/support/report_source.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/gdi/printer.h"
#include "platform/gdi/surface_dc.h"
#include "render/print/print_report.h"

namespace {

// The page files the printer wrote into `spool`, in page order, moved to
// `folder` as page-1.png, page-2.png and so on; how many there were.
int collectPages(const std::filesystem::path& spool, const std::filesystem::path& folder) {
  int pages = 0;
  for (;;) {
    std::filesystem::path found;
    const std::string suffix = "-" + std::to_string(pages + 1) + ".png";
    for (const auto& entry : std::filesystem::directory_iterator(spool)) {
      const std::string name = entry.path().filename().string();
      if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
        found = entry.path();
    }
    if (found.empty()) return pages;
    ++pages;
    const std::filesystem::path page = folder / ("page-" + std::to_string(pages) + ".png");
    std::error_code moved;
    std::filesystem::rename(found, page, moved);
    if (moved) return pages - 1;
    std::printf("page %d: %s\n", pages, page.c_str());
  }
}

// Removes the page files of an earlier run from `folder`, and nothing else.
void removeOldPages(const std::filesystem::path& folder) {
  std::error_code gone;
  int page = 1;
  while (std::filesystem::remove(folder / ("page-" + std::to_string(page) + ".png"), gone)) ++page;
}

}  // namespace

int main(int argc, char** argv) {
  const char* path = argc > 1 ? argv[1] : "testdata/reports/sample.grf";
  const std::filesystem::path folder = std::filesystem::absolute(argc > 2 ? argv[2] : "build/render_report");
  int status = 0;
  const std::string source = workInReportFolder(path);
  ReportObject* report = openReport(source, &status);
  if (report == nullptr) return status;
  if (report->table == nullptr) {
    std::printf("%s: the report has no table, so no rows to lay out\n", path);
    freeReport(report);
    return 1;
  }

  // The printer writes into a spool folder beside the pages.
  const std::filesystem::path spool = folder / "spool";
  std::error_code made;
  std::filesystem::create_directories(folder, made);
  removeOldPages(folder);
  std::filesystem::remove_all(spool, made);
  std::filesystem::create_directories(spool, made);
  printerSetup().dpi = SCREEN_DPI;
  printerSetup().pagePictures = true;  // the pages are what this program is for
  HWND window = reportControlPrintingInto(report, spool, path);
  if (window == 0) return 1;
  if (!reportFileRows(source, window)) {
    releaseReportControl(window, report);
    return 1;
  }
  // One copy of each page is enough to look at.
  report->printCopies = 1;
  const int32_t result = gfPrintReport(report, 1, 0);
  const int pages = result == 0 ? collectPages(spool, folder) : 0;
  std::printf("%s: %d rows on %d pages\n", path, report->table->primary.count, pages);
  std::filesystem::remove_all(spool, made);
  releaseReportControl(window, report);
  return result == 0 && pages > 0 ? 0 : 1;
}
