// The layout steps in the order the areas depend on each other: title,
// legend, chart region, the axis extents inside it, the plot area, and for
// pies the room the labels leave. Integer arithmetic throughout, divisions
// truncating toward zero as the plots and hit tests expect.
#include "bgraph/render/layout/layout_graph.h"

#include <algorithm>
#include <cstdlib>

#include "bgraph/draw/context/draw_context.h"
#include "bgraph/draw/draw_objects.h"
#include "bgraph/draw/layout/layout.h"
#include "bgraph/draw/primitives/vertex.h"
#include "bgraph/draw/view3d/view_3d.h"
#include "bgraph/model/axes/axis.h"
#include "bgraph/model/categories/category_list.h"
#include "bgraph/model/graph/graph.h"
#include "bgraph/model/labels/label_expressions.h"
#include "bgraph/model/labels/label_texts.h"
#include "bgraph/model/legend/legend.h"
#include "bgraph/model/scale/autoscale.h"
#include "bgraph/model/scale/tick_labels.h"
#include "bgraph/model/series/series.h"
#include "bgraph/render/layout/bar_geometry.h"
#include "bgraph/render/layout/legend_drawing.h"
#include "bgraph/text/graph_text_defaults.h"
#include "bgraph/text/text_part.h"
#include "bgraph/values/string_value.h"
#include "bgraph/values/value.h"
#include "bgraph/values/value_text.h"

