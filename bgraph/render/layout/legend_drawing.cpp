// The legend's entries are the texts of display item 8, one per category
// of a pie and one per series otherwise, made again for each entry.
#include "bgraph/render/layout/legend_drawing.h"

#include <algorithm>

#include "bgraph/draw/context/draw_context.h"
#include "bgraph/draw/draw_objects.h"
#include "bgraph/model/categories/category_list.h"
#include "bgraph/model/graph/graph.h"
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
  return isPie(graph) ? bgrLabelTexts().text(graph, kLegendItem, 0, n) : bgrLabelTexts().text(graph, kLegendItem, n, 0);
}

int32_t entryCount(const BgrGraph* graph) {
  return isPie(graph) ? bgrCategoryCount(graph) : bgrGraphSeriesCount(graph);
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
    if (!text) return -1;
    int32_t w = 0, h = 0;
    bgrMeasureValueText(reference, &w, &h, text);
    *width = std::max(*width, w);
    *height = std::max(*height, h);
    bgrDeleteObject(text);
  }
  return 0;
}
