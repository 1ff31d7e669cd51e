// What the examples that lay reports out share: the folders a report's
// pictures may come from, and the report's DATA rows made its primary rows
// (or, for a crosstab, the source rows of the crosstab it shows).
#pragma once

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "composite/crosstab/crosstab_objects.h"
#include "composite/crosstab/crosstab_types.h"
#include "control/window/control_classes.h"
#include "data/filter/row_filter.h"
#include "data/groups/group_breaks.h"
#include "data/recalculation.h"
#include "data/row_values.h"
#include "data/sort/row_sort.h"
#include "engine/engine_module.h"
#include "files/report_file/crosstab_row_table.h"
#include "model/records/processing_kinds.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/policy/untrusted_content.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/system_helpers.h"

// A report given on the command line is the user's own, so the pictures it
// names may come from its folder and from the folder the tool runs in.
inline void allowReportFolders(const char* path) {
  untrustedAllowDirectory(std::filesystem::current_path().string());
  untrustedAllowDirectory(std::filesystem::absolute(path).parent_path().string());
}

// Registers the control's window classes as the library's start-up does,
// once.
inline void registerControlClasses() {
  if (gfCtlInstance() == 0) gfCtlLibInit(gfEngineRegister());
}

// A crosstab's DATA rows are its source rows: as when the rows of a report
// file are loaded, they go into a table of their own, and the crosstab the
// report shows is computed from them. The calculation hands the headings it
// finds to the report through the report's control window, so a report
// without one gets no crosstab. False when it has no window or no table
// could be made.
inline bool computeCrosstabFromDataRows(ReportObject* report) {
  if (report->window == 0) return false;
  TableRecord* shown = report->table;
  std::vector<RowColumnDescriptor> columns(static_cast<std::size_t>(shown->slotCount));
  for (int16_t number = 1; number < shown->slotCount; ++number) {
    const TableColumn& column = shown->columns[number];
    RowColumnDescriptor& described = columns[static_cast<std::size_t>(number)];
    if (column.name != nullptr) std::strncpy(described.name, column.name, sizeof described.name);
    described.length = static_cast<uint32_t>(column.length);
    described.type = column.type;
    described.scale = column.scale;
  }
  TableRecord* source = rfCrosstabStreamTable(report, columns.data(), shown->slotCount);
  if (source == nullptr) return false;
  source->dataRows = shown->dataRows;
  source->dataRowCount = shown->dataRowCount;
  report->table = source;
  tblCopyDataRows(report);
  source->dataRows = nullptr;
  source->dataRowCount = 0;
  // The calculation builds the crosstab from a template shown in a hidden
  // control.
  registerControlClasses();
  rfComputeLoadedCrosstab(report, source, shown);
  return true;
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
// aggregates, as rows retrieved into the report would be; a crosstab's once
// the report has its control window.
inline void loadDataRows(ReportObject* report) {
  if (report->table == nullptr) return;
  if (report->processing == PROCESSING_CROSSTAB && report->table->dataRowCount > 0) {
    if (!computeCrosstabFromDataRows(report)) return;
  } else {
    tblCopyDataRows(report);
  }
  // As after a retrieve: the report's filter hides rows, then its sort orders
  // the rest.
  applyFilter(report, 0, 0);
  tblSortNoRedraw(report, 0);
  tblComputeGroupBreaks(report, 1);
  gfRefreshComputed(report);
}

// Removes the file a crosstab calculation saved the report's source rows
// to, which nothing else removes.
inline void removeCrosstabSourceFile(ReportObject* report) {
  if (report->crosstabSource != nullptr && report->crosstabSource->fileName != nullptr)
    shRemoveFile(report->crosstabSource->fileName);
}

// Frees a report these examples made, with what a crosstab calculation
// left beside it: the file its source rows were saved to and its template.
inline void freeReport(ReportObject* report) {
  removeCrosstabSourceFile(report);
  gfCrossFreeTemplate(report);
  shPoolDestroy(report->heap);
}