namespace {

constexpr int16_t kTitleItem = 1;
constexpr int16_t kPieLabelItem = 9;

void setArea(BgrLayout* layout, int area, int32_t x, int32_t y, int32_t width, int32_t height) {
  layout->x[area] = x;
  layout->y[area] = y;
  layout->width[area] = width;
  layout->height[area] = height;
}

// Gives 0 for a graph without a draw context.
HDC referenceOf(const BgrGraph* graph) { return graph->drawContext ? graph->drawContext->reference : 0; }

BgrTextPart* titlePartOf(const BgrAxis* axis) { return axis->title ? axis->title->format : nullptr; }

// Measures the graph title, shrinking an auto-sized one until it fits
// `available`; false when the title text cannot be made. A title that
// cannot be measured (an empty one) takes 4/5 of the top margin.
bool measureTitle(BgrGraph* graph, int32_t available, int32_t* width, int32_t* height) {
  // The text is made anew for each call and belongs to this function, which deletes it once
  // measured.
  BgrValue* title = bgrLabelTexts().text(graph, kTitleItem, 0, 0);
  if (!title) return false;
  const HDC reference = referenceOf(graph);
  BgrTextPart* part = title->format;
  *width = 0;
  *height = 0;
  bool measured = bgrMeasureValueText(reference, width, height, title) == 0;
  // Only an auto-sized part may be changed. The loop ends at the latest when bgrShrinkFontStep()
  // refuses to go below a height of 4, so a long title can still be wider than `available`.
  if (measured && part && part->autoSize) {
    while (*width > available && bgrShrinkFontStep(part))
      measured = bgrMeasureValueText(reference, width, height, title) == 0;
  }
  if (!measured) *height = 4 * graph->marginY / 5;
  bgrDeleteObject(title);
  return true;
}

// The axis title's extent, (0, 0) when it cannot be measured.
void titleExtent(BgrGraph* graph, BgrAxis* axis, int32_t* width, int32_t* height) {
  if (bgrAxisTitleExtent(graph->drawContext, width, height, axis) != 0) {
    *width = 0;
    *height = 0;
  }
}

// The legend's area and the chart region around it (step 4). False for a
// legend position outside 0..4.
bool placeLegend(BgrGraph* graph, int32_t top, int32_t chart[4]) {
  BgrLayout* layout = graph->layout;
  const int32_t W = graph->width, H = graph->height, MX = graph->marginX, MY = graph->marginY;
  const int32_t t3 = MY / 3, s3 = MX / 3;
  // A graph without a legend object is handled as one whose legend is switched off.
  const int16_t position = graph->legend ? graph->legend->position : BGR_LEGEND_NONE;
  if (position < BGR_LEGEND_NONE || position > BGR_LEGEND_BOTTOM) return false;

  int32_t lw = 0, lh = 0;
  bgrMeasureLegend(graph, &lw, &lh);
  // Adds room beside the text: with W = 700 and MX = 30 the width grows by 20 + 40 = 60 pixels.
  // The height grows by a tenth, so 20 becomes 22.
  lw += W / 35 + 4 * (MX / 3);
  lh += lh / 10;

  const bool pie = graph->family == BGR_FAMILY_PIE;
  // A pie's legend lists its categories, other graphs' legends their series. A single series gets
  // no legend, while a pie shows one from its first category on.
  const int32_t n = pie ? bgrCategoryCount(graph) : bgrGraphSeriesCount(graph);
  const bool placed = position != BGR_LEGEND_NONE && (pie ? n >= 1 : n >= 2);
  // Height of a legend above or below the chart. With MY = 30 the least is 40: a measured 50 is
  // used as it is if H / 2 is larger, but 250 in a graph 400 high falls back to 40.
  const int32_t rowHeight = lh > 4 * t3 && lh < H / 2 ? lh : 4 * t3;
  int32_t x = s3, y = t3 + top, w = W - 2 * s3, h = 0;
  switch (placed ? position : BGR_LEGEND_NONE) {
    case BGR_LEGEND_LEFT: {
      // Side legends stack one row per entry: with t3 = 10, lh = 22 and 3 entries the height is 50
      // + 66 = 116. The width never takes more than half the graph.
      const int32_t legendWidth = std::min(W / 2, lw), legendHeight = 5 * t3 + lh * n;
      setArea(layout, 1, s3, (H - legendHeight) / 2, legendWidth, legendHeight);
      x = 2 * s3 + legendWidth;
      w = W - s3 - x;
      h = H - 2 * t3 - y;
      break;
    }
    case BGR_LEGEND_RIGHT: {
      const int32_t legendWidth = std::min(W / 2, lw), legendHeight = 5 * t3 + lh * n;
      const int32_t legendX = W - 2 * s3 - legendWidth;
      setArea(layout, 1, legendX, (H - legendHeight) / 2, legendWidth, legendHeight);
      // The chart starts at s3, so this width ends it s3 to the left of the legend.
      w = legendX - 2 * s3;
      h = H - 2 * t3 - y;
      break;
    }
    case BGR_LEGEND_TOP:
      setArea(layout, 1, 2 * s3, t3 + top, W - 4 * s3, rowHeight);
      // The chart moves below the legend row, so its height has to be taken from the new y.
      y = layout->y[1] + 3 * t3 + rowHeight;
      h = H - t3 - y;
      break;
    case BGR_LEGEND_BOTTOM:
      setArea(layout, 1, 2 * s3, H - MY - rowHeight, W - 4 * s3, rowHeight);
      // Since y is t3 + top, the chart ends t3 above the legend.
      h = layout->y[1] - 2 * t3 - top;
      break;
    // Area 1 stays at the zeros bgrLayoutGraph() gave it, and the chart takes the whole region
    // below the title.
    default:
      h = H - 2 * t3 - y;
      break;
  }
  chart[0] = x;
  chart[1] = y;
  chart[2] = w;
  chart[3] = h;
  return true;
}

// The pie's room inside the chart region (step 13): false when the labels
// leave less than 10 pixels.
bool placePie(BgrGraph* graph) {
  BgrLayout* layout = graph->layout;
  int32_t lw = 0, lh = 0;
  // The labels are shrunk until the widest takes at most a quarter of the chart region, because
  // their width is taken off on both sides. The loop also stops at the smallest font or when the
  // labels cannot be measured again.
  if (bgrMeasurePieLabels(graph, &lw, &lh) == 0 && graph->pieLabelPart && graph->pieLabelPart->autoSize) {
    while (layout->width[2] / 4 < lw && bgrShrinkFontStep(graph->pieLabelPart))
      if (bgrMeasurePieLabels(graph, &lw, &lh) != 0) break;
  }
  const int32_t pw = layout->width[2] - 2 * lw, ph = layout->height[2] - 2 * lh;
  if (pw < 10 || ph < 10) return false;
  // The shorter side decides, so that the pie stays a circle inside both limits.
  graph->plotSize = std::min(pw, ph);
  graph->plotCentreXValue = layout->x[2] + layout->width[2] / 2;
  graph->plotCentreYValue = layout->y[2] + layout->height[2] / 2;
  return true;
}

void centreOnPlotArea(BgrGraph* graph) {
  const BgrLayout* layout = graph->layout;
  graph->plotCentreXValue = layout->x[9] + layout->width[9] / 2;
  graph->plotCentreYValue = layout->y[9] + layout->height[9] / 2;
}

// The screen position of a graph point through the built 3D view.
BgrPoint3D projected(BgrGraph* graph, int32_t x, int32_t y, int32_t z) {
  BgrPoint3D point{x, y, z};
  bgrProject3D(graph->drawContext->view, &point);
  return point;
}

// The back of the plot box, where the flip tests compare the screen.
int32_t backOfBox(BgrGraph* graph) { return graph->depthExtent() - 2; }

// Guards the flip tests and bgrFitLayout3D(). A pie is left out even with is3D set, since its room
// comes from placePie() and not from the axis areas.
bool hasView3D(const BgrGraph* graph) {
  return graph->is3D && graph->family != BGR_FAMILY_PIE && graph->drawContext && graph->drawContext->view;
}

}  // namespace

