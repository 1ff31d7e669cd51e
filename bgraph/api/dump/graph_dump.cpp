// The graph's memory dump through the pool heap's tag dump.
#include "bgraph/api/dump/graph_dump.h"

#include "bgraph/model/graph/graph.h"
#include "runtime/memory/pool_heap.h"

int16_t bgrApiDumpGraph(BgrGraph* graph, const char* fileName) {
  if (!graph) return -1;
  return static_cast<int16_t>(shPoolDumpTag(graph->heap, graph->ownerTag, fileName));
}
