// A graph's settings as the graph interface reads and writes them: the
// view, bar and 3D settings with their clamping, the legend position, the
// sort modes, the axes' data types, the graph's colours, the text parts by
// selector, and the copies of settings from one graph to another. Setters
// answer 0 when they stored the value, 1 when they clamped it or nothing
// changed, and a negative code when they refused it (nothing changed then);
// each marks the graph changed unless its comment says otherwise.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

class BgrGraph;
class BgrStringValue;
class BgrTextPart;
class BgrView3D;
struct BgrTextAttributes;

// The largest division count an axis takes: its tick walks draw one mark per
// division.
constexpr int16_t BGR_MAX_DIVISIONS = 1000;

// ---- The graph's kind and view ----

int16_t bgrGraphType(const BgrGraph* graph);
int16_t bgrGraphFamily(const BgrGraph* graph);
int16_t bgrGraphIs3D(const BgrGraph* graph);
int16_t bgrGraphHas3DObjects(const BgrGraph* graph);
// 1 unless the family is line, pie or scatter.
int16_t bgrGraphHasOverlays(const BgrGraph* graph);
BgrView3D* bgrGraph3DView(const BgrGraph* graph);

// The size in pixels, and the layout units (8 % of each, rounded).
int32_t bgrGraphWidth(const BgrGraph* graph);
int32_t bgrGraphHeight(const BgrGraph* graph);
int32_t bgrGraphWidthUnits(const BgrGraph* graph);
int32_t bgrGraphHeightUnits(const BgrGraph* graph);
// The text part the axes and the legend start from, and the title's value.
BgrTextPart* bgrGraphDefaultTextPart(const BgrGraph* graph);
BgrStringValue* bgrGraphTitleValue(const BgrGraph* graph);

// Types 2, 7, 14, 15 and 16 take any flag; the others only 0 (-1 otherwise).
int16_t bgrSetGraph3D(int16_t flag, BgrGraph* graph);
// Flags the drawing branches on: 0 or 1, anything else refused with -1.
int16_t bgrSetGraph3DObjects(int16_t flag, BgrGraph* graph);
int16_t bgrSetGraphStacked(int16_t flag, BgrGraph* graph);
// Stored as given.
int16_t bgrSetGraphFrame(int16_t flag, BgrGraph* graph);

// Legend positions 0..4; others refused with -1. The name form takes a name
// of the legend position list.
int16_t bgrSetLegendPosition(int16_t position, BgrGraph* graph);
int16_t bgrSetLegendPositionName(const char* name, BgrGraph* graph);
int16_t bgrLegendPosition(const BgrGraph* graph);

// Percents, stored as fractions and read back rounded. Overlap applies to
// types 1 and 6 only (-1 and the graph untouched for others), 0..100;
// spacing 0..999 (9.99 stored for 1000 and above); depth 10..500.
int16_t bgrSetGraphOverlap(int32_t percent, BgrGraph* graph);
int16_t bgrSetGraphSpacing(int32_t percent, BgrGraph* graph);
int16_t bgrSetGraphDepth(int32_t percent, BgrGraph* graph);
int32_t bgrGraphOverlapPercent(const BgrGraph* graph);
int32_t bgrGraphSpacingPercent(const BgrGraph* graph);
int32_t bgrGraphDepthPercent(const BgrGraph* graph);

// Elevation and rotation -90..90, perspective 1..100; the nearer bound is
// stored for a value outside (result 1).
int16_t bgrSetGraphElevation(int32_t degrees, BgrGraph* graph);
int16_t bgrSetGraphRotation(int32_t degrees, BgrGraph* graph);
int16_t bgrSetGraphPerspective(int32_t perspective, BgrGraph* graph);

// The caller's own word, stored and returned only.
int16_t bgrSetGraphWord(int16_t word, BgrGraph* graph);
int16_t bgrGraphWord(const BgrGraph* graph);

// ---- Sorting and data types ----

// The same mode: 0 and nothing else. Otherwise stores it, refreshes sample
// data, and sorts real data's series by name for modes 1 and 2; 0.
int16_t bgrSetSeriesSort(int16_t mode, BgrGraph* graph);

// Whether the axes' data types may change; stored without a change mark.
int16_t bgrSetAxisTypeChange(int16_t allowed, BgrGraph* graph);