// One and a half major tick lengths. Multiplying before dividing keeps the half: a length of 5
// gives 7, where 3 * (5 / 2) would give 6.
int32_t bgrTickAllowance(const BgrAxis* axis) { return 3 * axis->majorTickLength / 2; }

// Steps the height by one toward zero and keeps its sign, because a LOGFONT height may be
// negative: -12 becomes -11. False at a size of 4 or less, which is what ends the shrinking loops.
bool bgrShrinkFontStep(BgrTextPart* part) {
  int16_t& height = part->logFont.lfHeight;
  if (std::abs(height) <= 4) return false;
  height = static_cast<int16_t>(height > 0 ? height - 1 : height + 1);
  return true;
}

// Fills the layout from outside to inside, each step using what the earlier ones left over.
// Returns 0, -1 when the title text cannot be made or the legend position is invalid, or
// BGR_LAYOUT_NOTHING_TO_PLOT when no room remains. Fonts shrunk on the way stay shrunk.
int16_t bgrLayoutGraph(BgrGraph* graph) {
  BgrLayout* layout = graph->layout;
  // Areas that are not set below, such as 1 without a legend or 5 and 8 without 3D, must read as
  // empty and not keep values from an earlier layout.
  for (int area = 0; area < BGR_LAYOUT_AREAS; ++area) setArea(layout, area, 0, 0, 0, 0);
  const int32_t W = graph->width, H = graph->height, MX = graph->marginX, MY = graph->marginY;

  const int32_t available = W - 2 * MX;
  int32_t tw = 0, th = 0;
  if (!measureTitle(graph, available, &tw, &th)) return -1;
  setArea(layout, 0, MX, MY / 5, available, th);
  // Everything the title uses up: with MY = 30 and a title 24 high this is 10 + 24 + 6 = 40.
  const int32_t top = MY / 3 + th + MY / 5;

  int32_t chart[4] = {};
  if (!placeLegend(graph, top, chart)) return -1;
  setArea(layout, 2, chart[0], chart[1], chart[2], chart[3]);
  // Bars drawn as 3D objects need space for their oblique faces. Area 9 is filled in provisionally
  // because bgrBoxOffset3D() reads its size; with zeros there the offset would come out as 0. The
  // final plot area replaces it further down.
  if (graph->has3DObjects) {
    setArea(layout, 9, chart[0], chart[1], chart[2], chart[3]);
    double offset = 0.0;
    bgrBoxOffset3D(graph, &offset);
    const int32_t d = bgrTruncate(offset);
    // Moves the top down and the right edge in by d, while the left and bottom edges stay where
    // they are.
    setArea(layout, 2, chart[0], chart[1] + d, chart[2] - d, chart[3] - d);
  }
  const int32_t x0 = layout->x[2], y0 = layout->y[2], w0 = layout->width[2], h0 = layout->height[2];
  if (w0 <= 0 || h0 <= 0) return BGR_LAYOUT_NOTHING_TO_PLOT;

  // Bar graphs lie on their side, so the values run along the horizontal axis and the categories
  // along the vertical one.
  const bool bar = graph->family == BGR_FAMILY_BAR;
  BgrAxis* horizontal = bar ? graph->valuesAxis : graph->categoryAxis;
  BgrAxis* vertical = bar ? graph->categoryAxis : graph->valuesAxis;
  BgrAxis* depth = graph->seriesAxis;
  BgrDrawContext* context = graph->drawContext;

  int32_t w = 0, h = 0;
  bgrAxisLabelsExtent(context, &w, &h, horizontal);
  // Long labels are capped at a share of the graph so they cannot use up the plot. The tick
  // allowance is added after the cap and is therefore kept in full.
  const int32_t HL = std::min(H / 3, h) + bgrTickAllowance(horizontal);
  bgrAxisLabelsExtent(context, &w, &h, vertical);
  const int32_t VL = std::min(W / 3, w) + bgrTickAllowance(vertical);
  int32_t DL = 0;
  if (graph->is3D) {
    bgrAxisLabelsExtent(context, &w, &h, depth);
    DL = std::min(W / 3, w) + bgrTickAllowance(depth);
  }
  titleExtent(graph, horizontal, &w, &h);
  const int32_t HT = std::min(H / 3, h);
  titleExtent(graph, vertical, &w, &h);
  const int32_t VT = std::min(W / 4, w);
  int32_t DT = 0;
  if (graph->is3D) {
    titleExtent(graph, depth, &w, &h);
    DT = std::min(W / 5, w);
  }
  // Room to the right of the plot: the depth labels, or the ticks and depth title if those are
  // wider. In 2D both DL and DT are 0, but the series axis still contributes its tick allowance,
  // so it must exist.
  const int32_t R = std::max(DL, bgrTickAllowance(depth) + DT);

  // Left edge of the plot. With x0 = 10, MX = 30, a title of 20 and labels of 40 it is 10 + 6 + 20
  // + 40 = 76.
  const int32_t x3 = x0 + MX / 5 + VT + VL;
  int32_t w3 = w0 - MX / 5 - VT - VL - R;
  const int16_t family = graph->family;
  // These families keep an extra strip of MX / 3 free on the right; a 2D column graph uses the
  // full width.
  if (family == BGR_FAMILY_AREA || family == BGR_FAMILY_BAR || family == BGR_FAMILY_LINE ||
      family == BGR_FAMILY_SCATTER || (family == BGR_FAMILY_COLUMN && graph->is3D))
    w3 -= MX / 3;
  setArea(layout, 3, x3, y0 + h0 - HT, w3, HT);
  // Only an unrotated title is fitted, since its width is then its length along the axis. HT is
  // already fixed, so shrinking the font does not enlarge the plot.
  if (BgrTextPart* part = titlePartOf(horizontal); part && part->autoSize && part->logFont.lfEscapement == 0) {
    titleExtent(graph, horizontal, &w, &h);
    while (w > w3 && bgrShrinkFontStep(part)) titleExtent(graph, horizontal, &w, &h);
  }

  const int32_t hA = h0 - HT - HL;
  setArea(layout, 4, x0, y0, VT, hA);
  // lfEscapement counts tenths of a degree, so these are titles turned by 90 or 270 degrees. Their
  // length along the axis is the measured height, which is compared with the plot height.
  if (BgrTextPart* part = titlePartOf(vertical);
      part && part->autoSize && (part->logFont.lfEscapement == 900 || part->logFont.lfEscapement == 2700)) {
    titleExtent(graph, vertical, &w, &h);
    while (h > hA && bgrShrinkFontStep(part)) titleExtent(graph, vertical, &w, &h);
  }

  setArea(layout, 6, x3, y0 + h0 - HT - HL, w3, HL);
  setArea(layout, 7, x0 + MX / 5 + VT, y0, VL, hA);
  if (graph->is3D) {
    setArea(layout, 8, x3 + w3, y0, DL, hA);
    // Both cases start the depth title one tick allowance to the right of area 8 when the MX / 3
    // strip was taken off: R equals tick + DT in the first case and DL in the second.
    const int32_t S = bgrTickAllowance(depth) + DT > DL ? DT : DL - bgrTickAllowance(depth);
    setArea(layout, 5, x0 + w0 - MX / 3 - S, y0, DT, hA);
  }
  setArea(layout, 9, x3, y0, w3, hA);
  // Tested after the areas are stored, so a caller that gets this result still finds them filled
  // in, possibly with sizes of 0 or less.
  if (w3 <= 0 || hA <= 0) return BGR_LAYOUT_NOTHING_TO_PLOT;

  // The pie is placed in the chart region, area 2, and not in the plot area just computed.
  if (family == BGR_FAMILY_PIE) return placePie(graph) ? 0 : BGR_LAYOUT_NOTHING_TO_PLOT;
  graph->plotSize = std::min(layout->width[9], layout->height[9]);
  centreOnPlotArea(graph);
  return 0;
}

