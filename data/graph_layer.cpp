// The one table of graph entries the lower layers call.
#include "data/graph_layer.h"

#include "model/records/report_object.h"

GfGraphLayer& gfGraphLayer() {
  static GfGraphLayer table{};
  return table;
}

void gfResetReportGraphs(ReportObject* report) {
  if (report == nullptr || (report->stateFlags & STATE_HAS_GRAPHS) == 0) return;
  if (gfGraphLayer().reset != nullptr) gfGraphLayer().reset(report);
}

void gfFreeObjectGraphs(ReportObject* report, ObjectRecord* object) {
  if (gfGraphLayer().free != nullptr) gfGraphLayer().free(report, object);
}
