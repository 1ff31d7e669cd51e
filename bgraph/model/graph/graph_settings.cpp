// A graph's settings read and written with their ranges and clamping.
#include "bgraph/model/graph/graph_settings.h"

#include <algorithm>
#include <cmath>

#include "bgraph/draw/attributes/attributes.h"
#include "bgraph/draw/attributes/brush.h"
#include "bgraph/draw/attributes/part_attributes.h"
#include "bgraph/draw/attributes/selection.h"
#include "bgraph/draw/context/draw_context.h"
#include "bgraph/draw/layout/layout.h"
#include "bgraph/draw/primitives/vertex.h"
#include "bgraph/draw/view3d/view_3d.h"
#include "bgraph/model/axes/axis.h"
#include "bgraph/model/categories/category_list.h"
#include "bgraph/model/dialogs/dialog_lists.h"
#include "bgraph/model/graph/graph.h"
#include "bgraph/model/graph/graph_data.h"
#include "bgraph/model/graph/graph_types.h"
#include "bgraph/model/labels/label_expressions.h"
#include "bgraph/model/legend/legend.h"
#include "bgraph/model/scale/data_extents.h"
#include "bgraph/model/series/series.h"
#include "bgraph/text/graph_text_defaults.h"
#include "bgraph/text/text_attributes.h"
#include "bgraph/text/text_part.h"
#include "bgraph/values/string_value.h"

namespace {

// A whole percent stored as its fraction, and the fraction read back.
double fraction(int32_t percent) { return percent / 100.0; }
// Adding a half before truncating rounds to the nearest percent. 0.29 * 100.0 comes out just below
// 29 and would truncate to 28; with the half it reads back as 29. This holds for values from 0 up,
// which is what the percent setters store.
int32_t percentOf(double value) { return static_cast<int32_t>(std::trunc(value * 100.0 + 0.5)); }

// Stores `value` clamped to [low, high] into *field: 0 when it was inside,
// 1 when a bound was stored.
template <typename Field>
int16_t storeClamped(int32_t value, int32_t low, int32_t high, Field* field) {
  // Clamping comes before the cast so that a large value cannot wrap in a narrower Field. An
  // elevation of 120 is stored as 90 and answered with 1, which still means that a value was
  // stored.
  const int32_t kept = std::clamp(value, low, high);
  *field = static_cast<Field>(kept);
  return kept == value ? 0 : 1;
}

// A flag that decides which drawing branch runs: 0 or 1 only.
int16_t storeFlag(int16_t flag, int16_t* field, BgrGraph* graph) {
  // A refused flag leaves both the field and the graph's changed state as they were.
  if (flag != 0 && flag != 1) return -1;
  *field = flag;
  bgrMarkChanged(graph);
  return 0;
}

bool takesAny3DFlag(int16_t type) { return type == 2 || type == 7 || type == 14 || type == 15 || type == 16; }

// The graph's own attribute set as a part's, made private on a change.
int16_t setPartColor(int16_t selector, uint32_t color, BgrPart* part) {
  switch (selector) {
    case BGR_SELECT_FORE: return bgrPartSetForeColor(color, part);
    case BGR_SELECT_BACK: return bgrPartSetBackColor(color, part);
    case BGR_SELECT_SHADE: return bgrPartSetShadeColor(color, part);
    default: return -1;
  }
}

// The text of a part's string member, "" for none.
const char* textOf(const ShString& string) { return string.text ? string.text : ""; }

// A point projected by the graph's view, or as given for a flat graph.
BgrPoint3D projected(int32_t x, int32_t y, int32_t z, const BgrGraph* graph) {
  BgrPoint3D point{x, y, z};
  BgrView3D* view = bgrGraph3DView(graph);
  // A 3D graph without a drawing context has no view, so its points come back unprojected, just as
  // on a flat graph.
  if (graph->is3D && view) bgrProject3D(view, &point);
  return point;
}

}  // namespace

// ---- The graph's kind and view ----

int16_t bgrGraphType(const BgrGraph* graph) { return graph->type; }
int16_t bgrGraphFamily(const BgrGraph* graph) { return graph->family; }
int16_t bgrGraphIs3D(const BgrGraph* graph) { return graph->is3D; }
int16_t bgrGraphHas3DObjects(const BgrGraph* graph) { return graph->has3DObjects; }

