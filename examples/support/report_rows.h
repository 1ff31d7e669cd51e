// What the examples that lay reports out share: the folders a report's
// pictures may come from, and the report's DATA rows made its primary rows.
#pragma once

#include <filesystem>
#include <string>

#include "data/filter/row_filter.h"
#include "data/groups/group_breaks.h"
#include "data/recalculation.h"
#include "data/row_values.h"
#include "data/sort/row_sort.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/policy/untrusted_content.h"

// A report given on the command line is the user's own, so the pictures it
// names may come from its folder and from the folder the tool runs in.
inline void allowReportFolders(const char* path) {
  untrustedAllowDirectory(std::filesystem::current_path().string());
  untrustedAllowDirectory(std::filesystem::absolute(path).parent_path().string());
}

// As allowReportFolders, and then the report's folder becomes the working
// folder, so that the plain names of its pictures are found beside it, as
// those of a page's report are found beside the page. The report's path,
// absolute, for reading it from there.
inline std::string workInReportFolder(const char* path) {
  const std::filesystem::path report = std::filesystem::absolute(path);
  allowReportFolders(path);
  std::error_code moved;
  std::filesystem::current_path(report.parent_path(), moved);
  return report.string();
}

// The DATA rows become the primary rows, grouped and with their report-wide
// aggregates, as rows retrieved into the report would be.
inline void loadDataRows(ReportObject* report) {
  if (report->table == nullptr) return;
  tblCopyDataRows(report);
  // As after a retrieve: the report's filter hides rows, then its sort orders
  // the rest.
  applyFilter(report, 0, 0);
  tblSortNoRedraw(report, 0);
  tblComputeGroupBreaks(report, 1);
  gfRefreshComputed(report);
}