// True when, seen from below, the front of the box projects no lower on the screen than its back.
// The sample point lies at half the width, near the top margin; without a 3D view the answer is
// false.
bool bgrHorizontalAxisFlipped(BgrGraph* graph) {
  if (!hasView3D(graph) || graph->elevationDegrees >= 0) return false;
  const int32_t x = graph->width / 2, y = graph->marginY;
  return projected(graph, x, y, 0).y <= projected(graph, x, y, backOfBox(graph)).y;
}

// The same comparison sideways, at half the height near the right margin, and only for a positive
// rotation.
bool bgrVerticalAxisFlipped(BgrGraph* graph) {
  if (!hasView3D(graph) || graph->rotationDegrees <= 0) return false;
  const int32_t x = graph->width - graph->marginX, y = graph->height / 2;
  return projected(graph, x, y, 0).x >= projected(graph, x, y, backOfBox(graph)).x;
}

// Rearranges the areas of a finished layout for the side the 3D view shows, changing positions but
// no sizes. Run it once after bgrLayoutGraph(): the moves start from the current positions, so a
// second run on a flipped graph would shift them again.
int16_t bgrFitLayout3D(BgrGraph* graph) {
  if (!hasView3D(graph)) return 0;
  BgrLayout* l = graph->layout;
  if (bgrHorizontalAxisFlipped(graph)) {
    // The stack turns over to title, labels, plot from the top. The old y of area 9 must be read
    // before it is overwritten two lines below.
    l->y[3] = l->y[9];
    l->y[6] = l->y[3] + l->height[3];
    l->y[9] = l->y[6] + l->height[6];
    // The areas beside the plot share its top edge and move down with it.
    l->y[4] = l->y[7] = l->y[5] = l->y[8] = l->y[9];
  }
  if (bgrVerticalAxisFlipped(graph)) {
    const int32_t L = bgrTickAllowance(graph->seriesAxis);
    // Depth title and labels move to the left side, the wider of the two starting at the old x of
    // area 4. With L = 12, a title of 20 and labels of 25, the title starts there and the labels
    // end at 20 + 12 = 32 from it.
    if (L + l->width[5] > l->width[8]) {
      l->x[5] = l->x[4];
      l->x[8] = l->x[5] + l->width[5] + L - l->width[8];
    } else {
      l->x[8] = l->x[4] + L;
      l->x[5] = l->x[8] + l->width[8] - L - l->width[5];
    }
    // The plot follows the depth labels, and the vertical axis' labels and title follow the plot.
    // Area 4 is written last because its old x is the starting point above.
    l->x[6] = l->x[8] + l->width[8];
    l->x[3] = l->x[6];
    l->x[9] = l->x[6];
    l->x[7] = l->x[6] + l->width[6];
    l->x[4] = l->x[7] + l->width[7];
  }
  // The plot area may have moved, so the centre stored by bgrLayoutGraph() no longer holds;
  // plotSize stays valid.
  centreOnPlotArea(graph);
  return 0;
}

