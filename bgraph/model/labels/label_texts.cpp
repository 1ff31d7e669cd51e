// The display item texts, read from the label report unless a test put a
// table of its own in place, and the label report as the axes' tick-label
// source.
#include "bgraph/model/labels/label_texts.h"

#include "bgraph/model/graph/graph.h"
#include "bgraph/model/labels/label_context.h"
#include "bgraph/model/labels/label_expressions.h"
#include "bgraph/model/labels/label_report.h"
#include "bgraph/model/scale/tick_labels.h"
#include "bgraph/text/text_part.h"
#include "bgraph/values/value.h"
#include "bgraph/values/value_factories.h"

namespace {

constexpr BgrLabelTexts kReportTexts = {bgrLabelReportText};
const BgrLabelTexts* current = &kReportTexts;

// Writes the context a request names; false when it cannot be written.
bool writeContext(BgrGraph* graph, int32_t series, int32_t category) {
  if (series > 0 && category > 0) return bgrSetLabelPoint(series, category, graph) == 0;
  if (series > 0) return bgrSetLabelSeries(series, graph) == 0;
  if (category > 0) return bgrSetLabelCategory(category, graph) == 0;
  return true;
}

class ReportLabelSource : public BgrLabelSource {
 public:
  bool ready(BgrGraph* graph) override {
    HWND window = 0;
    return bgrLabelReportWindow(&window, graph) == 0;
  }
  int16_t setSeriesContext(int32_t n, BgrGraph* graph) override { return bgrSetLabelSeries(n, graph); }
  int16_t setCategoryContext(int32_t n, BgrGraph* graph) override { return bgrSetLabelCategory(n, graph); }
  BgrValue* evaluate(BgrGraph* graph, int16_t item, const BgrValue* tick, BgrTextPart* holder) override {
    HWND window = 0;
    if (bgrLabelReportWindow(&window, graph) != 0) return nullptr;
    // Storing a value into a cell only reads it.
    if (tick && const_cast<BgrValue*>(tick)->storeToCell(window, 1, item) < 0) return nullptr;
    BgrValue* value = nullptr;
    if (bgrValueFromCell(graph, holder, window, 1, bgrLabelColumn(item, graph), &value) != 0) return nullptr;
    return value;
  }
};

}  // namespace

const BgrLabelTexts& bgrLabelTexts() { return *current; }

void bgrSetLabelTexts(const BgrLabelTexts* texts) { current = texts ? texts : &kReportTexts; }

BgrValue* bgrLabelReportText(BgrGraph* graph, int16_t item, int32_t series, int32_t category) {
  BgrTextPart* part = bgrDisplayItemPart(item, graph);
  HWND window = 0;
  if (!part || bgrLabelReportWindow(&window, graph) != 0 || !writeContext(graph, series, category)) return nullptr;
  BgrValue* value = nullptr;
  if (bgrValueFromCell(part, part, window, 1, bgrLabelColumn(item, graph), &value) != 0) return nullptr;
  return value;
}

BgrLabelSource* bgrReportLabelSource() {
  static ReportLabelSource source;
  return &source;
}
