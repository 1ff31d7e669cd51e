// The graph object: construction of its parts, its defaults, destruction
// of everything it owns, and the change flag.
#include "bgraph/model/graph/graph.h"

#include <cmath>

#include "bgraph/draw/attributes/attributes.h"
#include "bgraph/draw/attributes/brush.h"
#include "bgraph/draw/attributes/graph_color.h"
#include "bgraph/draw/attributes/part_attributes.h"
#include "bgraph/draw/context/draw_context.h"
#include "bgraph/draw/draw_objects.h"
#include "bgraph/draw/layout/layout.h"
#include "bgraph/model/axes/axis.h"
#include "bgraph/model/categories/category_list.h"
#include "bgraph/model/graph/graph_types.h"
#include "bgraph/model/labels/label_expressions.h"
#include "bgraph/model/legend/legend.h"
#include "bgraph/model/scale/autoscale.h"
#include "bgraph/model/series/series.h"
#include "bgraph/text/graph_text_defaults.h"
#include "bgraph/text/text_attributes.h"
#include "bgraph/text/text_part.h"
#include "bgraph/values/string_value.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/module_table.h"
#include "platform/user/windows/window.h"
#include "runtime/library_instance.h"

namespace {

// Creates, copies and destroys graphs, each living under an owner tag of its own in a pool heap.
// The entry functions get the tag, construct the graph under it and, except for bgrGraphCopy,
// record the result as the last created graph. Each constructor makes the drawing context first,
// then the graph's attributes, then the parts that build on both. Destruction goes the other way:
// the parts, the attributes, the context and, last, the tag with whatever memory is still under
// it.
constexpr int32_t kSeriesArrayStep = 25;
constexpr unsigned kInitialTitleString = 1008;  // absent: titles start empty

// Takes 8 percent of a size, rounded to the nearest whole number for sizes of 0 and up: 320 gives
// 25.6, plus 0.5 is 26.1, so 26.
int32_t roundedShare(int32_t size) { return static_cast<int32_t>(std::trunc(size * 0.08 + 0.5)); }

// A text part over the graph's colours with a transparent background, left
// aligned, placed above its anchor.
BgrTextPart* axisLikeTextPart(BgrGraph* graph) {
  auto* part = bgrAllocLike<BgrTextPart>(graph, static_cast<BgrPart*>(graph));
  if (!part) return nullptr;
  bgrPartSetBackColor(BGR_COLOR_TRANSPARENT, part);
  part->alignment = 0;
  part->verticalAlignment = 1;
  return part;
}

// The parts in the order their construction depends on one another
// (bgrCreateGraphParts).
void createParts(BgrGraph* graph) {
  graph->axisTextPart = axisLikeTextPart(graph);
  graph->pieLabelPart = axisLikeTextPart(graph);
  // The legend and the three axes are built from the graph's attributes and its axis text part, so
  // this must stay after both have been made.
  graph->legend = bgrAllocLike<BgrLegend>(graph, graph->attributes, graph->axisTextPart);
  graph->categoryAxis =
      bgrAllocLike<BgrAxis>(graph, graph->attributes, graph->axisTextPart, BGR_AXIS_CATEGORY, graph);
  graph->valuesAxis = bgrAllocLike<BgrAxis>(graph, graph->attributes, graph->axisTextPart, BGR_AXIS_VALUES, graph);
  graph->seriesAxis = bgrAllocLike<BgrAxis>(graph, graph->attributes, graph->axisTextPart, BGR_AXIS_SERIES, graph);
  graph->categories = bgrAllocLike<BgrCategoryList>(graph, graph);
  graph->series = bgrAllocLike<ShPtrArray>(graph, kSeriesArrayStep);
  graph->title = bgrAllocLike<BgrStringValue>(graph, BgrOwnFormat{graph}, "");
  graph->layout = bgrAllocLike<BgrLayout>(graph);
  // The title may be missing when memory ran out, so its text part is reached only through this
  // check.
  BgrTextPart* titlePart = graph->title ? graph->title->format : nullptr;
  if (titlePart) {
    // Makes the title half as large again as the height its part came with. The fraction is cut
    // toward zero and the sign kept: 21 becomes 31, and -21 becomes -31.
    titlePart->logFont.lfHeight = static_cast<int>(std::trunc(titlePart->logFont.lfHeight * 1.5));
    titlePart->logFont.lfWeight = FW_BOLD;
    titlePart->verticalAlignment = 0;
    titlePart->alignment = 1;
    bgrPartTakeColorsTransparent(graph->attributes, titlePart);
  }
}

// Accepts a missing value, since a title whose allocation failed stays null and construction goes
// on without it.
void setText(BgrStringValue* value, const char* text) {
  if (value) value->setFromText(text);
}

// What every construction does first: the default font height for the
// graph's height, the drawing context, the graph's colours, the parts.
void constructParts(BgrGraph* graph, uint32_t fore, uint32_t back, uint32_t shade) {
  // This default font is not part of the graph: each construction that comes through here
  // overwrites it, so it must be set before the parts are made. A graph 600 high gives 30; a
  // height under 20 gives 0.
  bgrDefaultLogFont()->lfHeight = graph->height / 20;
  graph->drawContext = bgrAllocLike<BgrDrawContext>(graph, static_cast<BgrGraphItem*>(graph));
  // Both names refer to one object; the destructor deletes it through drawContext and only clears
  // this one.
  graph->context = graph->drawContext;
  // Needs the drawing context from above and must come before createParts, which hands the
  // resulting attributes to the legend and axes.
  bgrPartSetAttributes(graph, graph->drawContext, fore, back, shade, 0);
  createParts(graph);
}

// The settings a definition carries when it does not ask for the defaults.
void applyDefinition(const BgrGraphDefinition& definition, BgrGraph* graph) {
  // The type is set before everything else, so that the values of the record are written after it
  // and are the ones that remain.
  bgrSetGraphType(definition.type, 0, graph);
  graph->frame = definition.frame;
  if (graph->legend) graph->legend->position = definition.legendPosition;
  // The record holds percentages and the graph fractions: 25 becomes 0.25 and 100 becomes 1.0.
  graph->overlap = definition.overlapPercent / 100.0;
  graph->spacing = definition.spacingPercent / 100.0;
  graph->elevationDegrees = definition.elevation;
  graph->rotationDegrees = definition.rotation;
  graph->perspectiveValue = definition.perspective;
  graph->depth = definition.depthPercent / 100.0;
  setText(graph->title, definition.title ? definition.title : "");
  if (graph->axisTextPart) bgrSetTextAttributes(&definition.axisText, 0, graph->axisTextPart);
  // The legend's text part gets the axis text settings too, since the record has none of its own
  // for the legend.
  if (graph->legend && graph->legend->textPart) bgrSetTextAttributes(&definition.axisText, 0, graph->legend->textPart);
  if (graph->title && graph->title->format) bgrSetTextAttributes(&definition.titleText, 1, graph->title->format);
  // The order must match definition.axes, which holds the series, category and values axis in that
  // order; swapping two here would give each the other's settings.
  BgrAxis* axes[3] = {graph->seriesAxis, graph->categoryAxis, graph->valuesAxis};
  for (int i = 0; i < 3; ++i) {
    if (axes[i]) bgrAxisApplySettings(&definition.axes[i], axes[i]);
  }
  if (graph->categories) bgrCategorySetSortMode(definition.categorySortMode, graph->categories);
  graph->seriesSortMode = definition.seriesSortMode;
  if (graph->pieLabelPart) bgrSetTextAttributes(&definition.pieLabels, 0, graph->pieLabelPart);
}

}  // namespace

