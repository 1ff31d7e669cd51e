// What the printing examples share with a host: the report named on the
// command line, a source or a saved report file, given a control window,
// which sets it up as the plug-in's control would (labels placed in their
// cells, crosstabs and nested reports built) before it is printed.
#pragma once

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>

#include "control/window/control_classes.h"
#include "control/window/control_create.h"
#include "examples/support/report_rows.h"
#include "examples/support/report_source.h"
#include "files/report_file/report_data_load.h"
#include "files/report_file/report_file_open.h"
#include "model/records/processing_kinds.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/gdi/printer.h"
#include "platform/kernel/settings_directory.h"
#include "platform/user/windows/window.h"
#include "runtime/memory/pool_heap.h"

// A hidden control window of 640 x 480 that has taken `report`: destroying
// the window frees the report. 0, with the report freed, when no window can
// be made. A crosstab whose DATA rows loadDataRows left for later gets them
// once the window is made: they wait beside the report meanwhile, so that the
// control does not take them for the crosstab's own rows.
inline HWND reportControl(ReportObject* report) {
  registerControlClasses();
  TableRecord* table = report->table;
  const bool crosstabRows = report->processing == PROCESSING_CROSSTAB && table != nullptr && table->dataRowCount > 0;
  RowRecord** rows = crosstabRows ? table->dataRows : nullptr;
  const int32_t count = crosstabRows ? table->dataRowCount : 0;
  if (crosstabRows) {
    table->dataRows = nullptr;
    table->dataRowCount = 0;
  }
  HWND window = gfCreateControlWindow("ztgfg60", "", WS_POPUP, 0, 0, 640, 480, 0, 0, 0, report);
  if (crosstabRows) {
    table->dataRows = rows;
    table->dataRowCount = count;
  }
  if (window == 0) {
    freeReport(report);
    return 0;
  }
  if (crosstabRows) loadDataRows(report);
  return window;
}

// Makes the platform printer, whose WIN.INI and output live in `spool`,
// the default printer, so that the user's own printer settings stay as they
// are, and gives `report` (read from `path`) its control window. The
// window, or 0 with the report freed and the reason printed.
inline HWND reportControlPrintingInto(ReportObject* report, const std::filesystem::path& spool, const char* path) {
  setSettingsDirectory(spool.string());
  if (!installDefaultPrinter((spool.string() + "/").c_str())) {
    std::printf("cannot make the printer the default in %s\n", spool.c_str());
    freeReport(report);
    return 0;
  }
  HWND window = reportControl(report);
  if (window == 0) std::printf("%s: no control window for the report\n", path);
  return window;
}

// Whether `path` names a portable report file (".gfr"), which holds a saved
// report with its rows and the child definitions its nested reports show.
inline bool isReportFile(const std::string& path) {
  std::string extension = std::filesystem::path(path).extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == ".gfr";
}

// The report at `path`, owned by the caller: a report file opened as a user
// opens a saved report, its rows still in the file (reportFileRows brings
// them), or a source file compiled with its DATA rows loaded. Null after
// printing why not, with the exit status to use in `status`.
inline ReportObject* openReport(const std::string& path, int* status) {
  if (!isReportFile(path)) {
    ReportObject* report = compileReportFile(path.c_str(), status);
    if (report != nullptr && report->table != nullptr) loadDataRows(report);
    return report;
  }
  gfEngineRegister();
  ReportObject* report = gfOpenReportFile(path.c_str(), nullptr);
  if (report == nullptr) {
    std::printf("%s: not a report file that can be opened\n", path.c_str());
    *status = 2;
  }
  return report;
}

// Loads the rows of the report file at `path` into the control `window`
// made for its report, as a saved report's rows are loaded; nothing for a
// source file, whose rows came with it. False, after printing why, when the
// file's rows cannot be read.
inline bool reportFileRows(const std::string& path, HWND window) {
  if (!isReportFile(path)) return true;
  const int result = gfLoadReportData(path.c_str(), window);
  if (result != 0) std::printf("%s: its rows cannot be read (%d)\n", path.c_str(), result);
  return result == 0;
}

// Destroys the control `window` made by reportControl for `report`, and
// with it the report, removing first what a crosstab calculation saved
// beside it.
inline void releaseReportControl(HWND window, ReportObject* report) {
  removeCrosstabSourceFile(report);
  DestroyWindow(window);
}
