// The type table, switching types with the per-type flags and view
// defaults, and the type names.
#include "bgraph/model/graph/graph_types.h"

#include <cstring>

#include "bgraph/model/axes/axis.h"
#include "bgraph/model/graph/graph.h"
#include "bgraph/model/graph/graph_data.h"
#include "bgraph/model/graph/graph_strings.h"
#include "bgraph/model/legend/legend.h"
#include "bgraph/model/series/series.h"
#include "bgraph/text/display_format_holder.h"
#include "bgraph/text/text_attributes.h"
#include "bgraph/text/text_part.h"
#include "platform/kernel/module_table.h"
#include "platform/user/controls/controls.h"
#include "platform/user/messages/messages.h"
#include "runtime/library_instance.h"

namespace {

// Turns a type number into a family and flags and puts a graph into that state. The row's position
// in the table is the type number, so rows must not be reordered. A type change looks its row up
// first, stores type and family, lets bgrApplyTypeFlags rewrite view, legend and axis texts, then
// renews the series defaults and the sample data. The name functions all rest on bgrTypeName,
// which reads the string table.
constexpr BgrGraphTypeInfo kTypes[BGR_TYPE_LAST + 1] = {
    {BGR_FAMILY_AREA, 0, 0, 0},    {BGR_FAMILY_BAR, 0, 0, 0},     {BGR_FAMILY_BAR, 1, 0, 0},
    {BGR_FAMILY_BAR, 0, 0, 1},     {BGR_FAMILY_BAR, 0, 1, 0},     {BGR_FAMILY_BAR, 0, 1, 1},
    {BGR_FAMILY_COLUMN, 0, 0, 0},  {BGR_FAMILY_COLUMN, 1, 0, 0},  {BGR_FAMILY_COLUMN, 0, 0, 1},
    {BGR_FAMILY_COLUMN, 0, 1, 0},  {BGR_FAMILY_COLUMN, 0, 1, 1},  {BGR_FAMILY_LINE, 0, 0, 0},
    {BGR_FAMILY_PIE, 0, 0, 0},     {BGR_FAMILY_SCATTER, 0, 0, 0}, {BGR_FAMILY_PIE, 1, 0, 0},
    {BGR_FAMILY_AREA, 1, 0, 0},    {BGR_FAMILY_LINE, 1, 0, 0},
};

constexpr unsigned kTypeNameStrings = 2400;  // absent: no type has a name
// Names run 0..17, one more than the types 0..16 of the table.
constexpr int16_t kTypeNames = 18;
constexpr unsigned kScatterFormatString = 1006;  // absent

// The refresh of sample data a type change makes: the filler when asked,
// else that of the current sample mode.
void refreshSamples(int16_t withSample, BgrGraph* graph) {
  if (withSample) {
    bgrSampleData(graph);
  } else {
    bgrSetSampleMode(graph);
  }
}

// The category labels' format for a change to or from scatter, when the
// string table has one.
void takeScatterFormat(BgrGraph* graph) {
  static char format[4096];
  // Emptied first because the buffer is static: a missing string must not leave an earlier text to
  // be applied.
  format[0] = '\0';
  LoadString(shGetLibraryInstance(), kScatterFormatString, format, sizeof format);
  if (format[0] && graph->categoryAxis && graph->categoryAxis->labelPart) {
    bgrSetDisplayFormat(format, 0, 1, graph->categoryAxis->labelPart);
  }
}

}  // namespace

const BgrGraphTypeInfo* bgrGraphTypeInfo(int16_t type) {
  // The type is signed, so both bounds are needed; 88, the number for no type, gives null.
  return type >= 0 && type <= BGR_TYPE_LAST ? &kTypes[type] : nullptr;
}

