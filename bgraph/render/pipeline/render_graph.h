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

// The first axis pass, before the data: the back wall with the depth axis
// line, the floor, the side wall and the depth grid of a 3D plot box, each
// routine given the plot area as a box with its back at the plot width
// times the depth factor. Nothing for pies. 0.
int16_t bgrDrawAxisLines(BgrGraph* graph);

// The second axis pass, after the data: the series labels along the depth,
// then the horizontal and the vertical axis with their ticks, grid lines
// and labels. Nothing for pies. 0.
int16_t bgrDrawAxisScales(BgrGraph* graph);

// The overlay series: drawn as lines over area and column graphs (3D lines
// on 3D graphs) and as bar overlays over bar graphs. 0; 1 for the families
// that take no overlays.
int16_t bgrDrawOverlays(BgrGraph* graph);
