// The legend's entries are the texts of display item 8, one per category
// of a pie and one per series otherwise, made again for each entry. Every
// element gets an attribute set of its own, copied from the set it shows.
#include "bgraph/render/layout/legend_drawing.h"

#include <algorithm>

#include "bgraph/draw/attributes/attributes.h"
#include "bgraph/draw/attributes/graph_color.h"
#include "bgraph/draw/attributes/part_attributes.h"
#include "bgraph/draw/context/draw_context.h"
#include "bgraph/draw/draw_objects.h"
#include "bgraph/draw/layout/layout.h"
#include "bgraph/model/axes/axis.h"
#include "bgraph/model/scale/autoscale.h"
#include "bgraph/model/series/data_point.h"
#include "bgraph/render/elements/flat_elements.h"
#include "bgraph/render/elements/text_elements.h"
#include "bgraph/model/categories/category_list.h"
#include "bgraph/model/graph/graph.h"
#include "bgraph/model/graph/graph_settings.h"
#include "bgraph/model/labels/label_texts.h"
#include "bgraph/model/legend/legend.h"
#include "bgraph/model/series/series.h"
#include "bgraph/text/text_part.h"
#include "bgraph/values/value.h"
#include "bgraph/values/value_text.h"

namespace {

constexpr int16_t kLegendItem = 8;

bool isPie(const BgrGraph* graph) { return graph->family == BGR_FAMILY_PIE; }

// The text of entry n: category n of a pie, series n otherwise; null when
// it cannot be made.
BgrValue* entryText(BgrGraph* graph, int32_t n) {
  // The index that does not apply is passed as 0: a pie asks for series 0 with category n, other
  // graphs for series n with category 0.
  return isPie(graph) ? bgrLabelTexts().text(graph, kLegendItem, 0, n) : bgrLabelTexts().text(graph, kLegendItem, n, 0);
}

// Measuring and drawing both take their number of entries from here, so the room measured for the
// legend and the entries drawn in it cover the same texts.
int32_t entryCount(const BgrGraph* graph) {
  return isPie(graph) ? bgrCategoryCount(graph) : bgrGraphSeriesCount(graph);
}

constexpr int32_t kBoxKey = 99999;
constexpr int32_t kEntryKey = -1;
constexpr uint16_t kSeriesCode = 1, kMarkerCode = 1, kPieCode = 3, kLegendCode = 8;

// 3D line graphs are left out, so their series get colour boxes and only their overlays are shown
// as lines.
bool marksSeries(const BgrGraph* graph) {
  return graph->family == BGR_FAMILY_SCATTER || (graph->family == BGR_FAMILY_LINE && !graph->is3D);
}

// A copy of `set` for an element of the legend; null for a null set.
BgrAttributes* copyFor(BgrLegend* legend, BgrAttributes* set) {
  // The copy lets callers recolour an element's set without touching the legend's or the series'
  // own. Null passes through, so a caller that reads the result must test it first.
  return set ? bgrAllocLike<BgrAttributes>(legend, set, legend->context) : nullptr;
}

// Where the entries go and how large their symbols are.
struct EntryGrid {
  int32_t x0, y0;        // symbol left and text baseline of the next entry
  int32_t stepX, stepY;  // from one entry to the next
  int32_t width;         // of one entry
  int32_t boxWidth, boxHeight;
  int32_t textOffset;    // from x0 to the text
};

// Divides the legend area among n entries, so n must be at least 1; bgrDrawLegend turns smaller
// counts away before calling. The grid starts zeroed and only one of stepX and stepY is set, which
// makes the entries run either down a column or along a row.
EntryGrid entryGrid(const BgrGraph* graph, int32_t n) {
  const BgrLayout* layout = graph->layout;
  const int32_t x = layout->x[1], y = layout->y[1], w = layout->width[1], h = layout->height[1];
  const int32_t s = graph->marginX / 3;
  // A vertical margin of 8 percent of the area's height, rounded: a height of 100 gives 8.
  int32_t t = bgrTruncate(h * 0.08 + 0.5);
  EntryGrid grid{};
  grid.boxWidth = graph->width / 25;
  grid.boxHeight = graph->height / 25;
  if (marksSeries(graph)) {
    grid.boxWidth = grid.boxWidth * 7 / 8;
    grid.boxHeight = grid.boxHeight * 7 / 8;
  }
  int32_t entryHeight = 0;
  if (graph->legend->position == BGR_LEGEND_LEFT || graph->legend->position == BGR_LEGEND_RIGHT) {
    // Beside the plot the entries are stacked and the margin is halved. With a height of 200 and
    // four entries, t goes from 16 to 8 and each step is (200 - 24) / 4 = 44.
    t /= 2;
    grid.stepY = (h - 3 * t) / n;
    entryHeight = grid.stepY;
    grid.width = w;
    // Keeps a symbol within seven eighths of its row, so that boxes of neighbouring rows do not
    // touch: a step of 8 limits the height to 7.
    if (7 * grid.stepY / 8 < grid.boxHeight) grid.boxHeight = 7 * grid.stepY / 8;
  } else {
    // Above or below the plot there is a single row as high as the area less its margins, and the
    // width is shared: 300 wide with s = 10 and three entries gives (300 - 30) / 3 = 90 each.
    entryHeight = h - 3 * t;
    grid.stepX = (w - 3 * s) / n;
    grid.width = grid.stepX;
    if (grid.stepX / 4 < grid.boxWidth) grid.boxWidth = grid.stepX / 12;
  }
  // y0 is the lower edge of the first entry; symbols and the text's clip rectangle reach up from
  // it by boxHeight.
  grid.y0 = y + entryHeight;
  grid.x0 = x + s;
  grid.textOffset = s + grid.boxWidth;
  return grid;
}

// The box behind the entries, in the text's colours exchanged.
void addLegendBox(BgrGraph* graph, BgrLegend* legend) {
  BgrAttributes* set = copyFor(legend, legend->textPart->attributes ? legend->textPart->attributes : legend->attributes);
  if (!set) return;
  // Both colours are read before either brush is written, since the first write replaces the
  // foreground that the second one needs.
  const uint32_t textFore = set->fore->given, textBack = set->back->given;
  const uint32_t fill = textBack & BGR_COLOR_TRANSPARENT ? bgrPartBackColor(graph) : textBack;
  bgrSetBrushColor(fill, set->fore);
  bgrSetBrushColor(textFore, set->back);
  const BgrLayout* layout = graph->layout;
  // Goes into the element list ahead of the entries, because bgrDrawLegend calls this before it
  // adds any of them.
  bgrAllocLike<BgrRectElement>(legend, legend, &legend->context->elementList, layout->x[1], layout->y[1],
                               layout->width[1], layout->height[1], bgrElementCode(kLegendCode, kLegendCode),
                               nullptr, 0, BGR_SELECT_FORE, set, 0, kBoxKey);
}

// The entry's text at the grid's place, clipped to the entry.
void addEntryText(BgrLegend* legend, BgrValue* text, const EntryGrid& grid, uint16_t selectionCode,
                  BgrSeries* series, int32_t point) {
  const int32_t x = grid.x0 + grid.textOffset;
  // The text is handed to the element and not deleted here, unlike in bgrMeasureLegend. The clip
  // starts at the text's left edge, so an entry 90 wide with an offset of 26 leaves 64 for the
  // text.
  bgrAllocLike<BgrTextElement>(legend, legend, &legend->context->elementList, text, x, grid.y0,
                               bgrTextAlignment(0, 2), bgrElementCode(selectionCode, kLegendCode), series, point, x,
                               grid.y0 - grid.boxHeight, grid.width - grid.textOffset, grid.boxHeight, 0, kEntryKey);
}

void addColourBox(BgrLegend* legend, BgrAttributes* set, const EntryGrid& grid, uint16_t selectionCode,
                  BgrSeries* series, int32_t point) {
  bgrAllocLike<BgrRectElement>(legend, legend, &legend->context->elementList, grid.x0, grid.y0 - grid.boxHeight,
                               grid.boxWidth, grid.boxHeight, bgrElementCode(selectionCode, kLegendCode), series,
                               point, BGR_SELECT_FORE, set, 0, BGR_NO_DEPTH_KEY);
}

// A series' symbol: a marker or line sample where the series is drawn as
// a line (`asLine`), else a colour box.
void addSeriesSymbol(BgrLegend* legend, BgrSeries* series, const EntryGrid& grid, bool asLine) {
  ShChainLink** list = &legend->context->elementList;
  const int32_t middle = grid.y0 - grid.boxHeight / 2;
  if (asLine && series->markerBitmap) {
    // The marker is square, with the smaller side of the symbol area: 14 x 10 gives 10 x 10,
    // centred in it.
    const int32_t m = std::min(grid.boxWidth, grid.boxHeight);
    bgrAllocLike<BgrMarkerElement>(legend, legend, list, kEntryKey, series->markerBitmap, grid.x0 + grid.boxWidth / 2,
                                   middle, m, m, bgrElementCode(kSeriesCode, kMarkerCode), series, 0,
                                   BGR_SELECT_FORE, copyFor(legend, series->attributes), 0);
  } else if (asLine && (series->lineStyle & 0xFF) != BGR_LINE_NONE) {
    // Only the low byte of lineStyle tells whether there is a line, though the whole style goes to
    // the element. A series with neither marker nor line falls through to the colour box.
    bgrAllocLike<BgrLineElement>(legend, legend, list, kEntryKey, grid.x0, middle, grid.x0 + grid.boxWidth, middle,
                                 static_cast<uint16_t>(series->lineStyle), BGR_SELECT_FORE,
                                 copyFor(legend, bgrSeriesAttributes(series)), bgrElementCode(kSeriesCode, kLegendCode),
                                 series, 0, 0);
  } else {
    addColourBox(legend, copyFor(legend, series->attributes), grid, kSeriesCode, series, 0);
  }
}

// The slice colour of category i as the wedges show it, outlined in the
// legend text's foreground.
BgrAttributes* sliceSet(BgrGraph* graph, BgrLegend* legend, int32_t i) {
  BgrAttributes* text = legend->textPart->attributes ? legend->textPart->attributes : legend->attributes;
  BgrAttributes* set = copyFor(legend, text);
  // Also covers a missing text set, for which the copy is null; text->fore is read below without a
  // further test.
  if (!set) return nullptr;
  uint32_t colour = 0;
  const BgrSeries* first = bgrGraphSeries(1, graph);
  // The first series supplies the colours of all entries. Without that series, or without a point
  // i in it, the entry takes default colour i.
  if (!first || bgrPointForeColor(i, &colour, first) != 0) colour = bgrDefaultColor(i);
  bgrSetBrushColor(text->fore->given, set->back);
  bgrSetBrushColor(colour, set->fore);
  return set;
}

// The grid is taken by value, so moving it from entry to entry leaves the caller's alone.
int16_t drawPieEntries(BgrGraph* graph, BgrLegend* legend, EntryGrid grid, int32_t n) {
  for (int32_t i = 1; i <= n; ++i) {
    BgrValue* text = entryText(graph, i);
    if (!text) return -1;
    addEntryText(legend, text, grid, kPieCode, nullptr, i);
    addColourBox(legend, sliceSet(graph, legend, i), grid, kPieCode, nullptr, i);
    grid.x0 += grid.stepX;
    grid.y0 += grid.stepY;
  }
  return 0;
}

int16_t drawSeriesEntries(BgrGraph* graph, BgrLegend* legend, EntryGrid grid, int32_t n) {
  const bool allAsLines = marksSeries(graph);
  // Pass 1 lists the overlays and pass 2 the rest, with the grid running on between them: if only
  // series 2 of three is an overlay, the order is 2, 1, 3. Without overlays, or when every series
  // is shown as a line, pass 1 is skipped.
  for (int pass = bgrGraphHasOverlays(graph) && !allAsLines ? 1 : 2; pass <= 2; ++pass) {
    for (int32_t k = 1; k <= n; ++k) {
      BgrSeries* series = bgrGraphSeries(k, graph);
      const bool overlay = !allAsLines && series->overlay;
      // Each series matches exactly one pass, so no entry is repeated and the n places of the grid
      // suffice.
      if (overlay != (pass == 1)) continue;
      BgrValue* text = entryText(graph, k);
      // Tested before anything is added for this entry, so a failure never leaves a symbol without
      // its text.
      if (!text) return -1;
      addEntryText(legend, text, grid, kSeriesCode, series, 0);
      addSeriesSymbol(legend, series, grid, overlay || allAsLines);
      grid.x0 += grid.stepX;
      grid.y0 += grid.stepY;
    }
  }
  return 0;
}

}  // namespace

