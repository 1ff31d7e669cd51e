// Graph objects hold no graph instances until the graph model builds them.
#include "bgraph/object_graphs.h"

BusinessGraph* bgrBuildObjectGraph(ReportObject*, ObjectRecord*, int32_t, int, int, HDC) { return nullptr; }

void bgrFreeObjectGraphs(ReportObject*, ObjectRecord*, int, int) {}

void bgrPaintGraphCached(BusinessGraph*, HDC, int, int, int, int) {}

void bgrPaintGraphDirect(BusinessGraph*, HDC, HDC, int, int, int, int) {}