// The test names the families without overlays, so a family added later counts as having them
// unless it is listed here.
int16_t bgrGraphHasOverlays(const BgrGraph* graph) {
  const int16_t family = graph->family;
  return family == BGR_FAMILY_LINE || family == BGR_FAMILY_PIE || family == BGR_FAMILY_SCATTER ? 0 : 1;
}

// Null while the graph has no drawing context, so callers must test the result before projecting.
BgrView3D* bgrGraph3DView(const BgrGraph* graph) { return graph->drawContext ? graph->drawContext->view : nullptr; }

int32_t bgrGraphWidth(const BgrGraph* graph) { return graph->width; }
int32_t bgrGraphHeight(const BgrGraph* graph) { return graph->height; }
// This getter and the next return the margins, not the graph's size, which the two above return.
int32_t bgrGraphWidthUnits(const BgrGraph* graph) { return graph->marginX; }
int32_t bgrGraphHeightUnits(const BgrGraph* graph) { return graph->marginY; }
BgrTextPart* bgrGraphDefaultTextPart(const BgrGraph* graph) { return graph->axisTextPart; }
BgrStringValue* bgrGraphTitleValue(const BgrGraph* graph) { return graph->title; }

int16_t bgrSetGraph3D(int16_t flag, BgrGraph* graph) {
  // A graph of any type can be made flat, but a nonzero flag needs one of the listed types. The
  // flag is stored as given and not reduced to 1, so test it against 0.
  if (flag != 0 && !takesAny3DFlag(graph->type)) return -1;
  graph->is3D = flag;
  bgrMarkChanged(graph);
  return 0;
}

int16_t bgrSetGraph3DObjects(int16_t flag, BgrGraph* graph) { return storeFlag(flag, &graph->has3DObjects, graph); }
int16_t bgrSetGraphStacked(int16_t flag, BgrGraph* graph) { return storeFlag(flag, &graph->stacked, graph); }

int16_t bgrSetGraphFrame(int16_t flag, BgrGraph* graph) {
  graph->frame = flag;
  bgrMarkChanged(graph);
  return 0;
}

int16_t bgrSetLegendPosition(int16_t position, BgrGraph* graph) {
  // Without a legend there is nowhere to keep the position, so the call fails and the graph is not
  // marked changed.
  if (!graph->legend || position < BGR_LEGEND_NONE || position > BGR_LEGEND_BOTTOM) return -1;
  graph->legend->position = position;
  bgrMarkChanged(graph);
  return 0;
}

int16_t bgrSetLegendPositionName(const char* name, BgrGraph* graph) {
  // A null name and a negative list value both end in -1 before the legend is touched.
  const int16_t position = name ? bgrDialogListValue(BgrDialogList::LegendPosition, name) : -1;
  return position < 0 ? -1 : bgrSetLegendPosition(position, graph);
}

// A graph without a legend reads as position 0, so bgrCopyGraphSettings hands 0 to the target in
// that case.
int16_t bgrLegendPosition(const BgrGraph* graph) { return graph->legend ? graph->legend->position : 0; }

int16_t bgrSetGraphOverlap(int32_t percent, BgrGraph* graph) {
  // Other types refuse the overlap altogether and keep the stored one, unlike an out-of-range
  // percent, which is clamped and stored: 130 becomes 1.0 with the result 1.
  if (graph->type != 1 && graph->type != BGR_TYPE_COLUMN) return -1;
  const int32_t kept = std::clamp(percent, 0, 100);
  graph->overlap = fraction(kept);
  bgrMarkChanged(graph);
  return kept == percent ? 0 : 1;
}

int16_t bgrSetGraphSpacing(int32_t percent, BgrGraph* graph) {
  // The spacing may exceed a whole: the upper bound of 999 is stored as 9.99.
  const int32_t kept = std::clamp(percent, 0, 999);
  graph->spacing = fraction(kept);
  bgrMarkChanged(graph);
  return kept == percent ? 0 : 1;
}

int16_t bgrSetGraphDepth(int32_t percent, BgrGraph* graph) {
  // The lower bound keeps the depth above zero: 5 is stored as 0.1 and answered with 1.
  const int32_t kept = std::clamp(percent, 10, 500);
  graph->depth = fraction(kept);
  bgrMarkChanged(graph);
  return kept == percent ? 0 : 1;
}

int32_t bgrGraphOverlapPercent(const BgrGraph* graph) { return percentOf(graph->overlap); }
int32_t bgrGraphSpacingPercent(const BgrGraph* graph) { return percentOf(graph->spacing); }
int32_t bgrGraphDepthPercent(const BgrGraph* graph) { return percentOf(graph->depth); }

