// Making the title elements: the common steps (one element per title, its
// value from the label texts, its anchor placed in its area) and where each
// title is anchored in 2D and on the 3D box.
#include "bgraph/render/titles/titles.h"

#include <string>

#include "bgraph/draw/attributes/graph_color.h"
#include "bgraph/draw/attributes/part_attributes.h"
#include "bgraph/draw/context/draw_context.h"
#include "bgraph/draw/draw_objects.h"
#include "bgraph/draw/layout/layout.h"
#include "bgraph/model/axes/axis.h"
#include "bgraph/model/graph/graph.h"
#include "bgraph/model/graph/graph_settings.h"
#include "bgraph/model/labels/label_texts.h"
#include "bgraph/model/scale/autoscale.h"
#include "bgraph/render/elements/text_elements.h"
#include "bgraph/render/layout/layout_graph.h"
#include "bgraph/text/text_measure.h"
#include "bgraph/text/text_part.h"
#include "bgraph/values/value.h"
#include "bgraph/values/value_text.h"

namespace {

constexpr int16_t kAreaTitle = 0, kAreaHorizontalTitle = 3, kAreaVerticalTitle = 4, kAreaDepthTitle = 5;
constexpr int16_t kAreaHorizontalLabels = 6, kAreaVerticalLabels = 7, kAreaDepthLabels = 8;
constexpr int16_t kItemTitle = 1, kItemSeriesAxis = 2, kItemCategoryAxis = 3, kItemValuesAxis = 4;
constexpr int32_t kFlatTitleKey = -1;

// A title's display item, element code and area.
struct TitleSlot {
  int16_t item;
  int16_t code;
  int16_t area;
};

// A title's value anchored in its area.
struct PlacedTitle {
  BgrValue* value;  // null when the text could not be made
  int32_t x;
  int32_t y;
};

// Steps 1 to 3 of every title: the graph's element of the slot's code goes,
// the value is made from the display item, and the anchor is placed for
// the value's text part in the slot's area, from its top-left.
PlacedTitle placeTitle(BgrGraph* graph, const TitleSlot& slot) {
  bgrDeleteObject(bgrFindElement(slot.code, graph));
  BgrValue* value = bgrLabelTexts().text(graph, slot.item, 0, 0);
  if (!value) return {nullptr, 0, 0};
  const BgrLayout* layout = graph->layout;
  int32_t x = layout->x[slot.area], y = layout->y[slot.area];
  // The whole text is placed; a title is never cut to a buffer's size.
  const std::string text = bgrValueDisplayText(value, nullptr);
  HDC reference = graph->drawContext ? graph->drawContext->reference : 0;
  if (value->format) {
    bgrPlaceText(reference, text.c_str(), layout->width[slot.area], layout->height[slot.area], &x, &y,
                 value->format);
  }
  return {value, x, y};
}

BgrTextElement* flatTitle(BgrGraph* graph, const TitleSlot& slot, const PlacedTitle& placed) {
  const BgrLayout* layout = graph->layout;
  const int16_t a = slot.area;
  return bgrAllocLike<BgrTextElement>(graph, static_cast<BgrPart*>(graph), &graph->drawContext->elementList,
                                      placed.value, placed.x, placed.y, bgrTextAlignment(88, 0),
                                      bgrElementCode(slot.code, slot.code), static_cast<BgrSeries*>(nullptr), 0,
                                      layout->x[a], layout->y[a], layout->width[a], layout->height[a], int16_t{0},
                                      kFlatTitleKey);
}

// A 3D title at (x, y, z) of the box, drawn at its placed anchor through
// the screen offset from that point.
BgrText3DElement* solidTitle(BgrGraph* graph, const TitleSlot& slot, const PlacedTitle& placed, int32_t x, int32_t y,
                             int32_t z) {
  const BgrLayout* layout = graph->layout;
  const int16_t a = slot.area;
  return bgrAllocLike<BgrText3DElement>(graph, static_cast<BgrPart*>(graph), &graph->drawContext->elementList,
                                        placed.value, x, y, z, bgrTextAlignment(88, 0),
                                        bgrElementCode(slot.code, slot.code), static_cast<BgrSeries*>(nullptr), 0,
                                        layout->x[a], layout->y[a], layout->width[a], layout->height[a], int16_t{0},
                                        BGR_NO_DEPTH_KEY, placed.x - x, placed.y - y);
}

// Whether the axis titles of the graph are drawn on the 3D box.
bool on3DBox(const BgrGraph* graph) { return graph->is3D && graph->family != BGR_FAMILY_PIE; }

// The redraw of a 2D axis title between renderings: a transparent title
// shows the graph's background behind it, so that is painted first.
void redrawAxisTitle(BgrGraph* graph, BgrTextElement* title, int16_t area) {
  if (!graph->immediateRedraw || !title) return;
  if (title->value->format && (bgrPartBackColor(title->value->format) & BGR_COLOR_TRANSPARENT)) {
    bgrFillArea(area, graph);
  }
  title->build(1);
}

bool readyToTitle(const BgrGraph* graph) { return graph->layout && graph->drawContext; }

// The horizontal and vertical titles' slots by family; false for families
// without axes.
bool axisTitleSlots(const BgrGraph* graph, TitleSlot* horizontal, TitleSlot* vertical) {
  const TitleSlot category{kItemCategoryAxis, BGR_CODE_CATEGORY_AXIS_TITLE, 0};
  const TitleSlot values{kItemValuesAxis, BGR_CODE_VALUES_AXIS_TITLE, 0};
  switch (graph->family) {
    case BGR_FAMILY_AREA:
    case BGR_FAMILY_COLUMN:
    case BGR_FAMILY_LINE:
    case BGR_FAMILY_SCATTER:
      *horizontal = category;
      *vertical = values;
      break;
    case BGR_FAMILY_BAR:
      *horizontal = values;
      *vertical = category;
      break;
    default:
      return false;
  }
  horizontal->area = kAreaHorizontalTitle;
  vertical->area = kAreaVerticalTitle;
  return true;
}

// Where a 3D axis title is attached to the box. The horizontal one hangs
// from the top edge of its labels, or, seen from below, from their lower
// edge (the labels then stand above the plot); the vertical one from the
// right edge of its labels, or their left edge when the box is turned so
// far that the vertical axis stands at the right.
BgrPoint3D axisTitleAnchor(BgrGraph* graph, bool horizontal, const PlacedTitle& placed) {
  const BgrLayout* layout = graph->layout;
  if (horizontal) {
    int32_t u = layout->y[kAreaHorizontalLabels];
    if (bgrHorizontalAxisFlipped(graph)) u += layout->height[kAreaHorizontalLabels];
    return {placed.x, u, 0};
  }
  int32_t v = layout->x[kAreaVerticalLabels];
  if (!bgrVerticalAxisFlipped(graph)) v += layout->width[kAreaVerticalLabels];
  return {v, placed.y, 0};
}

// The horizontal or the vertical axis title.
int16_t drawAxisTitle(BgrGraph* graph, bool horizontal) {
  TitleSlot horizontalSlot{}, verticalSlot{};
  if (!readyToTitle(graph) || !axisTitleSlots(graph, &horizontalSlot, &verticalSlot)) return 0;
  const TitleSlot& slot = horizontal ? horizontalSlot : verticalSlot;
  PlacedTitle placed = placeTitle(graph, slot);
  if (!placed.value) return -1;
  if (!on3DBox(graph)) {
    redrawAxisTitle(graph, flatTitle(graph, slot, placed), slot.area);
    return 0;
  }
  const BgrPoint3D at = axisTitleAnchor(graph, horizontal, placed);
  solidTitle(graph, slot, placed, at.x, at.y, at.z);
  return 0;
}

}  // namespace

