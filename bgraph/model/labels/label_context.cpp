// The context writers of the label report. Numbers go in through the
// host's number setter; the graph's own values write themselves.
#include "bgraph/model/labels/label_context.h"

#include "bgraph/model/axes/axis.h"
#include "bgraph/model/categories/category_list.h"
#include "bgraph/model/graph/graph.h"
#include "bgraph/model/labels/label_report.h"
#include "bgraph/model/scale/data_extents.h"
#include "bgraph/model/series/data_point.h"
#include "bgraph/model/series/series.h"
#include "bgraph/values/string_value.h"
#include "bgraph/values/value.h"

namespace {

// Fills row 1 of a graph's label report, from which the computed fields work out the label texts.
// The context writers get the window from bgrLabelReportWindow, which may make the report first,
// then store texts through writeText and numbers through setNumber. The row is also their shared
// state: sums stored by one writer are read back by another to form shares. bgrSetLabelGraphRow
// therefore has to run before the series, category and point writers, which divide by the graph
// sum it stores. bgrSetAxisLabel differs in that it updates a report that exists but does not make
// one.
constexpr int16_t kPie3D = 14, kArea3D = 15, kLine3D = 16;

// Graph type as the report syntax numbers it.
int16_t syntaxType(int16_t type) {
  // These three types trade places within 15 to 17, while the others shift up by one: type 3
  // becomes 4, but type 14 becomes 17 and not 15, which belongs to kArea3D.
  switch (type) {
    case kPie3D: return 17;
    case kArea3D: return 15;
    case kLine3D: return 16;
    default: return static_cast<int16_t>(type + 1);
  }
}

void setNumber(HWND window, int16_t column, double number) {
  bgrLabelReportHost()->setNumber(window, column, number);
}

double readNumber(HWND window, int16_t column) {
  double number = 0.0;
  // A failed read counts as 0, which the callers' divisor tests then turn into a share of 0.
  if (bgrLabelReportHost()->getNumber(window, column, &number) != 0) return 0.0;
  return number;
}

// `numerator` / `divisor` when `divides`, else 0: a share is never left
// over from an earlier series, category or point.
double share(double numerator, double divisor, bool divides) { return divides ? numerator / divisor : 0.0; }

void writeText(HWND window, int16_t column, BgrValue* value) {
  // A null value leaves the cell as it was; it does not clear it.
  if (value) value->storeToCell(window, 1, column);
}

}  // namespace

int16_t bgrSetLabelGraphRow(BgrGraph* graph) {
  HWND window = 0;
  if (bgrLabelReportWindow(&window, graph) != 0) return -1;
  writeText(window, BGR_LABEL_COLUMN_TITLE, graph->title);
  // The roles 0 to 2 land in columns 2 to 4, between the title in column 1 and the series in
  // column 5.
  for (int16_t role = BGR_AXIS_SERIES; role <= BGR_AXIS_VALUES; ++role) {
    const BgrAxis* axis = bgrGraphAxis(role, graph);
    writeText(window, static_cast<int16_t>(2 + role), axis ? axis->title : nullptr);
  }
  double sum = 0.0;
  const int32_t seriesCount = bgrGraphSeriesCount(graph);
  // Series are numbered from 1, so the loop includes seriesCount itself.
  for (int32_t n = 1; n <= seriesCount; ++n) sum += bgrSeriesTotal(bgrGraphSeries(n, graph));
  setNumber(window, BGR_LABEL_COLUMN_SUM_GRAPH, sum);
  setNumber(window, BGR_LABEL_COLUMN_CATEGORY_COUNT, bgrCategoryListSize(graph->categories));
  setNumber(window, BGR_LABEL_COLUMN_SERIES_COUNT, seriesCount);
  setNumber(window, BGR_LABEL_COLUMN_GRAPH_TYPE, syntaxType(graph->type));
  return 0;
}

int16_t bgrSetLabelSeries(int32_t n, BgrGraph* graph) {
  HWND window = 0;
  if (bgrLabelReportWindow(&window, graph) != 0) return -1;
  BgrSeries* series = bgrGraphSeries(n, graph);
  if (!series) return -2;
  writeText(window, BGR_LABEL_COLUMN_SERIES, series->nameValue);
  setNumber(window, BGR_LABEL_COLUMN_SERIES_NUMBER, n);
  const double total = bgrSeriesTotal(series);
  setNumber(window, BGR_LABEL_COLUMN_SUM_SERIES, total);
  // The graph sum comes from the row and is not added up again, so it is the one
  // bgrSetLabelGraphRow last stored.
  const double sum = readNumber(window, BGR_LABEL_COLUMN_SUM_GRAPH);
  setNumber(window, BGR_LABEL_COLUMN_SERIES_PERCENT, share(total, sum, sum != 0.0));
  return 0;
}

