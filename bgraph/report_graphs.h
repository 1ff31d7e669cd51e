// The graphs of a report's graph objects, as the rest of the engine sees
// them: built from the rows when painted, dropped when the rows change.
#pragma once

struct ReportObject;

// For every graph object of the report, frees the graph built from the rows
// (bgrFreeObjectGraphs), so that the graphs are built again from the new
// rows when next painted.
void bgrResetReportGraphs(ReportObject* report);
