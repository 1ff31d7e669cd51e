// The graphs of report graph objects joined to the layers around the graph
// layer: the painter's and the row layer's table of graph entries, and the
// control's notification of a new graph.
#pragma once

// Installs both; run by gfEngineConnectLayers. Repeating it changes nothing.
void gfInstallGraphBinding();
