// Compiles a report source file with its DATA rows, or opens a report file
// with its rows and the child definitions its nested reports show, and
// prints it through the platform printer, which writes the whole job as one
// PDF of vector pages into the folder, then prints where it is.
// Usage: print_report [file.grf | file.gfr] [folder] (defaults:
// testdata/reports/sample.grf and build/print_report).
#include <cstdio>
#include <filesystem>
#include <string>

#include "examples/support/report_control.h"
#include "examples/support/report_rows.h"
#include "examples/support/report_source.h"
#include "render/print/print_report.h"

int main(int argc, char** argv) {
  const char* path = argc > 1 ? argv[1] : "testdata/reports/sample.grf";
  const std::filesystem::path folder = std::filesystem::absolute(argc > 2 ? argv[2] : "build/print_report");
  int status = 0;
  const std::string source = workInReportFolder(path);
  ReportObject* report = openReport(source, &status);
  if (report == nullptr) return status;

  std::error_code made;
  std::filesystem::remove_all(folder, made);
  std::filesystem::create_directories(folder, made);
  HWND window = reportControlPrintingInto(report, folder, path);
  if (window == 0) return 1;
  if (!reportFileRows(source, window)) {
    releaseReportControl(window, report);
    return 1;
  }
  const int32_t result = gfPrintReport(report, 1, 0);
  std::printf("%s: printed with result %d\n", path, result);
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string extension = entry.path().extension().string();
    if (extension == ".pdf" || extension == ".png") std::printf("  %s\n", entry.path().c_str());
  }
  releaseReportControl(window, report);
  return result == 0 ? 0 : 1;
}