int16_t bgrSetGraphElevation(int32_t degrees, BgrGraph* graph) {
  bgrMarkChanged(graph);
  return storeClamped(degrees, -90, 90, &graph->elevationDegrees);
}

int16_t bgrSetGraphRotation(int32_t degrees, BgrGraph* graph) {
  bgrMarkChanged(graph);
  return storeClamped(degrees, -90, 90, &graph->rotationDegrees);
}

int16_t bgrSetGraphPerspective(int32_t perspective, BgrGraph* graph) {
  bgrMarkChanged(graph);
  // Zero is outside the range: it is stored as 1, and the result is 1.
  return storeClamped(perspective, 1, 100, &graph->perspectiveValue);
}

int16_t bgrSetGraphWord(int16_t word, BgrGraph* graph) {
  graph->spareSetting = word;
  bgrMarkChanged(graph);
  return 0;
}

int16_t bgrGraphWord(const BgrGraph* graph) { return graph->spareSetting; }

// ---- Sorting and data types ----

int16_t bgrSetSeriesSort(int16_t mode, BgrGraph* graph) {
  // Setting the current mode again does nothing, so it cannot be used to sort anew after the data
  // has changed.
  if (mode == graph->seriesSortMode) return 0;
  graph->seriesSortMode = mode;
  bgrMarkChanged(graph);
  // A result of 1 means real data, and only that is sorted, and only for modes 1 and 2; any other
  // mode is merely stored. Sample data has been filled again by the same call, so the condition
  // stops there.
  if (bgrSetSampleMode(graph) == 1 && (mode == 1 || mode == 2)) bgrSortSeries(mode, graph);
  return 0;
}

int16_t bgrSetAxisTypeChange(int16_t allowed, BgrGraph* graph) {
  graph->axisTypeChange = allowed;
  return 0;
}

int16_t bgrGraphAxisType(int16_t role, int16_t* out, const BgrGraph* graph) {
  // The two failures are kept apart: -1 for no place to store the type, -2 for a graph without
  // that axis. *out is written only on success.
  if (!out) return -1;
  const BgrAxis* axis = bgrGraphAxis(role, graph);
  if (!axis) return -2;
  *out = axis->dataType;
  return 0;
}

int16_t bgrSetGraphAxisType(int16_t role, int16_t type, BgrGraph* graph) {
  // The flag set by bgrSetAxisTypeChange is checked before the axis is looked up, so a locked
  // graph answers -1 even for a missing axis. It guards this setter; bgrAcceptAxisType changes an
  // axis' type without consulting it.
  if (!graph->axisTypeChange) return -1;
  BgrAxis* axis = bgrGraphAxis(role, graph);
  if (!axis) return -2;
  // 1 reports that the axis already had the type and nothing was done.
  if (axis->dataType == type) return 1;
  return bgrAxisSetDataType(type, axis);
}

// ---- Colours ----

uint32_t bgrGraphColor(int16_t selector, const BgrGraph* graph) {
  BgrBrush* brush = bgrAttributesBrush(selector, graph->attributes);
  // 0 is also what a brush whose colour value is 0 gives, so the result alone does not tell
  // whether a brush exists.
  return brush ? bgrBrushColor(brush) : 0;
}

int16_t bgrSetGraphColor(int16_t selector, uint32_t color, BgrGraph* graph) {
  if (!graph->attributes) return -1;
  // The shade colour takes a path of its own: the sample data is not refilled, and the graph is
  // marked changed whatever the part's setter answers.
  if (selector == BGR_SELECT_SHADE) {
    bgrMarkChanged(graph);
    return setPartColor(selector, color, graph);
  }
  const int16_t result = setPartColor(selector, color, graph);
  if (result >= 0) {
    // On a graph with sample data this deletes the sample series and adds new ones, so pointers to
    // the old series must not be kept across the call. Real data is left alone, as its mode 0
    // fills nothing.
    bgrSetSampleMode(graph);
    bgrMarkChanged(graph);
  }
  return result;
}

int32_t bgrGraphPattern(const BgrGraph* graph) { return graph->attributes ? graph->attributes->pattern : 0; }

int16_t bgrSetGraphPattern(int32_t pattern, BgrGraph* graph) {
  bgrMarkChanged(graph);
  return bgrPartSetPattern(pattern, graph);
}

// ---- Text parts by selector ----

