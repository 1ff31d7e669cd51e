// BgrGraph, one business graph: its type and family with the per-type
// flags and view angles, size and margins, title, legend, three axes,
// category list and series, text parts, drawing context and layout, the
// hidden label report's window, the changed flag and the cached picture.
// A graph lives under an owner tag of its own in a pool heap; everything it
// owns is made under that tag.
#pragma once

#include <cstdint>

#include "bgraph/draw/context/part.h"
#include "bgraph/model/axes/axis.h"
#include "bgraph/text/text_attributes.h"
#include "platform/win_types.h"
#include "runtime/objects/sh_ptr_array.h"
#include "runtime/objects/sh_string.h"

class BgrAxis;
class BgrCategoryList;
class BgrDrawContext;
class BgrLayout;
class BgrLegend;
class BgrStringValue;
class BgrTextPart;

// Graph families.
constexpr int16_t BGR_FAMILY_AREA = 0;
constexpr int16_t BGR_FAMILY_BAR = 1;
constexpr int16_t BGR_FAMILY_COLUMN = 6;
constexpr int16_t BGR_FAMILY_LINE = 11;
constexpr int16_t BGR_FAMILY_PIE = 12;
constexpr int16_t BGR_FAMILY_SCATTER = 13;

// Graph types 0..16 (bgrTypeFromIndex answers this for others).
constexpr int16_t BGR_TYPE_LAST = 16;
constexpr int16_t BGR_TYPE_NONE = 88;
constexpr int16_t BGR_TYPE_COLUMN = 6;
constexpr int16_t BGR_TYPE_SCATTER = 13;
constexpr int16_t BGR_TYPE_PIE_3D = 14;

// Axis roles.
constexpr int16_t BGR_AXIS_SERIES = 0;
constexpr int16_t BGR_AXIS_CATEGORY = 1;
constexpr int16_t BGR_AXIS_VALUES = 2;

// A saved graph definition, as construction from a definition reads it.
// With useDefaults set only the window, size and colours are taken (the
// shade then being the background with each colour byte halved) and the
// defaults run; otherwise every setting comes from the record.
struct BgrGraphDefinition {
  HWND window = 0;
  int32_t width = 0, height = 0;
  uint32_t fore = 0, back = 0xFFFFFF, shade = 0x7F7F7F;
  int16_t useDefaults = 1;
  int16_t type = BGR_TYPE_COLUMN;
  int16_t frame = 1;
  int16_t legendPosition = 4;
  int16_t overlapPercent = 0, spacingPercent = 100;
  int16_t elevation = 20, rotation = -20, perspective = 2;
  int16_t depthPercent = 100;
  const char* title = nullptr;
  BgrTextAttributes axisText{};  // the axis text part and the legend's
  BgrTextAttributes titleText{};
  BgrAxisSettings axes[3]{};  // series, category and values axis
  int16_t categorySortMode = 1, seriesSortMode = 1;
  BgrTextAttributes pieLabels{};
};

class BgrGraph : public BgrGraphItem {
 public:
  // Construction (bgrGraphCtor): the parts, under the graph's heap and tag,
  // then the defaults.
  BgrGraph(PoolHeap* heap, uint32_t ownerTag, void* ownerContext, HWND window, int32_t width, int32_t height);
  // A graph from a saved definition (bgrGraphCtorFromDef).
  BgrGraph(PoolHeap* heap, uint32_t ownerTag, void* ownerContext, const BgrGraphDefinition& definition);
  // A copy of `source` (bgrGraphCopy) for `ownerContext` (null: the
  // source's): its settings, copies of its parts, series and categories, a
  // new drawing context and empty layout, no label report, the changed flag
  // set. The defaults do not run.
  BgrGraph(PoolHeap* heap, uint32_t ownerTag, const BgrGraph& source, void* ownerContext);
  // Destruction (bgrGraphDtor): every part the graph owns.
  ~BgrGraph() override;

  int16_t partKind() override { return 0; }
  int32_t chartWidth() override;
  int32_t chartHeight() override;
  int32_t depthExtent() override;
  int32_t plotCentreX() override { return plotCentreXValue; }
  int32_t plotCentreY() override { return plotCentreYValue; }
  int16_t elevation() override { return elevationDegrees; }
  int16_t rotation() override { return rotationDegrees; }
  int16_t perspective() override { return perspectiveValue; }
  int16_t hasAxes() override { return family == BGR_FAMILY_PIE ? 0 : 1; }
  int16_t hasAxes2() override { return hasAxes(); }