BgrGraph::BgrGraph(PoolHeap* heap, uint32_t ownerTag, void* ownerContext, HWND window, int32_t width,
                   int32_t height)
    : BgrGraphItem(heap, ownerTag),
      window(window),
      ownerContext(ownerContext),
      width(width),
      height(height),
      marginX(roundedShare(width)),
      marginY(roundedShare(height)) {
  constructParts(this, 0x000000, 0xFFFFFF, 0x7F7F7F);
  // Runs after the parts exist, because the defaults are written into the title, axes, categories
  // and pie label part.
  bgrGraphDefaults(this);
  labelReport = 0;
  ownsLabelReport = 1;
  sampleMode = 0;
  changed = 1;
  cachedBitmap = 0;
}

BgrGraph::BgrGraph(PoolHeap* heap, uint32_t ownerTag, void* ownerContext, const BgrGraphDefinition& definition)
    : BgrGraphItem(heap, ownerTag),
      window(definition.window),
      ownerContext(ownerContext),
      width(definition.width),
      height(definition.height),
      marginX(roundedShare(definition.width)),
      marginY(roundedShare(definition.height)) {
  // Settled before constructParts, which builds the graph's attributes from the three colours and
  // passes them on to the parts.
  const uint32_t shade = definition.useDefaults ? bgrHalvedColor(definition.back) : definition.shade;
  constructParts(this, definition.fore, definition.back, shade);
  if (definition.useDefaults) {
    bgrGraphDefaults(this);
  } else {
    // Runs in place of the defaults, not on top of them, so a setting missing here would keep its
    // value from the member initialisers or from constructParts.
    applyDefinition(definition, this);
  }
  bgrFillDefaultLabelExpressions(this);
  labelReport = 0;
  sampleMode = 0;
  changed = 1;
  cachedBitmap = 0;
}

