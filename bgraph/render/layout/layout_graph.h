// Dividing a graph into its ten areas before it is drawn (title, legend,
// chart region, axis titles, axis labels, plot area), the font heights
// that follow the graph's size, the shrinking of auto-sized fonts that do
// not fit, the adaptation of the areas to the 3D view and the measuring of
// pie labels. Texts are measured on the graph's reference device context.
#pragma once

#include <cstdint>

class BgrAxis;
class BgrGraph;
class BgrTextPart;

// What bgrLayoutGraph answers when there is nothing to plot.
constexpr int16_t BGR_LAYOUT_NOTHING_TO_PLOT = 1001;

// Computes the graph's ten areas from scratch, its plot size and plot
// centre, shrinking the auto-sized title, axis titles and pie labels that
// do not fit (never below a height of 4). 0; -1 when the title text cannot
// be made or the legend position is not 0..4 (the areas not yet reached
// stay 0); 1001 when the chart region, the plot area or the pie comes out
// empty.
int16_t bgrLayoutGraph(BgrGraph* graph);

// Moves the axis titles and labels to where the 3D view shows them: above
// the plot when it is seen from below, the depth axis to the left when it
// is turned that way; then the plot centre follows the plot area. Nothing
// for 2D or pie graphs. Runs after the view is built. 0.
int16_t bgrFitLayout3D(BgrGraph* graph);

// Whether the built 3D view shows the plot box from below with the graph
// tilted down (the horizontal axis then stands above the plot), and
// whether it shows the box turned so far right that the depth axis stands
// at the left and the vertical axis at the right. False for 2D and pie
// graphs and before a view exists.
bool bgrHorizontalAxisFlipped(BgrGraph* graph);
bool bgrVerticalAxisFlipped(BgrGraph* graph);

// Sets the font heights that follow the graph's size, s = min(W, H) / 20:
// the default font (when the defaults are auto-sized) and every auto-sized
// text part of the graph (the title 1.5 s); the axes' tick lengths become
// H / 75 and H / 150. 0.
int16_t bgrFitFontsToSize(BgrGraph* graph);

// Store the graph's new pixel width (height), refit the fonts to it and
// drop the cached bitmap. 0.
int16_t bgrSetGraphWidth(int32_t width, BgrGraph* graph);
int16_t bgrSetGraphHeight(int32_t height, BgrGraph* graph);

// The largest pie label: over the points of a single series, else once per
// series. 0 with both set; -1 when a label text cannot be made.
int16_t bgrMeasurePieLabels(BgrGraph* graph, int32_t* width, int32_t* height);

// The room the axis' ticks take beside it: 3 x majorTickLength / 2.
int32_t bgrTickAllowance(const BgrAxis* axis);

// Moves the part's font height one unit toward zero: true, or false
// leaving it when its magnitude is 4 or less.
bool bgrShrinkFontStep(BgrTextPart* part);