  HWND window;
  void* ownerContext;
  int16_t type = 0;
  int16_t family = 0;
  int32_t width;
  int32_t height;
  int32_t plotSize = 0;
  int32_t plotCentreXValue = 0;
  int32_t plotCentreYValue = 0;
  BgrLegend* legend = nullptr;
  int16_t frame = 0;
  int32_t marginX;
  int32_t marginY;
  int16_t spareSetting = 0;
  int16_t sampleMode = 0;
  BgrStringValue* title = nullptr;
  BgrTextPart* axisTextPart = nullptr;
  BgrDrawContext* drawContext = nullptr;
  BgrLayout* layout = nullptr;
  int16_t is3D = 0;
  int16_t has3DObjects = 0;
  int16_t stacked = 0;
  double overlap = 0.0;
  double spacing = 0.0;
  int16_t elevationDegrees = 0;
  int16_t rotationDegrees = 0;
  int16_t perspectiveValue = 0;
  double depth = 0.0;
  int16_t seriesSortMode = 0;
  BgrAxis* seriesAxis = nullptr;
  BgrAxis* categoryAxis = nullptr;
  BgrAxis* valuesAxis = nullptr;
  BgrCategoryList* categories = nullptr;
  ShPtrArray* series = nullptr;
  int16_t axisTypeChange = 1;
  HWND labelReport = 0;
  int16_t ownsLabelReport = 1;
  int16_t labelColumns[9] = {};
  // The source the label report was made from, so that it is compiled again
  // only when it changes; whether that source failed to compile, and
  // whether its compile error was told to the control already.
  ShString labelSource{heap, ownerTag};
  int16_t labelSourceFailed = 0;
  int16_t labelErrorTold = 0;
  BgrTextPart* pieLabelPart = nullptr;
  int16_t changed = 1;
  int16_t immediateRedraw = 0;
  int16_t rendering = 0;  // set while a rendering of this graph runs
  HBITMAP cachedBitmap = 0;
};

// A new graph in `heap` under a new owner tag of its own, the heap made
// current; null when no tag can be had or the graph cannot be allocated
// (the tag is freed again then). Every creation and copy entry records its
// result, null included, as the last created graph.
BgrGraph* bgrCreateGraph(void* ownerContext, PoolHeap* heap, HWND window, int32_t width, int32_t height);
// The same from a saved definition.
BgrGraph* bgrCreateGraphFromDef(void* ownerContext, PoolHeap* heap, const BgrGraphDefinition* definition);
// A copy of `graph` (null: none) in its own heap for its owner context
// (bgrCopyGraph), or in `heap` for `ownerContext` (bgrCopyGraphTo), under a
// new tag.
BgrGraph* bgrCopyGraph(const BgrGraph* graph);
BgrGraph* bgrCopyGraphTo(const BgrGraph* graph, void* ownerContext, PoolHeap* heap);
// The copy the two entries make, under a new tag of `heap` (null: the
// source's), without recording it as the last created graph; null when
// there is no source or memory runs out.
BgrGraph* bgrGraphCopy(const BgrGraph* graph, void* ownerContext, PoolHeap* heap);

// The result of the last creation or copy entry; null once that graph is
// destroyed.
BgrGraph* bgrLastCreatedGraph();

// Destroys the graph in one step: its destructor runs (deleting every part,
// freeing the context's GDI objects and the cached bitmap, destroying an
// owned label report window), then its owner tag is freed, and it stops
// being the last created graph. 0; -1 for null.
int16_t bgrDestroyGraph(BgrGraph* graph);

// Sets the changed flag; 0.
int16_t bgrMarkChanged(BgrGraph* graph);

// Deletes the cached bitmap (when there is one) and marks the graph
// changed; 0.
int16_t bgrDropGraphBitmap(BgrGraph* graph);

// Destroys the label report window when the graph owns it and forgets it;
// 0.
int16_t bgrDestroyLabelReport(BgrGraph* graph);

// The series axis for role 0, the category axis for 1, the values axis for
// 2; null for other roles.
BgrAxis* bgrGraphAxis(int16_t role, const BgrGraph* graph);

// The graph's stacked flag.
int16_t bgrGraphIsStacked(const BgrGraph* graph);

// Applies the graph's defaults (run once by the constructor): type 6 without
// sample data, frame 1, overlap 0, spacing 1, series and category sort mode
// 1, empty title and axis titles, and the pie labels' text part settings.
void bgrGraphDefaults(BgrGraph* graph);