BgrTextPart* bgrGraphTextPart(int16_t n, const BgrGraph* graph) {
  // 0 is another name for part 8, so both selectors reach the same text part.
  if (n == 0) n = 8;
  // A selector is valid when the check hands it back unchanged. Everything else gives null, which
  // the functions below turn into -1.
  return bgrCheckTextSelector(n) == n ? bgrDisplayItemPart(n, graph) : nullptr;
}

int16_t bgrGetPartAttributes(int16_t n, BgrTextAttributes* record, const BgrGraph* graph) {
  const BgrTextPart* part = bgrGraphTextPart(n, graph);
  if (!part) return -1;
  bgrGetTextAttributes(record, part);
  return 0;
}

int16_t bgrSetPartAttributes(int16_t n, const BgrTextAttributes* record, BgrGraph* graph) {
  BgrTextPart* part = bgrGraphTextPart(n, graph);
  if (!part) return -1;
  const int16_t redraw = graph->immediateRedraw;
  // Immediate redraw is off while the attributes go in, so that the graph is not drawn with only
  // some of them set. The saved value returns before bgrMarkChanged, which then reports the
  // finished change under the caller's own setting.
  graph->immediateRedraw = 0;
  const int result = bgrSetTextAttributes(record, part->dataType, part);
  graph->immediateRedraw = redraw;
  if (result >= 0) {
    bgrFillDefaultLabelExpressions(graph);
    bgrMarkChanged(graph);
  }
  return static_cast<int16_t>(result);
}

int32_t bgrPartFontHeight(int16_t n, const BgrGraph* graph) {
  const BgrTextPart* part = bgrGraphTextPart(n, graph);
  // GDI uses negative heights to ask for a character height, so detect a missing part with
  // bgrGraphTextPart and not by the sign of this result.
  return part ? part->logFont.lfHeight : -1;
}

int16_t bgrSetPartFontHeight(int16_t n, int32_t height, BgrGraph* graph) {
  BgrTextPart* part = bgrGraphTextPart(n, graph);
  if (!part) return -1;
  part->logFont.lfHeight = static_cast<int>(height);
  bgrMarkChanged(graph);
  return 0;
}

// On success *out points into the part's own string, or to "" when it has none, and is never null.
// It must not be freed, nor used after the part's expression changes. On -1 it is not written.
int16_t bgrPartLabelExpression(int16_t n, const char** out, const BgrGraph* graph) {
  bgrInitGraphFonts(0);
  const BgrTextPart* part = bgrGraphTextPart(n, graph);
  if (!part) return -1;
  *out = textOf(part->labelExpression);
  return 0;
}

// Follows the same rules as bgrPartLabelExpression: borrowed text, "" for no format, and *out
// untouched on failure.
int16_t bgrPartFormatText(int16_t n, const char** out, const BgrGraph* graph) {
  bgrInitGraphFonts(0);
  const BgrTextPart* part = bgrGraphTextPart(n, graph);
  if (!part) return -1;
  *out = textOf(part->displayFormat);
  return 0;
}

int16_t bgrSetDefaultFontHeight(const BgrGraph* graph) {
  LOGFONT font = *bgrDefaultLogFont();
  // Only the height of the current default font is replaced, in a copy. The division drops the
  // remainder: heights 400 and 419 both give 20, and a graph lower than 20 gives 0, which GDI
  // takes as its default height. The font set here is not tied to this graph.
  font.lfHeight = static_cast<int>(graph->height / 20);
  return static_cast<int16_t>(bgrSetDefaultLogFont(&font));
}

// ---- Positions and areas ----

int32_t bgrProjectX(int32_t x, int32_t y, int32_t z, const BgrGraph* graph) { return projected(x, y, z, graph).x; }
int32_t bgrProjectY(int32_t x, int32_t y, int32_t z, const BgrGraph* graph) { return projected(x, y, z, graph).y; }
int32_t bgrProjectZ(int32_t x, int32_t y, int32_t z, const BgrGraph* graph) { return projected(x, y, z, graph).z; }

int16_t bgrFillArea(int16_t n, BgrGraph* graph) {
  // n indexes the layout's arrays, so its range is checked before any of them is read; the layout
  // and the drawing context must both exist.
  if (n < 0 || n >= BGR_LAYOUT_AREAS || !graph->layout || !graph->drawContext) return -1;
  const BgrLayout& layout = *graph->layout;
  const BgrDrawContext& context = *graph->drawContext;
  return bgrFillFrameRect(context.reference, context.target, layout.x[n], layout.y[n], layout.width[n],
                          layout.height[n] + 1, 0, graph->attributes);
}

// ---- Copies between graphs ----

