// The graph interface's entries for the graph's settings and text parts.
#include "bgraph/api/graph_entries.h"

#include "bgraph/draw/attributes/attributes.h"
#include "bgraph/model/categories/category_list.h"
#include "bgraph/model/graph/graph.h"
#include "bgraph/model/graph/graph_data.h"
#include "bgraph/model/graph/graph_settings.h"
#include "bgraph/values/string_value.h"
#include "platform/kernel/module_table.h"
#include "runtime/library_instance.h"

namespace {

// String-table id of graph type 0's name; bgrApiGraphTypeName adds an offset worked out from the
// type number, so the names must stay laid out from this id upward.
constexpr unsigned kInterfaceTypeNames = 1600;

// Calls `set` on a live graph; -1 for a null handle.
template <typename Set>
int16_t onGraph(BgrGraph* graph, Set set) {
  // The null test comes first, so a wrapped call runs only with a live graph and can use it
  // unchecked. Whatever the call answers is passed back as int16_t. The callers' lambdas capture
  // their arguments by reference, which holds because `set` runs before the entry returns and is
  // not kept.
  return graph ? set(graph) : -1;
}

}  // namespace

// Plain getters answer 0 for a null graph, unlike the setters' -1, so a caller cannot tell a null
// handle from a setting whose value is 0.
int16_t bgrApiGraphType(BgrGraph* graph) { return graph ? bgrGraphType(graph) : 0; }
int16_t bgrApiIs3D(BgrGraph* graph) { return graph ? bgrGraphIs3D(graph) : 0; }
int16_t bgrApiHas3DObjects(BgrGraph* graph) { return graph ? bgrGraphHas3DObjects(graph) : 0; }
int16_t bgrApiIsStacked(BgrGraph* graph) { return graph ? bgrGraphIsStacked(graph) : 0; }
int16_t bgrApiFrame(BgrGraph* graph) { return graph ? graph->frame : 0; }
int16_t bgrApiLegendPosition(BgrGraph* graph) { return graph ? bgrLegendPosition(graph) : 0; }

int16_t bgrApiSet3D(BgrGraph* graph, int16_t flag) {
  return onGraph(graph, [&](BgrGraph* g) { return bgrSetGraph3D(flag, g); });
}
int16_t bgrApiSet3DObjects(BgrGraph* graph, int16_t flag) {
  return onGraph(graph, [&](BgrGraph* g) { return bgrSetGraph3DObjects(flag, g); });
}
int16_t bgrApiSetStacked(BgrGraph* graph, int16_t flag) {
  return onGraph(graph, [&](BgrGraph* g) { return bgrSetGraphStacked(flag, g); });
}
int16_t bgrApiSetFrame(BgrGraph* graph, int16_t flag) {
  return onGraph(graph, [&](BgrGraph* g) { return bgrSetGraphFrame(flag, g); });
}
int16_t bgrApiSetLegendPosition(BgrGraph* graph, int16_t position) {
  return onGraph(graph, [&](BgrGraph* g) { return bgrSetLegendPosition(position, g); });
}

// The percentages travel as int32_t both ways; only the setters' result code is 16 bits wide.
int32_t bgrApiOverlap(BgrGraph* graph) { return graph ? bgrGraphOverlapPercent(graph) : 0; }
int32_t bgrApiSpacing(BgrGraph* graph) { return graph ? bgrGraphSpacingPercent(graph) : 0; }
int32_t bgrApiDepth(BgrGraph* graph) { return graph ? bgrGraphDepthPercent(graph) : 0; }
int16_t bgrApiSetOverlap(BgrGraph* graph, int32_t percent) {
  return onGraph(graph, [&](BgrGraph* g) { return bgrSetGraphOverlap(percent, g); });
}
int16_t bgrApiSetSpacing(BgrGraph* graph, int32_t percent) {
  return onGraph(graph, [&](BgrGraph* g) { return bgrSetGraphSpacing(percent, g); });
}
int16_t bgrApiSetDepth(BgrGraph* graph, int32_t percent) {
  return onGraph(graph, [&](BgrGraph* g) { return bgrSetGraphDepth(percent, g); });
}