// A type outside the table is refused before anything changes, so the type
// and the family always agree.
int16_t bgrSetGraphType(int16_t type, int16_t withSample, BgrGraph* graph) {
  // Returns before the flags are applied, so choosing the current type again keeps angles and
  // legend position, and `withSample` has no effect.
  if (type == graph->type) return 1;
  const BgrGraphTypeInfo* info = bgrGraphTypeInfo(type);
  if (!info) return -1;
  bgrMarkChanged(graph);
  bgrDestroyLabelReport(graph);
  // Must run before the family is overwritten, as it compares old with new: column to scatter
  // takes the format, column to line does not.
  if ((graph->family == BGR_FAMILY_SCATTER) != (info->family == BGR_FAMILY_SCATTER)) takeScatterFormat(graph);
  // Stored before the next calls, since bgrApplyTypeFlags finds its row through graph->type.
  graph->type = type;
  graph->family = info->family;
  bgrApplyTypeFlags(graph);
  // Series are numbered from 1, hence the inclusive end.
  for (int32_t n = 1; n <= bgrGraphSeriesCount(graph); ++n) bgrSeriesApplyTypeDefaults(graph, n, bgrGraphSeries(n, graph));
  refreshSamples(withSample, graph);
  return 0;
}

int16_t bgrApplyTypeFlags(BgrGraph* graph) {
  const BgrGraphTypeInfo* info = bgrGraphTypeInfo(graph->type);
  if (!info) return -1;
  const bool pie3D = graph->type == BGR_TYPE_PIE_3D;
  graph->elevationDegrees = pie3D ? -60 : 20;
  graph->rotationDegrees = -20;
  graph->perspectiveValue = pie3D ? 1 : 2;
  graph->depth = pie3D ? 0.5 : 1.0;
  graph->is3D = info->is3D;
  const bool pie = info->family == BGR_FAMILY_PIE;
  if (graph->legend) {
    // A hidden legend stays hidden; any other position, even one the user chose, gives way to the
    // family's.
    if (graph->legend->position != BGR_LEGEND_NONE) graph->legend->position = pie ? BGR_LEGEND_LEFT : BGR_LEGEND_BOTTOM;
    if (graph->legend->textPart) {
      char expression[64] = "";
      LoadString(shGetLibraryInstance(), pie ? BGR_STR_LEGEND_CATEGORY : BGR_STR_LEGEND_SERIES, expression,
                 sizeof expression);
      bgrSetLabelExpression(expression, graph->legend->textPart);
    }
  }
  graph->stacked = info->stacked;
  graph->has3DObjects = info->has3DObjects;
  for (BgrAxis* axis : {graph->seriesAxis, graph->categoryAxis, graph->valuesAxis}) {
    if (axis) bgrAxisTextDefaults(axis);
  }
  return 0;
}

int16_t bgrTypeFromIndex(int16_t n) { return n >= 0 && n <= BGR_TYPE_LAST ? n : BGR_TYPE_NONE; }

const char* bgrTypeName(int16_t n) {
  // The next call overwrites the name, so a caller must use it up before asking for another.
  static char name[32];
  if (n < 0 || n >= kTypeNames) return nullptr;
  if (LoadString(shGetLibraryInstance(), kTypeNameStrings + static_cast<unsigned>(n), name, sizeof name) <= 0) {
    return nullptr;
  }
  return name;
}

int16_t bgrSetGraphTypeByName(const char* name, int16_t withSample, BgrGraph* graph) {
  bgrMarkChanged(graph);
  if (!name) return -1;
  for (int16_t n = 0; n <= BGR_TYPE_LAST; ++n) {
    const char* typeName = bgrTypeName(n);
    if (typeName && std::strcmp(typeName, name) == 0) return bgrSetGraphType(n, withSample, graph);
  }
  return -1;
}

int16_t bgrFillTypeList(HWND comboBox, BgrGraph*) {
  // Emptied first, so filling the list twice does not double its entries.
  SendMessage(comboBox, CB_RESETCONTENT, 0, 0);
  for (int16_t n = 0; n <= BGR_TYPE_LAST; ++n) {
    const char* typeName = bgrTypeName(n);
    // Missing names are skipped, so an entry's index equals its type number only while no earlier
    // name is missing.
    if (typeName) SendMessage(comboBox, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(typeName));
  }
  return 0;
}
