// The graphs of report graph objects joined to the layers around the graph
// layer: the painter's and the row layer's table of graph entries, the
// control's notification of a new graph, and the graph texts' drawer.
#pragma once

// Installs them; run by gfEngineConnectLayers. Repeating it changes nothing.
void gfInstallGraphBinding();
