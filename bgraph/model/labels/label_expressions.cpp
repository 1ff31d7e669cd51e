// Display items, their text parts and their default label expressions.
#include "bgraph/model/labels/label_expressions.h"

#include "bgraph/model/axes/axis.h"
#include "bgraph/model/graph/graph.h"
#include "bgraph/model/graph/graph_strings.h"
#include "bgraph/model/legend/legend.h"
#include "bgraph/text/text_attributes.h"
#include "bgraph/text/text_part.h"
#include "bgraph/values/string_value.h"
#include "platform/kernel/module_table.h"
#include "runtime/library_instance.h"

namespace {

// Maps display items to the text parts that hold their label expressions, and loads default
// expressions from the library's string table. Both public setters walk items 1 to
// BGR_DISPLAY_ITEMS through bgrDisplayItemPart and skip those without a part. One overwrites what
// is there, the other fills only the gaps and knows the special pie legend.
constexpr int16_t kLegendItem = 8;

// Sets the default expression of `item` (the pie legend's when `pieLegend`).
void setDefault(int16_t item, bool pieLegend, BgrTextPart* part) {
  // Starts empty so that a failed load still leaves a valid string; LoadString cuts longer text to
  // 255 characters plus the terminator.
  char expression[256] = "";
  const unsigned id = pieLegend ? BGR_STR_LEGEND_CATEGORY : BGR_STR_LABEL_EXPRESSIONS + static_cast<unsigned>(item);
  LoadString(shGetLibraryInstance(), id, expression, sizeof expression);
  bgrSetLabelExpression(expression, part);
}

BgrTextPart* titlePartOf(const BgrAxis* axis) { return axis && axis->title ? axis->title->format : nullptr; }

BgrTextPart* labelPartOf(const BgrAxis* axis) { return axis ? axis->labelPart : nullptr; }

}  // namespace

BgrTextPart* bgrDisplayItemPart(int16_t item, const BgrGraph* graph) {
  // Title texts keep their part in the title value's format, whereas the labels along an axis use
  // the axis's own labelPart.
  switch (item) {
    case 1: return graph->title ? graph->title->format : nullptr;
    case 2: return titlePartOf(graph->seriesAxis);
    case 3: return titlePartOf(graph->categoryAxis);
    case 4: return titlePartOf(graph->valuesAxis);
    case 5: return labelPartOf(graph->seriesAxis);
    case 6: return labelPartOf(graph->categoryAxis);
    case 7: return labelPartOf(graph->valuesAxis);
    case 8: return graph->legend ? graph->legend->textPart : nullptr;
    case 9: return graph->pieLabelPart;
    default: return nullptr;
  }
}

int16_t bgrSetDefaultLabelExpressions(BgrGraph* graph) {
  for (int16_t item = 1; item <= BGR_DISPLAY_ITEMS; ++item) {
    // Passing false gives the legend its ordinary default here, even in a pie graph.
    if (BgrTextPart* part = bgrDisplayItemPart(item, graph)) setDefault(item, false, part);
  }
  return 0;
}

int16_t bgrFillDefaultLabelExpressions(BgrGraph* graph) {
  for (int16_t item = 1; item <= BGR_DISPLAY_ITEMS; ++item) {
    BgrTextPart* part = bgrDisplayItemPart(item, graph);
    // A null text and an empty one both count as missing; an expression already set is kept.
    if (!part || (part->labelExpression.text && part->labelExpression.text[0])) continue;
    setDefault(item, item == kLegendItem && graph->family == BGR_FAMILY_PIE, part);
  }
  return 0;
}