BgrGraph::BgrGraph(PoolHeap* heap, uint32_t ownerTag, const BgrGraph& source, void* ownerContext)
    : BgrGraphItem(heap, ownerTag),
      window(source.window),
      ownerContext(ownerContext ? ownerContext : source.ownerContext),
      width(source.width),
      height(source.height),
      marginX(source.marginX),
      marginY(source.marginY) {
  // The copy gets a drawing context of its own, made before the attributes and parts that are tied
  // to it.
  drawContext = bgrAllocLike<BgrDrawContext>(this, static_cast<BgrGraphItem*>(this));
  context = drawContext;
  if (source.attributes) {
    const BgrAttributes* from = source.attributes;
    // Only the colours and the pattern are taken from the source; the attributes themselves are
    // made anew on this graph's context, so the copy does not hold brushes of the source.
    bgrPartSetAttributes(this, drawContext, bgrBrushColor(from->fore), bgrBrushColor(from->back),
                         bgrBrushColor(from->shade), from->pattern);
  }
  // Copies a text part for this graph. A copy that would only refer to an attribute set gets one
  // of its own, so that it does not depend on a set held elsewhere. Gives null for a null part or
  // when memory runs out.
  auto ownCopy = [this](const BgrTextPart* part) -> BgrTextPart* {
    if (!part) return nullptr;
    auto* copy = bgrAllocLike<BgrTextPart>(this, *part, static_cast<BgrPart*>(this));
    if (copy && !copy->ownsAttributes && copy->attributes) bgrPartOwnAttributes(copy->attributes, copy);
    return copy;
  };
  axisTextPart = ownCopy(source.axisTextPart);
  pieLabelPart = ownCopy(source.pieLabelPart);
  // The type and its flags are copied as plain values instead of through bgrSetGraphType, so the
  // copy keeps exactly the source's combination.
  type = source.type;
  family = source.family;
  frame = source.frame;
  overlap = source.overlap;
  spacing = source.spacing;
  is3D = source.is3D;
  has3DObjects = source.has3DObjects;
  stacked = source.stacked;
  elevationDegrees = source.elevationDegrees;
  rotationDegrees = source.rotationDegrees;
  perspectiveValue = source.perspectiveValue;
  depth = source.depth;
  axisTypeChange = source.axisTypeChange;
  if (source.categoryAxis) categoryAxis = bgrAllocLike<BgrAxis>(this, *source.categoryAxis, this, this);
  if (source.valuesAxis) valuesAxis = bgrAllocLike<BgrAxis>(this, *source.valuesAxis, this, this);
  if (source.seriesAxis) seriesAxis = bgrAllocLike<BgrAxis>(this, *source.seriesAxis, this, this);
  if (source.categories) categories = bgrAllocLike<BgrCategoryList>(this, *source.categories, this);
  if (source.title) title = bgrAllocLike<BgrStringValue>(this, *source.title);
  // Built on this graph's attributes, not the source's, and so must come after
  // bgrPartSetAttributes above.
  if (source.legend) legend = bgrAllocLike<BgrLegend>(this, *source.legend, attributes);
  layout = bgrAllocLike<BgrLayout>(this);
  series = bgrAllocLike<ShPtrArray>(this, kSeriesArrayStep);
  seriesSortMode = source.seriesSortMode;
  // Series are numbered from 1. The loop does not run when the array could not be allocated, as
  // there would be nothing to hold the copies.
  for (int32_t n = 1; n <= bgrGraphSeriesCount(&source) && series; ++n) {
    auto* copy = bgrAllocLike<BgrSeries>(this, *bgrGraphSeries(n, &source), this, n);
    // An insert result of 0 means the array did not take the series; nothing else refers to it
    // then, so it is deleted here.
    if (copy && shPtrArrayInsert(copy, 0, series) == 0) bgrDeleteObject(copy);
  }
  sampleMode = source.sampleMode;
  // The cached bitmap and the label report window are not copied and stay 0 from their
  // initialisers; the flag marks the copy as changed from the start.
  changed = 1;
}

