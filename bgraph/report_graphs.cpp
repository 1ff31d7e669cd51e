// Dropping the graphs that a report's graph objects built from its rows.
#include "bgraph/report_graphs.h"

#include "bgraph/object_graphs.h"
#include "model/records/object_record.h"
#include "model/util/object_walk.h"

namespace {

int freeGraphs(ReportObject* report, ObjectRecord* object, void*) {
  bgrFreeObjectGraphs(report, object);
  return 0;
}

}  // namespace

void bgrResetReportGraphs(ReportObject* report) {
  if (report == nullptr) return;
  forEachObject(report, nullptr, freeGraphs, KIND_GRAPH);
}