int16_t bgrCopyGraphSettings(const BgrGraph* source, BgrGraph* target) {
  // Each setter below marks the target changed, and this keeps them from redrawing it one by one.
  // The flag is not restored here, so a caller that wants immediate redraw must set it again
  // afterwards.
  target->immediateRedraw = 0;
  // The type goes first because bgrSetGraphOverlap tests the target's type: set earlier, the
  // overlap could be refused on account of the old one.
  bgrSetGraphType(source->type, 0, target);
  bgrSetGraphSpacing(bgrGraphSpacingPercent(source), target);
  // For types without overlap this returns -1, which is ignored, and the target keeps its own
  // value.
  bgrSetGraphOverlap(bgrGraphOverlapPercent(source), target);
  BgrTextAttributes attributes;
  for (int16_t part : {0, 9, 8}) {
    // The record is shared by all parts, so it is applied only after a successful read; otherwise
    // the attributes of the previous part would be written to this one.
    if (bgrGetPartAttributes(part, &attributes, source) == 0) bgrSetPartAttributes(part, &attributes, target);
  }
  bgrSetLegendPosition(bgrLegendPosition(source), target);
  const char* title = nullptr;
  if (source->title) source->title->getText(&title);
  // With no title on the source the pointer is still null, and bgrSetTitle then empties the
  // target's title.
  bgrSetTitle(title, target);
  if (bgrGetPartAttributes(1, &attributes, source) == 0) bgrSetPartAttributes(1, &attributes, target);
  // When the mode differs, this also sorts the target's own series or refills its sample data.
  bgrSetSeriesSort(source->seriesSortMode, target);
  int16_t categorySort = 0;
  // The sort mode is passed on only when both graphs have a category list and the source's mode
  // could be read; otherwise the target's list keeps its own.
  if (source->categories && target->categories && bgrCategorySortMode(&categorySort, source->categories) == 0) {
    bgrCategorySetSortMode(categorySort, target->categories);
  }
  bgrMarkChanged(target);
  return 0;
}

// Copies how a 3D graph is seen, not whether the graph is 3D: the target's is3D flag stays as it
// is.
int16_t bgrCopy3DSettings(const BgrGraph* source, BgrGraph* target) {
  bgrSetGraphElevation(source->elevationDegrees, target);
  bgrSetGraphRotation(source->rotationDegrees, target);
  bgrSetGraphPerspective(source->perspectiveValue, target);
  // The depth passes through whole percents and the setter's range, so a stored 0.333 would arrive
  // as 0.33.
  bgrSetGraphDepth(bgrGraphDepthPercent(source), target);
  bgrMarkChanged(target);
  return 0;
}

int16_t bgrCopyAxisSettings(const BgrGraph* source, int16_t role, BgrGraph* target) {
  const BgrAxis* from = bgrGraphAxis(role, source);
  BgrAxis* to = bgrGraphAxis(role, target);
  // If either graph lacks the axis, no settings are copied, yet the target is still marked changed
  // and the result is 0.
  if (from && to) {
    BgrAxisSettings settings;
    bgrAxisGetSettings(&settings, from);
    bgrAxisApplySettings(&settings, to);
  }
  bgrMarkChanged(target);
  return 0;
}

// ---- Totals and series defaults ----

int16_t bgrGraphSeriesTotal(int32_t n, double* out, const BgrGraph* graph) {
  // A number without a series gives -1, but *out is set to 0.0 even then, so it can be added to a
  // sum without a test.
  const BgrSeries* series = bgrGraphSeries(n, graph);
  *out = series ? bgrSeriesTotal(series) : 0.0;
  return series ? 0 : -1;
}

int16_t bgrGraphTotal(double* out, const BgrGraph* graph) {
  double total = 0.0;
  // Series are numbered from 1, so the last number equals the count. A graph without series totals
  // 0.0.
  for (int32_t n = 1; n <= bgrGraphSeriesCount(graph); ++n) total += bgrSeriesTotal(bgrGraphSeries(n, graph));
  *out = total;
  return 0;
}

int16_t bgrApplySeriesDefaults(BgrGraph* graph) {
  // The result of each call is ignored, and the graph is not marked changed here.
  for (int32_t n = 1; n <= bgrGraphSeriesCount(graph); ++n) bgrSeriesApplyTypeDefaults(graph, n, bgrGraphSeries(n, graph));
  return 0;
}

const char* bgrGraphTypeName(const BgrGraph* graph) { return bgrTypeName(graph->type); }
