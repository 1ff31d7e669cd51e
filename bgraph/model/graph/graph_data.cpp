// Resetting a graph's data, checking the data types of values for the
// axes, the design-time sample data and the title setter.
#include "bgraph/model/graph/graph_data.h"

#include <cstring>

#include "bgraph/draw/context/draw_context.h"
#include "bgraph/draw/draw_objects.h"
#include "bgraph/model/axes/axis.h"
#include "bgraph/model/categories/category_list.h"
#include "bgraph/model/graph/graph.h"
#include "bgraph/model/graph/graph_strings.h"
#include "bgraph/model/series/series.h"
#include "bgraph/text/graph_data_types.h"
#include "bgraph/text/text_escapes.h"
#include "bgraph/values/datetime_value.h"
#include "bgraph/values/number_value.h"
#include "bgraph/values/string_value.h"
#include "format/date_time.h"
#include "platform/kernel/module_table.h"
#include "runtime/library_instance.h"

namespace {

// Rows are series and columns are points. fillSamples takes the y row of the series being filled,
// while the x row changes with the series on scatter graphs alone; the other families read x row 0
// for every series.
constexpr double kSampleY[3][5] = {{250, 150, 200, 130, 100}, {500, 450, 300, 200, 175}, {689, 721, 823, 893, 949}};
constexpr double kSampleX[3][5] = {{10, 20, 30, 40, 50}, {10, 45, 30, 62, 17}, {82, 52, 12, 61, 32}};
constexpr const char* kSampleCategories[5] = {"A", "B", "C", "D", "E"};

// A sample value of graph data type `type` shown through `holder`: dates
// (year 1995 + k, month j + 1, day 1, hour k + j + 8), with or without their
// date or time part; a number; or, with `text` given, a string.
BgrValue* sampleValue(BgrGraph* graph, BgrTextPart* holder, int16_t type, int k, int j, double number,
                      const char* text) {
  if (type >= BGR_TYPE_DATETIME && type <= BGR_TYPE_TIME) {
    DateTimeValue payload{};
    // The full date and time are built first, and then one field is overwritten to mark the part
    // that is absent. k moves both the year and the hour: k = 2 and j = 3 give 1 April 1997,
    // 13:00.
    fmtMakeDateTime(&payload, 1995 + k, j + 1, 1, k + j + 8, 0, 0, 0);
    if (type == BGR_TYPE_DATE) payload.hour = kNoTimePart;
    if (type == BGR_TYPE_TIME) payload.year = kNoDatePart;
    return bgrAllocLike<BgrDateTimeValue>(graph, holder, &payload);
  }
  // A string type without text, as when fillSamples makes y values, falls through to the number
  // below.
  if (text && type == BGR_TYPE_STRING) return bgrAllocLike<BgrStringValue>(graph, holder, text);
  BgrValue* value = bgrAllocLike<BgrNumberValue>(graph, holder, number);
  if (value) bgrValueFitHolder(value, BGR_TYPE_NUMBER);
  return value;
}

// Fills `count` series named by `names` with five points each.
int16_t fillSamples(BgrGraph* graph, const char* const* names, int count, int16_t mode) {
  // Mode 0 removes the categories along with the series. A graph that has no series is not reset,
  // so categories it already holds stay.
  if (bgrGraphSeriesCount(graph) > 0) bgrResetGraphData(0, graph);
  BgrAxis* categoryAxis = graph->categoryAxis;
  BgrAxis* valuesAxis = graph->valuesAxis;
  for (int i = 0; i < count; ++i) {
    const int32_t number = bgrAddSeries(names[i], 0, graph);
    // A failed addition ends the fill here: the series already added stay and the sample mode
    // keeps its earlier value.
    if (number < 0) return static_cast<int16_t>(number);
    BgrSeries* series = bgrGraphSeries(number, graph);
    // k chooses the x row and shifts x dates, so the series of a scatter graph differ in x. With k
    // fixed at 0 the series of other families repeat the same five x values. The y values below
    // always use i.
    const int k = graph->family == BGR_FAMILY_SCATTER ? i : 0;
    for (int j = 0; j < 5; ++j) {
      // Without a category axis the x values are strings, the letters A to E.
      BgrValue* x = sampleValue(graph, categoryAxis ? categoryAxis->labelPart : nullptr,
                                categoryAxis ? categoryAxis->dataType : BGR_TYPE_STRING, k, j, kSampleX[k][j],
                                kSampleCategories[j]);
      BgrValue* y = sampleValue(graph, valuesAxis ? valuesAxis->labelPart : nullptr,
                                valuesAxis ? valuesAxis->dataType : BGR_TYPE_NUMBER, i, j, kSampleY[i][j], nullptr);
      bgrAddDataPoint(series, 0, x, y);
    }
  }
  // Set only once every point is in, since bgrSetSampleMode later reads this mode to decide which
  // fill to repeat.
  graph->sampleMode = mode;
  return 0;
}

}  // namespace

