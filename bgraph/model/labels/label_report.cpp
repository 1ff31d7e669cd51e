// Making, keeping and addressing a graph's hidden label report.
#include "bgraph/model/labels/label_report.h"

#include <string>

#include "bgraph/model/graph/graph.h"
#include "bgraph/model/labels/label_expressions.h"
#include "bgraph/model/labels/label_source.h"
#include "platform/user/windows/window.h"

namespace {

// Creates a graph's label report through the installed host table and caches its window and column
// numbers in the graph. bgrCreateLabelReport rebuilds the source and compares it with the stored
// one to decide whether to keep, recompile or refuse, while bgrLabelReportWindow accepts a live
// window unchecked. The column queries rely on the map filled after a successful open.
const BgrLabelReportHost* installedHost = nullptr;

// Room the compiler's message needs.
constexpr int kErrorRoom = 512;

}  // namespace

void bgrInstallLabelReportHost(const BgrLabelReportHost* host) { installedHost = host; }

const BgrLabelReportHost* bgrLabelReportHost() { return installedHost; }

int16_t bgrCreateLabelReport(BgrGraph* graph) {
  std::string source;
  if (bgrBuildLabelSource(graph, &source) != 0) return -21;
  const bool sameSource = shStringEqualsST(&graph->labelSource, source.c_str()) != 0;
  if (sameSource && graph->labelReport && IsWindow(graph->labelReport)) return 0;
  if (sameSource && graph->labelSourceFailed) return -1;

  bgrDestroyLabelReport(graph);
  // A replaced report may have been detached, which cleared this flag; the new window belongs to
  // the graph again.
  graph->ownsLabelReport = 1;
  if (!sameSource) {
    shStringAssignText(source.c_str(), &graph->labelSource);
    // Reset only for a new source, so recompiling the same one does not report its message twice.
    graph->labelErrorTold = 0;
  }
  graph->labelSourceFailed = 0;
  // A missing host is not marked as a source failure, so a call after the host is installed tries
  // again.
  if (!installedHost) return -1;

  char error[kErrorRoom] = "";
  HWND window = 0;
  const int16_t opened = installedHost->open(source.c_str(), graph->ownerContext, error, &window);
  if (error[0] && !graph->labelErrorTold) {
    graph->labelErrorTold = 1;
    installedHost->reportError(graph->window, error);
  }
  if (opened != 0) {
    // Set for -2 as well, so repeating the call with the same source returns -1 without another
    // open.
    graph->labelSourceFailed = 1;
    return opened == -2 ? int16_t{-2} : int16_t{-1};
  }
  graph->labelReport = window;
  for (int16_t item = 1; item <= BGR_DISPLAY_ITEMS; ++item) {
    graph->labelColumns[item - 1] = installedHost->columnNumber(window, bgrLabelFieldName(item));
  }
  return 0;
}

int16_t bgrLabelReportWindow(HWND* out, BgrGraph* graph) {
  *out = 0;
  // The stored handle can outlive its window, for instance when a new parent destroyed it after
  // bgrDetachLabelReport.
  const bool live = graph->labelReport && IsWindow(graph->labelReport);
  if (!live && bgrCreateLabelReport(graph) != 0) return -1;
  *out = graph->labelReport;
  return 0;
}

int16_t bgrLabelColumn(int16_t item, const BgrGraph* graph) {
  if (item < 1 || item > BGR_DISPLAY_ITEMS || !graph->labelReport) return 0;
  return graph->labelColumns[item - 1];
}

int16_t bgrLabelColumnType(int16_t item, int16_t* out, const BgrGraph* graph) {
  const int16_t column = bgrLabelColumn(item, graph);
  if (!column || !installedHost) return -1;
  const int16_t type = installedHost->columnType(graph->labelReport, column);
  if (type < 1 || type > 5) return -1;
  *out = type;
  return 0;
}

int16_t bgrDetachLabelReport(HWND newParent, HWND* out, BgrGraph* graph) {
  if (bgrLabelReportWindow(out, graph) != 0) return -1;
  SetParent(*out, newParent);
  graph->ownsLabelReport = 0;
  return 0;
}