int16_t bgrSetLabelCategory(int32_t n, BgrGraph* graph) {
  HWND window = 0;
  if (bgrLabelReportWindow(&window, graph) != 0) return -1;
  if (!graph->categories) return -2;
  // An empty list returns before anything is written, so the category cells keep their contents.
  if (bgrCategoryListSize(graph->categories) == 0) return 1;
  BgrValue* category = nullptr;
  if (bgrCategoryAt(n, &category, graph->categories) == 0) writeText(window, BGR_LABEL_COLUMN_CATEGORY, category);
  setNumber(window, BGR_LABEL_COLUMN_CATEGORY_NUMBER, n);
  double sum = 0.0;
  const int32_t seriesCount = bgrGraphSeriesCount(graph);
  for (int32_t s = 1; s <= seriesCount; ++s) sum += bgrSeriesTerm(n, bgrGraphSeries(s, graph));
  setNumber(window, BGR_LABEL_COLUMN_SUM_CATEGORY, sum);
  const double graphSum = readNumber(window, BGR_LABEL_COLUMN_SUM_GRAPH);
  // Unlike the series share, this one needs a positive divisor: with a graph sum of -20, a sum of
  // 5 gives 0 here, where a series total of 5 gives -0.25.
  setNumber(window, BGR_LABEL_COLUMN_CATEGORY_PERCENT, share(sum, graphSum, graphSum > 0.0));
  return 0;
}

int16_t bgrSetLabelPoint(int32_t s, int32_t c, BgrGraph* graph) {
  HWND window = 0;
  if (bgrLabelReportWindow(&window, graph) != 0) return -1;
  if (!graph->categories) return -2;
  BgrSeries* series = bgrGraphSeries(s, graph);
  if (!series) return -3;
  // Has to come before the reads below, because it stores the series sum that the point's series
  // share divides by.
  bgrSetLabelSeries(s, graph);
  const BgrDataPoint* point = bgrSeriesPointAt(c, series);
  double value = 0.0;
  if (point && point->yValue) {
    point->yValue->storeToCell(window, 1, BGR_LABEL_COLUMN_VALUE);
    // The cell takes the value in its own type, while the shares need a number; a value that
    // yields none counts as 0.
    if (point->yValue->getNumber(&value) != 0) value = 0.0;
  }
  // Scatter points carry their own x value, which goes into the category column in place of an
  // entry from the category list.
  if (graph->family == BGR_FAMILY_SCATTER) {
    if (point) writeText(window, BGR_LABEL_COLUMN_CATEGORY, point->xValue);
  } else {
    bgrSetLabelCategory(c, graph);
  }
  const double graphSum = readNumber(window, BGR_LABEL_COLUMN_SUM_GRAPH);
  const double seriesSum = readNumber(window, BGR_LABEL_COLUMN_SUM_SERIES);
  const double categorySum = readNumber(window, BGR_LABEL_COLUMN_SUM_CATEGORY);
  setNumber(window, BGR_LABEL_COLUMN_PERCENT_GRAPH, share(value, graphSum, graphSum != 0.0));
  setNumber(window, BGR_LABEL_COLUMN_PERCENT_SERIES, share(value, seriesSum, seriesSum != 0.0));
  setNumber(window, BGR_LABEL_COLUMN_PERCENT_CATEGORY, share(value, categorySum, categorySum > 0.0));
  return 0;
}

int16_t bgrWriteLabelCell(int16_t column, BgrValue* value, BgrGraph* graph) {
  HWND window = 0;
  if (bgrLabelReportWindow(&window, graph) != 0) return -1;
  // A null value is a success that writes nothing, though the report has been made by then.
  return value ? value->storeToCell(window, 1, column) : int16_t{0};
}

int16_t bgrSetAxisLabel(BgrGraph* graph, const char* text, int16_t role) {
  BgrAxis* axis = bgrGraphAxis(role, graph);
  if (!axis) return -1;
  // Null text is passed on as an empty string; an axis without a title value gives -1.
  const int16_t result = axis->title ? axis->title->setFromText(text ? text : "") : int16_t{-1};
  // A result of 0 or more also proves that axis->title is not null, since the missing title gave
  // -1 above.
  if (graph->labelReport && result >= 0) axis->title->storeToCell(graph->labelReport, 1, static_cast<int16_t>(2 + role));
  bgrMarkChanged(graph);
  return result;
}