// Derives the font heights from the shorter side: 600 x 400 gives s = 20, a title of 30, and ticks
// of 5 and 2. The layout only ever shrinks fonts, so this is also where a shrunken pie label font
// gets its size back.
int16_t bgrFitFontsToSize(BgrGraph* graph) {
  const auto s = static_cast<int16_t>(std::min(graph->width, graph->height) / 20);
  if (bgrDefaultAutoSize()) bgrDefaultLogFont()->lfHeight = s;
  // Parts whose size was set by hand are left alone.
  const auto fit = [](BgrTextPart* part, int16_t height) {
    if (part && part->autoSize) part->logFont.lfHeight = height;
  };
  fit(graph->axisTextPart, s);
  fit(bgrDisplayItemPart(kTitleItem, graph), static_cast<int16_t>(bgrTruncate(1.5 * s)));
  fit(graph->pieLabelPart, s);
  if (graph->legend) bgrSetLegendFontHeight(s, graph->legend);
  // All three axes must exist, whatever the graph's family. Tick lengths follow the height alone.
  for (BgrAxis* axis : {graph->categoryAxis, graph->seriesAxis, graph->valuesAxis}) {
    bgrSetAxisLabelFontHeight(s, axis);
    axis->majorTickLength = graph->height / 75;
    axis->minorTickLength = graph->height / 150;
  }
  return 0;
}