// Parts holding attribute sets go before the drawing context whose caches
// their brushes use; the context goes last.
BgrGraph::~BgrGraph() {
  // Cleared first, so that nothing called below finds a graph asking for a redraw while its parts
  // are going away.
  immediateRedraw = 0;
  if (drawContext) bgrResetDrawContext(drawContext);
  if (cachedBitmap) DeleteObject(cachedBitmap);
  cachedBitmap = 0;
  bgrDestroyLabelReport(this);
  // Goes from the last series down, so that a removal cannot shift the numbers still to come: with
  // three series it deletes 3, 2, 1. It must run before the array itself is deleted.
  for (int32_t n = bgrGraphSeriesCount(this); n >= 1; --n) bgrDeleteSeries(n, this);
  bgrDeleteObject(series);
  bgrDeleteObject(axisTextPart);
  bgrDeleteObject(pieLabelPart);
  bgrDeleteObject(categoryAxis);
  bgrDeleteObject(valuesAxis);
  bgrDeleteObject(seriesAxis);
  bgrDeleteObject(title);
  bgrDeleteObject(categories);
  bgrDeleteObject(layout);
  bgrDeleteObject(legend);
  series = nullptr;
  // Lets go of the graph's own attributes while the drawing context they were made with still
  // exists.
  bgrPartClear(this);
  bgrDeleteObject(drawContext);
  drawContext = nullptr;
  context = nullptr;
  constructed = 0;
}

int32_t BgrGraph::chartWidth() { return layout ? layout->width[2] : 0; }

int32_t BgrGraph::chartHeight() { return layout ? layout->height[2] : 0; }

int32_t BgrGraph::depthExtent() {
  // Rounds to the nearest whole number for values of 0 and up: a width of 51 at depth 0.5 gives
  // 25.5, plus 0.5 is 26. Without a layout the extent is 0.
  return layout ? bgrTruncate(layout->width[6] * depth + 0.5) : 0;
}

void bgrGraphDefaults(BgrGraph* graph) {
  // Immediate redraw is held off while the settings change one by one, and the caller's value is
  // put back further down.
  const int16_t redraw = graph->immediateRedraw;
  graph->immediateRedraw = 0;
  bgrSetGraphType(BGR_TYPE_COLUMN, 0, graph);
  graph->frame = 1;
  graph->overlap = 0.0;
  graph->spacing = 1.0;
  // Starts empty, so that a string that cannot be loaded leaves the title and the axis titles
  // empty; a loaded one is cut to 19 characters.
  char text[20] = "";
  LoadString(shGetLibraryInstance(), kInitialTitleString, text, sizeof text);
  graph->seriesSortMode = BGR_SORT_ASCENDING;
  if (graph->categories) bgrCategorySetSortMode(BGR_SORT_ASCENDING, graph->categories);
  setText(graph->title, text);
  for (BgrAxis* axis : {graph->seriesAxis, graph->categoryAxis, graph->valuesAxis}) {
    if (axis) setText(axis->title, text);
  }
  // Restored before the label expressions are set, so that call already runs with the caller's
  // redraw setting.
  graph->immediateRedraw = redraw;
  bgrSetDefaultLabelExpressions(graph);
  if (graph->pieLabelPart) {
    bgrPartSetBackColor(BGR_COLOR_TRANSPARENT, graph->pieLabelPart);
    // The same placement axisLikeTextPart gives the part when it is made: above its anchor and
    // left aligned.
    graph->pieLabelPart->verticalAlignment = 1;
    graph->pieLabelPart->alignment = 0;
  }
}

namespace {

// One record for the whole process, whatever heap a graph is in. It does not own the graph;
// bgrDestroyGraph clears it so that it cannot point to freed memory.
BgrGraph* lastCreated = nullptr;

// A graph made by `make` in `heap` under a new tag, the heap made current;
// the tag is freed again when no graph results.
template <typename Make>
BgrGraph* graphUnderNewTag(PoolHeap* heap, Make make) {
  if (!heap) return nullptr;
  const AllocMark tag = shPoolNewTag(heap);
  // A tag of 0 means none could be had; the current heap is then left as it was.
  if (tag == 0) return nullptr;
  // Set before the graph is made and not put back afterwards, so `heap` stays current even when
  // construction yields no graph.
  shSetCurrentHeap(heap);
  BgrGraph* graph = make(tag);
  // Freeing the tag also returns whatever pieces were allocated under it on the way.
  if (!graph) shPoolFreeTag(heap, tag);
  return graph;
}

BgrGraph* recordCreated(BgrGraph* graph) {
  lastCreated = graph;
  return graph;
}

}  // namespace

