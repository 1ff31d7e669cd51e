// The graph entries the layers below the graph layer call, and the control
// service the graph layer calls, as the engine joins them.
#include "engine/graph_binding.h"

#include "bgraph/api/graph_interface.h"
#include "bgraph/model/graph/graph.h"
#include "bgraph/object_graphs.h"
#include "bgraph/report_graphs.h"
#include "bgraph/values/value_text.h"
#include "control/notify/notify_parent.h"
#include "data/graph_layer.h"
#include "model/records/report_object.h"

namespace {

void* build(ReportObject* report, ObjectRecord* object, int32_t row, int width, int height, HDC hdc) {
  return bgrBuildObjectGraph(report, object, row, width, height, hdc);
}

void freeGraphs(ReportObject* report, ObjectRecord* object) { bgrFreeObjectGraphs(report, object); }

void paintCached(void* graph, HDC hdc, int x, int y, int width, int height) {
  bgrPaintGraphCached(static_cast<BgrGraph*>(graph), hdc, x, y, width, height);
}

void paintDirect(void* graph, HDC target, HDC reference, int x, int y, int width, int height) {
  bgrPaintGraphDirect(static_cast<BgrGraph*>(graph), target, reference, x, y, width, height);
}

// Tells the host of a filled graph; false when the host destroyed the
// control (or gave its window another record) meanwhile.
bool notifyGraphCreated(ReportObject* report) {
  const HWND window = report->window;
  const bool held = gfCtlHoldsRecord(window, report);
  gfNotifyParent(report, GFN_GRAPHCREATED);
  return gfCtlSurvived(window, held, report);
}

}  // namespace

void gfInstallGraphBinding() {
  bgrInstallTextDrawer();
  gfGraphLayer() = GfGraphLayer{build, freeGraphs, paintCached, paintDirect, bgrObjectGraphPainted, bgrResetReportGraphs};
  bgrReportHost().notifyGraphCreated = notifyGraphCreated;
}