// The data type of the axis of `role` into *out: 0; -1 for a null out, -2
// without that axis.
int16_t bgrGraphAxisType(int16_t role, int16_t* out, const BgrGraph* graph);
// -1 when changes are not allowed, -2 without that axis, 1 for the same
// type; else the axis' setter answers (it marks nothing itself).
int16_t bgrSetGraphAxisType(int16_t role, int16_t type, BgrGraph* graph);

// ---- Colours ----

// The resolved colour of brush `selector` (0 fore, 1 back, 2 shade) of the
// graph's set; 0 without set.
uint32_t bgrGraphColor(int16_t selector, const BgrGraph* graph);
// -1 without set. The graph's set is made private and the brush set (1 when
// it had the colour); fore and back then refresh sample data and mark the
// graph changed, the shade marks it changed first and refreshes nothing.
int16_t bgrSetGraphColor(int16_t selector, uint32_t color, BgrGraph* graph);
int32_t bgrGraphPattern(const BgrGraph* graph);
int16_t bgrSetGraphPattern(int32_t pattern, BgrGraph* graph);

// ---- Text parts by selector ----

// 0 and 8 the legend's, 1 the title's, 2..4 the axis titles' (series,
// category, values), 5..7 the axis labels', 9 the pie labels'; null for
// any other selector or a part the graph lacks.
BgrTextPart* bgrGraphTextPart(int16_t n, const BgrGraph* graph);

// The part's attributes into `record`: 0, -1 without part.
int16_t bgrGetPartAttributes(int16_t n, BgrTextAttributes* record, const BgrGraph* graph);
// Applies `record` with immediate redraw held off; on success the empty
// label expressions get their defaults and the graph is marked changed. The
// text setter's result, -1 without part.
int16_t bgrSetPartAttributes(int16_t n, const BgrTextAttributes* record, BgrGraph* graph);
// The font height: the height, or -1 without part.
int32_t bgrPartFontHeight(int16_t n, const BgrGraph* graph);
int16_t bgrSetPartFontHeight(int16_t n, int32_t height, BgrGraph* graph);
// *out = the part's label expression (display format) text, "" for none:
// 0, -1 without part.
int16_t bgrPartLabelExpression(int16_t n, const char** out, const BgrGraph* graph);
int16_t bgrPartFormatText(int16_t n, const char** out, const BgrGraph* graph);

// The graph-wide default font height becomes the graph's height / 20.
int16_t bgrSetDefaultFontHeight(const BgrGraph* graph);

// ---- Positions and areas ----

// A coordinate of (x, y, z) projected by the graph's 3D view when the graph
// is 3D, else the coordinate as given.
int32_t bgrProjectX(int32_t x, int32_t y, int32_t z, const BgrGraph* graph);
int32_t bgrProjectY(int32_t x, int32_t y, int32_t z, const BgrGraph* graph);
int32_t bgrProjectZ(int32_t x, int32_t y, int32_t z, const BgrGraph* graph);

// Fills layout area n (one pixel taller) with the graph's background in the
// drawing context's target, without frame; 0, -1 for no such area.
int16_t bgrFillArea(int16_t n, BgrGraph* graph);

// ---- Copies between graphs ----

// Type, spacing and overlap, the legend's, pie labels' and title's text
// attributes, the legend position, the title text and the two sort modes;
// the target's immediate redraw is cleared first. 0.
int16_t bgrCopyGraphSettings(const BgrGraph* source, BgrGraph* target);
// Elevation, rotation, perspective and depth through the clamping setters.
int16_t bgrCopy3DSettings(const BgrGraph* source, BgrGraph* target);
// The settings of the source's axis of `role` applied to the target's.
int16_t bgrCopyAxisSettings(const BgrGraph* source, int16_t role, BgrGraph* target);

// ---- Totals and series defaults ----

// Series n's total into *out: 0; -1 (and 0.0) without that series.
int16_t bgrGraphSeriesTotal(int32_t n, double* out, const BgrGraph* graph);
// The sum of every series' total; 0.
int16_t bgrGraphTotal(double* out, const BgrGraph* graph);
// Every series takes its type defaults for its number again. 0.
int16_t bgrApplySeriesDefaults(BgrGraph* graph);

// The name of the graph's type (bgrTypeName), null when there is none.
const char* bgrGraphTypeName(const BgrGraph* graph);
