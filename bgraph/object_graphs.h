// The graphs of graph objects as painting uses them: built for a row at a
// size, drawn straight into a DC or through an off-screen bitmap, and
// destroyed when a new one is to be built. The graph model that builds them
// from the rows comes later; until then no graph is built and graph objects
// draw nothing but their border.
#pragma once

#include <cstdint>

#include "platform/gdi/gdi.h"

struct BusinessGraph;
struct ObjectRecord;
struct ReportObject;

// The graph of `graphObject` for `row` at width x height on `hdc`, built or
// fetched; null when none can be built.
BusinessGraph* bgrBuildObjectGraph(ReportObject* report, ObjectRecord* graphObject, int32_t row, int width,
                                   int height, HDC hdc);

// Destroys every graph instance `graphObject` holds.
void bgrFreeObjectGraphs(ReportObject* report, ObjectRecord* graphObject, int flags, int reserved);

// Draws `graph` at (x, y) in width x height through its cached bitmap.
void bgrPaintGraphCached(BusinessGraph* graph, HDC hdc, int x, int y, int width, int height);

// Renders `graph` straight into `hdc`, measuring text on `referenceDC`.
void bgrPaintGraphDirect(BusinessGraph* graph, HDC hdc, HDC referenceDC, int x, int y, int width, int height);