// The width is stored first because the font fit reads it. The bitmap is dropped since it was made
// for the old size.
int16_t bgrSetGraphWidth(int32_t width, BgrGraph* graph) {
  graph->width = width;
  bgrFitFontsToSize(graph);
  bgrDropGraphBitmap(graph);
  return 0;
}

int16_t bgrSetGraphHeight(int32_t height, BgrGraph* graph) {
  graph->height = height;
  bgrFitFontsToSize(graph);
  bgrDropGraphBitmap(graph);
  return 0;
}

// Finds the largest width and the largest height separately, so they may come from different
// labels. Without series both stay 0 and the call succeeds; -1 means that a label could not be
// made.
int16_t bgrMeasurePieLabels(BgrGraph* graph, int32_t* width, int32_t* height) {
  *width = 0;
  *height = 0;
  const HDC reference = referenceOf(graph);
  const int32_t seriesCount = bgrGraphSeriesCount(graph);
  const auto measure = [&](int32_t series, int32_t point) {
    BgrValue* label = bgrLabelTexts().text(graph, kPieLabelItem, series, point);
    if (!label) return false;
    int32_t w = 0, h = 0;
    bgrMeasureValueText(reference, &w, &h, label);
    *width = std::max(*width, w);
    *height = std::max(*height, h);
    bgrDeleteObject(label);
    return true;
  };
  for (int32_t i = 1; i <= seriesCount; ++i) {
    // With several series each one is measured by a single label, asked for with point 0. Only a
    // lone series is measured point by point, skipping points that are absent.
    if (seriesCount >= 2) {
      if (!measure(i, 0)) return -1;
      continue;
    }
    const BgrSeries* series = bgrGraphSeries(i, graph);
    for (int32_t j = 1; j <= bgrSeriesPointCount(series); ++j)
      if (bgrSeriesPointAt(j, series) && !measure(i, j)) return -1;
    break;
  }
  return 0;
}