BgrGraph* bgrCreateGraph(void* ownerContext, PoolHeap* heap, HWND window, int32_t width, int32_t height) {
  return recordCreated(graphUnderNewTag(heap, [&](AllocMark tag) {
    return shObjectNew<BgrGraph>(heap, tag, ownerContext, window, width, height);
  }));
}

BgrGraph* bgrCreateGraphFromDef(void* ownerContext, PoolHeap* heap, const BgrGraphDefinition* definition) {
  // A missing definition also replaces the record, so bgrLastCreatedGraph then gives null and not
  // an earlier graph.
  if (!definition) return recordCreated(nullptr);
  return recordCreated(graphUnderNewTag(
      heap, [&](AllocMark tag) { return shObjectNew<BgrGraph>(heap, tag, ownerContext, *definition); }));
}

BgrGraph* bgrGraphCopy(const BgrGraph* graph, void* ownerContext, PoolHeap* heap) {
  if (!graph) return nullptr;
  // Without a heap the copy goes into the source's, still under a new tag, so either graph can be
  // destroyed without the other.
  PoolHeap* target = heap ? heap : graph->heap;
  return graphUnderNewTag(target,
                          [&](AllocMark tag) { return shObjectNew<BgrGraph>(target, tag, *graph, ownerContext); });
}

// The two nulls select the source's owner context and heap.
BgrGraph* bgrCopyGraph(const BgrGraph* graph) { return recordCreated(bgrGraphCopy(graph, nullptr, nullptr)); }

BgrGraph* bgrCopyGraphTo(const BgrGraph* graph, void* ownerContext, PoolHeap* heap) {
  return recordCreated(bgrGraphCopy(graph, ownerContext, heap));
}

BgrGraph* bgrLastCreatedGraph() { return lastCreated; }

// The destructor runs first, so that every part lets go of what it holds
// outside the tag (GDI objects, the label report window, memory of members)
// before the tag's pieces are freed together.
int16_t bgrDestroyGraph(BgrGraph* graph) {
  if (!graph) return -1;
  // Only the recorded graph clears the record; destroying another one leaves it in place.
  if (lastCreated == graph) lastCreated = nullptr;
  // Heap and tag are read now because the graph's memory is gone after the delete below, while the
  // tag still has to be freed.
  PoolHeap* heap = graph->heap;
  const uint32_t tag = graph->ownerTag;
  // The context's shared pens and brushes go with the context, after the
  // parts whose brushes hold them.
  bgrDropGraphBitmap(graph);
  graph->shObjectDelete(SH_DELETE_FREE);
  shPoolFreeTag(heap, tag);
  return 0;
}

int16_t bgrMarkChanged(BgrGraph* graph) {
  graph->changed = 1;
  return 0;
}

int16_t bgrDropGraphBitmap(BgrGraph* graph) {
  if (graph->cachedBitmap) DeleteObject(graph->cachedBitmap);
  // Clearing the handle keeps the bitmap from being deleted twice: bgrDestroyGraph calls this
  // first and the destructor then finds 0.
  graph->cachedBitmap = 0;
  return bgrMarkChanged(graph);
}

int16_t bgrDestroyLabelReport(BgrGraph* graph) {
  // The window may already be gone, for instance destroyed together with its parent, hence the
  // IsWindow test. A report the graph does not own stays open and is only forgotten.
  if (graph->labelReport && graph->ownsLabelReport && IsWindow(graph->labelReport)) DestroyWindow(graph->labelReport);
  graph->labelReport = 0;
  return 0;
}

BgrAxis* bgrGraphAxis(int16_t role, const BgrGraph* graph) {
  switch (role) {
    case BGR_AXIS_SERIES: return graph->seriesAxis;
    case BGR_AXIS_CATEGORY: return graph->categoryAxis;
    case BGR_AXIS_VALUES: return graph->valuesAxis;
    default: return nullptr;
  }
}

int16_t bgrGraphIsStacked(const BgrGraph* graph) { return graph->stacked; }