int16_t bgrApiElevation(BgrGraph* graph) { return graph ? graph->elevation() : 0; }
int16_t bgrApiRotation(BgrGraph* graph) { return graph ? graph->rotation() : 0; }
int16_t bgrApiPerspective(BgrGraph* graph) { return graph ? graph->perspective() : 0; }
// The degrees are handed on at full width, with no range check or narrowing here, although the
// matching getter answers int16_t.
int16_t bgrApiSetElevation(BgrGraph* graph, int32_t degrees) {
  return onGraph(graph, [&](BgrGraph* g) { return bgrSetGraphElevation(degrees, g); });
}
int16_t bgrApiSetRotation(BgrGraph* graph, int32_t degrees) {
  return onGraph(graph, [&](BgrGraph* g) { return bgrSetGraphRotation(degrees, g); });
}
int16_t bgrApiSetPerspective(BgrGraph* graph, int32_t perspective) {
  return onGraph(graph, [&](BgrGraph* g) { return bgrSetGraphPerspective(perspective, g); });
}

// Three outcomes: null for a null graph, "" for a graph with no title or a title that yields no
// text, else the title's text. The pointer is passed on as getText gave it, with no copy made
// here.
const char* bgrApiTitle(BgrGraph* graph) {
  if (!graph) return nullptr;
  // Starts as null so that the last line can tell that no text was delivered, whether getText was
  // skipped or left the pointer alone.
  const char* text = nullptr;
  if (graph->title) graph->title->getText(&text);
  return text ? text : "";
}

int16_t bgrApiSetTitle(BgrGraph* graph, const char* text) {
  return onGraph(graph, [&](BgrGraph* g) { return bgrSetTitle(text, g); });
}

int16_t bgrApiSeriesSort(BgrGraph* graph) { return graph ? graph->seriesSortMode : 0; }
int16_t bgrApiSetSeriesSort(BgrGraph* graph, int16_t mode) {
  return onGraph(graph, [&](BgrGraph* g) { return bgrSetSeriesSort(mode, g); });
}

int16_t bgrApiCategorySort(BgrGraph* graph) {
  // The preset 0 is the answer for a null graph and for one without category list, as the call
  // that would overwrite it is then skipped.
  int16_t mode = 0;
  if (graph && graph->categories) bgrCategorySortMode(&mode, graph->categories);
  return mode;
}

int16_t bgrApiSetCategorySort(BgrGraph* graph, int16_t mode) {
  // The sort mode is kept by the category list, not the graph, so a graph without a list is
  // refused with -1 just like a null one; onGraph tests only the graph.
  if (!graph || !graph->categories) return -1;
  return bgrCategorySetSortMode(mode, graph->categories);
}

int16_t bgrApiSetAxisTypeChange(BgrGraph* graph, int16_t allowed) {
  return onGraph(graph, [&](BgrGraph* g) { return bgrSetAxisTypeChange(allowed, g); });
}

// `out` is passed on unchecked, and for a null graph it is left unwritten, so read it only after
// looking at the result. The same holds for the category and values forms, which differ only in
// the axis they name.
int16_t bgrApiSeriesAxisType(BgrGraph* graph, int16_t* out) {
  return onGraph(graph, [&](BgrGraph* g) { return bgrGraphAxisType(BGR_AXIS_SERIES, out, g); });
}
int16_t bgrApiCategoryAxisType(BgrGraph* graph, int16_t* out) {
  return onGraph(graph, [&](BgrGraph* g) { return bgrGraphAxisType(BGR_AXIS_CATEGORY, out, g); });
}
int16_t bgrApiValuesAxisType(BgrGraph* graph, int16_t* out) {
  return onGraph(graph, [&](BgrGraph* g) { return bgrGraphAxisType(BGR_AXIS_VALUES, out, g); });
}
int16_t bgrApiSetSeriesAxisType(BgrGraph* graph, int16_t type) {
  return onGraph(graph, [&](BgrGraph* g) { return bgrSetGraphAxisType(BGR_AXIS_SERIES, type, g); });
}
int16_t bgrApiSetCategoryAxisType(BgrGraph* graph, int16_t type) {
  return onGraph(graph, [&](BgrGraph* g) { return bgrSetGraphAxisType(BGR_AXIS_CATEGORY, type, g); });
}
int16_t bgrApiSetValuesAxisType(BgrGraph* graph, int16_t type) {
  return onGraph(graph, [&](BgrGraph* g) { return bgrSetGraphAxisType(BGR_AXIS_VALUES, type, g); });
}

