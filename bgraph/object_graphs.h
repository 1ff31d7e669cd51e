// The graphs of a report's graph objects: built from the object's attributes
// and the report's rows when the object is painted, kept for reuse while the
// rows stay as they are (range 0), and freed when the rows change or the
// object is painted again for another group or page.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

class BgrGraph;
struct ObjectRecord;
struct ReportObject;

// One graph of a graph object; the binding makes at most one, key 0.
struct BgrGraphInstance {
  int32_t key;
  BgrGraph* graph;
};

// What the graph layer needs of the report control above it, installed by
// the engine at start-up: sending GFN_GRAPHCREATED to the control's host.
// The answer is false when the host destroyed the control meanwhile, after
// which nothing of the report may be touched.
struct BgrReportHost {
  bool (*notifyGraphCreated)(ReportObject* report);
};
BgrReportHost& bgrReportHost();

// The graph of `object` for painting at width x height pixels on `hdc`,
// whose resolution sizes the fonts: the kept graph when it may be reused
// (range 0 outside nested children), else a graph built anew from the
// attributes and the rows of the object's range. `row` is not used: the
// report's own current row is, and it is the same again on return, also
// when an error or an out-of-memory unwinds through the build (the row
// array of the primary buffer is then the report's own again as well).
// Null for an object of another kind, when no graph can be made, and when
// the host destroyed the control while it heard GFN_GRAPHCREATED. The graph
// stays the object's; bgrFreeObjectGraphs frees it.
BgrGraph* bgrBuildObjectGraph(ReportObject* report, ObjectRecord* object, int32_t row, int width, int height,
                              HDC hdc);

// Destroys every graph instance of `object` and forgets them. While the
// painter builds or paints the object the free is remembered instead and
// done by bgrObjectGraphPainted. 0.
int16_t bgrFreeObjectGraphs(ReportObject* report, ObjectRecord* object);

// Called by the painter once the object no longer draws: does a free that
// was asked for meanwhile.
void bgrObjectGraphPainted(ReportObject* report, ObjectRecord* object);

// The rows a graph object's range takes: `*start` and `*count` in the
// primary buffer, always within the rows that exist. Range 0: every row;
// below 0: the rows shown on the current page; n: the group of level n - 1
// (or an outer one) around the report's current row.
void bgrObjectRowRange(ReportObject* report, int16_t range, int32_t* start, int32_t* count);

// The report syntax's graph types, line styles and tick styles in the
// graph's codes.
int16_t bgrTypeFromSyntax(int32_t value);
int16_t bgrLineStyleFromSyntax(int32_t value);
int16_t bgrTickStyleFromSyntax(int32_t value);