int16_t bgrResetGraphData(int16_t mode, BgrGraph* graph) {
  if (mode < 0 || mode > 3) return -1;
  if (graph->drawContext) bgrResetDrawContext(graph->drawContext);
  // Counting down keeps the numbers still to be visited valid while series are deleted: with three
  // series the order is 3, 2, 1.
  for (int32_t n = bgrGraphSeriesCount(graph); n >= 1; --n) {
    if (mode <= 1) {
      bgrDeleteSeries(n, graph);
    } else {
      bgrSeriesClearPoints(bgrGraphSeries(n, graph));
    }
  }
  if ((mode == 0 || mode == 2) && graph->categories) bgrCategoryClear(graph->categories);
  bgrMarkChanged(graph);
  return 0;
}

// More than a test: an answer of 1 may come after the graph's points have been cleared, so ask
// before building on the existing data, not after. A role whose axis is missing is still judged by
// type, but nothing is reset or stored.
int16_t bgrAcceptAxisType(int16_t role, int16_t type, BgrGraph* graph) {
  switch (role) {
    case BGR_AXIS_SERIES: return type == BGR_TYPE_STRING ? 1 : 0;
    case BGR_AXIS_CATEGORY:
      if (type == BGR_TYPE_STRING && graph->family == BGR_FAMILY_SCATTER) return 0;
      if (graph->categoryAxis && type != graph->categoryAxis->dataType) {
        bgrResetGraphData(2, graph);
        graph->categoryAxis->dataType = type;
      }
      return 1;
    case BGR_AXIS_VALUES: {
      const bool numbersOnly = graph->family == BGR_FAMILY_PIE || graph->stacked;
      if (type == BGR_TYPE_STRING || (numbersOnly && type != BGR_TYPE_NUMBER)) return 0;
      if (graph->valuesAxis && type != graph->valuesAxis->dataType) {
        // Mode 3 keeps the categories, because a new y type does not concern them; every point
        // goes, its x value included.
        bgrResetGraphData(3, graph);
        graph->valuesAxis->dataType = type;
      }
      return 1;
    }
    default: return 0;
  }
}

int16_t bgrCheckPointTypes(int16_t xType, int16_t yType, BgrGraph* graph) {
  // Matching types need no reset, so this path leaves the data alone. With an axis missing there
  // is no type to compare, and the roles decide instead.
  if (graph->categoryAxis && graph->valuesAxis && xType == graph->categoryAxis->dataType &&
      yType == graph->valuesAxis->dataType) {
    return 1;
  }
  if (!bgrAcceptAxisType(BGR_AXIS_CATEGORY, xType, graph)) return 0;
  return bgrAcceptAxisType(BGR_AXIS_VALUES, yType, graph);
}

int16_t bgrSampleData(BgrGraph* graph) {
  static const char* const names[3] = {"Unix", "Mac", "Windows"};
  return fillSamples(graph, names, graph->family == BGR_FAMILY_PIE ? 1 : 3, 1);
}

int16_t bgrSampleDataSeries(int16_t three, BgrGraph* graph) {
  char texts[3][32] = {};
  const char* names[3];
  for (int i = 0; i < 3; ++i) {
    // The name is cut to fit the 32-byte buffer with its terminator.
    LoadString(shGetLibraryInstance(), BGR_STR_SAMPLE_SERIES + static_cast<unsigned>(i), texts[i], sizeof texts[i]);
    names[i] = texts[i];
  }
  return fillSamples(graph, names, three ? 3 : 1, three ? 3 : 2);
}

// The 1 for real data cannot be mistaken for a fill, which returns 0 or a negative number;
// bgrSetSeriesSort relies on this. A repeated fill creates the points anew, so they take on the
// axes' current data types.
int16_t bgrSetSampleMode(BgrGraph* graph) {
  switch (graph->sampleMode) {
    case 1: return bgrSampleData(graph);
    case 2: return bgrSampleDataSeries(0, graph);
    case 3: return bgrSampleDataSeries(1, graph);
    default: return 1;
  }
}

int16_t bgrSetTitle(const char* text, BgrGraph* graph) {
  if (!graph->title) return -1;
  const char* old = nullptr;
  graph->title->getText(&old);
  const char* given = text ? text : "";
  // A copy, because the pointer from getText may no longer hold the old text once the setter has
  // run.
  const std::string before = old ? old : "";
  const int16_t result = graph->title->setFromText(given);
  // Replacing a one-line title by another one-line title does not mark the graph; emptying it, or
  // going from one line to two, does.
  const bool sameEmptiness = before.empty() == (given[0] == '\0');
  if (!sameEmptiness || bgrTextLineCount(before.c_str()) != bgrTextLineCount(given)) bgrMarkChanged(graph);
  return result;
}