int16_t bgrApiGraphWord(BgrGraph* graph) { return graph ? bgrGraphWord(graph) : 0; }
int16_t bgrApiSetGraphWord(BgrGraph* graph, int16_t word) {
  return onGraph(graph, [&](BgrGraph* g) { return bgrSetGraphWord(word, g); });
}

uint32_t bgrApiForeColor(BgrGraph* graph) { return graph ? bgrGraphColor(BGR_SELECT_FORE, graph) : 0; }
uint32_t bgrApiBackColor(BgrGraph* graph) { return graph ? bgrGraphColor(BGR_SELECT_BACK, graph) : 0; }
uint32_t bgrApiShadeColor(BgrGraph* graph) { return graph ? bgrGraphColor(BGR_SELECT_SHADE, graph) : 0; }
int16_t bgrApiSetForeColor(BgrGraph* graph, uint32_t color) {
  return onGraph(graph, [&](BgrGraph* g) { return bgrSetGraphColor(BGR_SELECT_FORE, color, g); });
}
int16_t bgrApiSetBackColor(BgrGraph* graph, uint32_t color) {
  return onGraph(graph, [&](BgrGraph* g) { return bgrSetGraphColor(BGR_SELECT_BACK, color, g); });
}
// Same effect and results as bgrApiSetForeColor, including -1 for a null graph; a change there
// reaches this entry too.
int16_t bgrApiSetForeColor2(BgrGraph* graph, uint32_t color) { return bgrApiSetForeColor(graph, color); }
int16_t bgrApiSetBackColor2(BgrGraph* graph, uint32_t color) { return bgrApiSetBackColor(graph, color); }
int16_t bgrApiSetShadeColor(BgrGraph* graph, uint32_t color) {
  return onGraph(graph, [&](BgrGraph* g) { return bgrSetGraphColor(BGR_SELECT_SHADE, color, g); });
}
int32_t bgrApiPattern(BgrGraph* graph) { return graph ? bgrGraphPattern(graph) : 0; }
int16_t bgrApiSetPattern(BgrGraph* graph, int32_t pattern) {
  return onGraph(graph, [&](BgrGraph* g) { return bgrSetGraphPattern(pattern, g); });
}

int16_t bgrApiGetPartAttributes(BgrGraph* graph, int16_t part, BgrTextAttributes* record) {
  // Tested before the graph, so a null record and a null graph both end in -1 and cannot be told
  // apart.
  if (!record) return -1;
  return onGraph(graph, [&](BgrGraph* g) { return bgrGetPartAttributes(part, record, g); });
}
int16_t bgrApiSetPartAttributes(BgrGraph* graph, int16_t part, const BgrTextAttributes* record) {
  if (!record) return -1;
  return onGraph(graph, [&](BgrGraph* g) { return bgrSetPartAttributes(part, record, g); });
}
// Answers -1 for a null graph, where the other value getters here answer 0.
int32_t bgrApiGetPartFontHeight(BgrGraph* graph, int16_t part) { return graph ? bgrPartFontHeight(part, graph) : -1; }
int16_t bgrApiSetPartFontHeight(BgrGraph* graph, int16_t part, int32_t height) {
  return onGraph(graph, [&](BgrGraph* g) { return bgrSetPartFontHeight(part, height, g); });
}

const char* bgrApiGraphTypeName(int16_t n) {
  // One buffer shared by all calls: the next successful call overwrites the name returned before,
  // so callers must copy what they keep. It holds 18 characters and the terminator; LoadString
  // cuts longer names.
  static char name[19];
  // Must come before the cast below: -1 made unsigned would wrap round to id 1599, a string
  // outside the names.
  if (n < 0) return nullptr;
  // Types below 50 map straight on, 49 giving 1649; from 50 on the offset drops by 38, so 50 gives
  // 1612, the id type 12 also uses, and 51 gives 1613.
  const unsigned id = kInterfaceTypeNames + static_cast<unsigned>(n < 50 ? n : n - 38);
  // LoadString answers 0 when there is no such string, so a type number without a name yields null
  // rather than stale buffer contents.
  return LoadString(shGetLibraryInstance(), id, name, sizeof name) > 0 ? name : nullptr;
}
