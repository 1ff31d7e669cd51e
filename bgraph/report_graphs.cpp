// Dropping the graph data that a report's graph objects built from its rows.
#include "bgraph/report_graphs.h"

void bgrResetReportGraphs(ReportObject* /*control*/) {
  // Graph objects keep no graph data until the graph model builds it when
  // they are painted, so there is nothing yet to drop.
}