int16_t bgrSetLegendFontHeight(int32_t height, BgrLegend* legend) {
  if (legend->textPart && legend->textPart->autoSize) legend->textPart->logFont.lfHeight = static_cast<int16_t>(height);
  return 0;
}

int16_t bgrMeasureLegend(BgrGraph* graph, int32_t* width, int32_t* height) {
  *width = 0;
  *height = 0;
  if (!graph->legend || graph->legend->position == BGR_LEGEND_NONE) return 1;
  const HDC reference = graph->drawContext ? graph->drawContext->reference : 0;
  for (int32_t n = 1, count = entryCount(graph); n <= count; ++n) {
    BgrValue* text = entryText(graph, n);
    // The outputs then hold the maxima of the entries measured so far, not zeros.
    if (!text) return -1;
    int32_t w = 0, h = 0;
    bgrMeasureValueText(reference, &w, &h, text);
    *width = std::max(*width, w);
    *height = std::max(*height, h);
    // The text was made only to be measured and no element takes it over, so it is released here.
    bgrDeleteObject(text);
  }
  return 0;
}

int16_t bgrDrawLegend(BgrGraph* graph) {
  BgrLegend* legend = graph->legend;
  if (!legend || legend->position == BGR_LEGEND_NONE) return BGR_LEGEND_NOT_SHOWN;
  const int32_t n = entryCount(graph);
  if (isPie(graph) && n < 1) return BGR_LEGEND_NO_CATEGORIES;
  // A single series gets no legend, whereas a pie needs just one category. Both tests also keep a
  // count of zero away from the division in entryGrid.
  if (!isPie(graph) && n < 2) return BGR_LEGEND_TOO_FEW_SERIES;
  const EntryGrid grid = entryGrid(graph, n);
  addLegendBox(graph, legend);
  return isPie(graph) ? drawPieEntries(graph, legend, grid, n) : drawSeriesEntries(graph, legend, grid, n);
}
