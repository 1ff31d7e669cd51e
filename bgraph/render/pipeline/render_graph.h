// The fixed order in which a graph is rendered: fonts, autoscale, the
// label report's context, the layout and the 3D view, the background
// (painted at once), then title, legend, axes, plot and overlays added to
// the display list, which is built, ordered and drawn last.
#pragma once

#include <cstdint>

class BgrGraph;

// Renders the graph into the target context of its drawing context,
// measuring on the reference context (both set by the caller). 0; 1
// (nothing done) while another rendering of the graph runs.
int16_t bgrRenderGraph(BgrGraph* graph);

// Fills (0, 0, width, height) with the graph's background brush, framed
// with its foreground brush when the frame flag is set. 0.
int16_t bgrDrawBackground(BgrGraph* graph);