int16_t bgrDrawTitle(BgrGraph* graph) {
  if (!readyToTitle(graph)) return -1;
  const TitleSlot slot{kItemTitle, BGR_CODE_GRAPH_TITLE, kAreaTitle};
  PlacedTitle placed = placeTitle(graph, slot);
  if (!placed.value) return -1;
  BgrTextElement* title = flatTitle(graph, slot, placed);
  if (graph->immediateRedraw && title) {
    bgrFillArea(kAreaTitle, graph);
    title->build(1);
  }
  return 0;
}

int16_t bgrDrawHorizontalAxisTitle(BgrGraph* graph) { return drawAxisTitle(graph, true); }

int16_t bgrDrawVerticalAxisTitle(BgrGraph* graph) { return drawAxisTitle(graph, false); }

int16_t bgrDrawDepthAxisTitle(BgrGraph* graph) {
  if (!readyToTitle(graph) || !on3DBox(graph)) return 0;
  const TitleSlot slot{kItemSeriesAxis, BGR_CODE_DEPTH_AXIS_TITLE, kAreaDepthTitle};
  PlacedTitle placed = placeTitle(graph, slot);
  if (!placed.value) return -1;
  const BgrLayout* layout = graph->layout;
  const int32_t back = bgrTruncate(layout->width[kAreaHorizontalLabels] * graph->depth + 0.5);
  int32_t t = layout->x[kAreaDepthLabels];
  if (bgrVerticalAxisFlipped(graph)) {
    const int32_t tickAllowance = graph->seriesAxis ? bgrTickAllowance(graph->seriesAxis) : 0;
    t += layout->width[kAreaDepthLabels] + 2 * tickAllowance;
  }
  solidTitle(graph, slot, placed, t, placed.y, back);
  return 0;
}
