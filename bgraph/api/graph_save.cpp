// The graph data save: the three columns and one row per non-null point,
// handed to the Save-As text or clipboard driver.
#include "bgraph/api/graph_save.h"

#include <algorithm>
#include <cstring>

#include "bgraph/api/axis_entries.h"
#include "bgraph/model/axes/axis.h"
#include "bgraph/model/categories/category_list.h"
#include "bgraph/model/dialogs/dialog_support.h"
#include "bgraph/model/graph/graph.h"
#include "bgraph/model/series/data_point.h"
#include "bgraph/model/series/series.h"
#include "bgraph/values/value.h"
#include "files/save_as/save_as.h"
#include "files/save_as/text_drivers.h"
#include "runtime/values/date_time_value.h"

namespace {

constexpr int16_t kSaveCaption = 1500;     // "Save Graph Data As"
constexpr int16_t kSaveFilterList = 1501;  // the Save-As types
constexpr uint16_t kTextWidth = 255;
constexpr int kValueTextSize = 256;

// The export kind of an axis' data type: its own for numbers, dates and
// times, text for anything else.
uint16_t exportKind(const BgrAxis* axis) {
  const int16_t type = axis ? axis->dataType : 1;
  if (type >= EXPORT_NUMBER && type <= EXPORT_TIME) return static_cast<uint16_t>(type);
  return EXPORT_STRING;
}

// Writes `value` as a datum of `kind`: the driver's answer (0 stops).
int writeValue(const SaveAsDriver& driver, void* writer, uint16_t kind, BgrValue* value) {
  if (kind == EXPORT_NUMBER) {
    double number = 0.0;
    value->getNumber(&number);
    return driver.value(writer, &number);
  }
  if (kind != EXPORT_STRING) {
    DateTimeValue dateTime{};
    value->getDateTime(&dateTime);
    return driver.value(writer, &dateTime);
  }
  char text[kValueTextSize] = "";
  value->formatText(text, sizeof text, 0, nullptr);
  return driver.value(writer, text);
}

// The longest series name plus one, the series column's width.
uint16_t seriesNameWidth(const BgrGraph* graph) {
  std::size_t longest = 0;
  for (int32_t n = 1; n <= bgrGraphSeriesCount(graph); ++n) {
    const BgrSeries* series = bgrGraphSeries(n, graph);
    if (series->name) longest = std::max(longest, std::strlen(series->name));
  }
  return static_cast<uint16_t>(std::min<std::size_t>(longest + 1, UINT16_MAX));
}

// Hands every non-null point to the driver: 0, or -1 for a point without
// its category or value or a write the driver refused.
int16_t writeRows(const SaveAsDriver& driver, void* writer, BgrGraph* graph) {
  const int32_t categories = bgrCategoryCount(graph);
  const uint16_t categoryKind = exportKind(graph->categoryAxis);
  const uint16_t valueKind = exportKind(graph->valuesAxis);
  for (int32_t n = 1; n <= bgrGraphSeriesCount(graph); ++n) {
    const BgrSeries* series = bgrGraphSeries(n, graph);
    for (int32_t j = 1; j <= categories; ++j) {
      const BgrDataPoint* point = bgrSeriesPointAt(j, series);
      if (!point || point->isNull) continue;
      BgrValue* category = nullptr;
      if (graph->family == BGR_FAMILY_SCATTER) {
        category = point->xValue;
      } else {
        bgrCategoryAt(j, &category, graph->categories);
      }
      if (!category || !point->yValue) return -1;
      if (!driver.value(writer, series->name ? series->name : "") ||
          !writeValue(driver, writer, categoryKind, category) || !writeValue(driver, writer, valueKind, point->yValue)) {
        return -1;
      }
    }
  }
  return 0;
}

}  // namespace

int16_t bgrSaveGraphData(const char* fileName, int16_t saveType, int16_t headerFlag, BgrGraph* graph) {
  if (!graph) return -1;
  const char* name = fileName ? fileName : "";
  const bool clipboard = saveType == SAVEAS_CLIPBOARD;
  if (!clipboard && !*name) {
    // The dialog is inert: the save goes on with no name and fails.
    if (bgrSaveFileDialog(graph->window, graph, kSaveCaption, kSaveFilterList) != 0) return 1;
    return -1;
  }
  const SaveAsDriver& driver = clipboard ? gfExportClipboard : gfExportText;
  const int32_t rows = bgrGraphSeriesCount(graph) * bgrCategoryCount(graph);
  const uint16_t flags = headerFlag < 0 ? SAVEAS_HEADERS : 0;
  void* writer = driver.open(graph->heap, graph->ownerTag, name, rows, 3, flags);
  if (!writer) return -1;
  const bool declared =
      driver.column(writer, bgrApiAxisTitle(graph, BGR_AXIS_SERIES), seriesNameWidth(graph), EXPORT_STRING) &&
      driver.column(writer, bgrApiAxisTitle(graph, BGR_AXIS_CATEGORY), kTextWidth, exportKind(graph->categoryAxis)) &&
      driver.column(writer, bgrApiAxisTitle(graph, BGR_AXIS_VALUES), kTextWidth, exportKind(graph->valuesAxis));
  const int16_t written = declared ? writeRows(driver, writer, graph) : -1;
  const int closed = driver.close(writer);
  return written == 0 && closed ? 0 : -1;
}
