// The graph interface's memory dump, a debugging aid kept out of the
// plug-in library: its own library, which only programs that want it (the
// tests among them) link.
#pragma once

#include <cstdint>

class BgrGraph;

// Writes the memory blocks of the graph's owner tag to a new file
// `fileName`, once the process allows heap dumps (shPoolAllowDumps): 1, or
// 0 when the file cannot be written or dumps are not allowed; -1 for a
// null graph.
int16_t bgrApiDumpGraph(BgrGraph* graph, const char* fileName);
