// Building, reusing and freeing the graph of a graph object. The build
// lends the report's primary buffer a copy of the object's row range and
// moves the current row; both come back through scope guards, so that an
// error or an out-of-memory unwinding through the build leaves the report's
// rows and current row as they were.
#include "bgraph/object_graphs.h"

#include <cstring>

#include "bgraph/api/graph_entries.h"
#include "bgraph/graph_binding_steps.h"
#include "bgraph/model/graph/graph.h"
#include "bgraph/model/graph/graph_data.h"
#include "bgraph/model/graph/graph_types.h"
#include "data/groups/group_band_record.h"
#include "data/row_records.h"
#include "expr/eval/attribute_eval.h"
#include "model/records/graph_object.h"
#include "model/records/group_record.h"
#include "model/records/nested_link.h"
#include "model/records/processing_kinds.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "model/util/color_values.h"
#include "platform/kernel/global_memory.h"
#include "render/painters/draw_marks.h"
#include "runtime/memory/pool_heap.h"

namespace {

// Ranges above this many rows are copied with the huge-memory copy.
constexpr int32_t HUGE_ROW_COPY = 16000;

constexpr uint32_t TRANSPARENT_COLOR = 0x20000000;
constexpr int16_t ITEM_TITLE = 1;
constexpr int16_t ITEM_LEGEND = 8;
constexpr int16_t ITEM_PIE_LABELS = 9;

// Puts the report's current row back when the scope ends.
class CurrentRowGuard {
 public:
  explicit CurrentRowGuard(ReportObject* report) : report_(report), row_(report->evalRow) {}
  ~CurrentRowGuard() { report_->evalRow = row_; }
  CurrentRowGuard(const CurrentRowGuard&) = delete;
  CurrentRowGuard& operator=(const CurrentRowGuard&) = delete;

 private:
  ReportObject* report_;
  int32_t row_;
};

// Lends the primary buffer a copy of `count` of its rows from `start` for
// the scope's life; the report's own array and count come back (and the
// copy is freed) however the scope ends. The copy is in the report's pool.
class RangeRowsGuard {
 public:
  RangeRowsGuard(ReportObject* report, int32_t start, int32_t count) : report_(report) {
    RowBuffer& primary = report->table->primary;
    const uint32_t bytes = static_cast<uint32_t>(count) * sizeof(RowRecord*);
    auto** copy = static_cast<RowRecord**>(shPoolAlloc(report->heap, bytes, report->allocTag));
    if (copy == nullptr) return;
    if (report->table->primary.count > HUGE_ROW_COPY) {
      hmemcpy(copy, primary.rows + start, static_cast<long>(bytes));
    } else {
      std::memcpy(copy, primary.rows + start, bytes);
    }
    copy_ = copy;
    savedRows_ = primary.rows;
    savedCount_ = primary.count;
    savedCapacity_ = primary.capacity;
    primary.rows = copy;
    primary.count = count;
    primary.capacity = count;
  }
  ~RangeRowsGuard() {
    if (copy_ == nullptr) return;
    RowBuffer& primary = report_->table->primary;
    primary.rows = savedRows_;
    primary.count = savedCount_;
    primary.capacity = savedCapacity_;
    shPoolFree(report_->heap, copy_);
  }
  RangeRowsGuard(const RangeRowsGuard&) = delete;
  RangeRowsGuard& operator=(const RangeRowsGuard&) = delete;

  bool lent() const { return copy_ != nullptr; }

 private:
  ReportObject* report_;
  RowRecord** copy_ = nullptr;
  RowRecord** savedRows_ = nullptr;
  int32_t savedCount_ = 0;
  int32_t savedCapacity_ = 0;
};

// Whether a kept graph may serve again: range 0 outside nested children, or
// in the child of a composite report that is itself not nested.
bool mayReuse(const ReportObject* report, const GraphObject* graph) {
  if (graph->range != 0) return false;
  if (!gfNestIsChild(report)) return true;
  const ReportObject* parent = report->nestedLink->parent;
  return parent != nullptr && parent->processing == PROCESSING_COMPOSITE && !gfNestIsChild(parent);
}

bool printerResolution(const ReportObject* report) { return (report->stateFlags & STATE_PRINTING) != 0; }

// Destroys the instances, busy or not.
void destroyInstances(ReportObject* report, GraphObject* graph) {
  if (graph->instances == nullptr) {
    graph->instanceCount = 0;
    return;
  }
  for (int32_t i = 0; i < graph->instanceCount; ++i) bgrDestroyGraph(graph->instances[i].graph);
  shPoolFree(report->heap, graph->instances);
  graph->instances = nullptr;
  graph->instanceCount = 0;
}

// The group level that begins at `row` (0 outermost), or -1 for none.
int16_t groupLevelStartingAt(const ReportObject* report, int32_t row) {
  const TableRecord* table = report->table;
  const RowRecord* record = table->primary.rows[row];
  if (record == nullptr || record->status == nullptr || record->status->views == nullptr) return -1;
  const RowViewState* view = record->status->views[table->viewIndex];
  if (view == nullptr || view->groupBands == nullptr || view->groupBands->firstHeader == nullptr) return -1;
  return view->groupBands->firstHeader->position;
}

uint32_t colourOf(ReportObject* report, CompiledExpr* root) {
  const auto value = static_cast<uint32_t>(gfEvalInteger(report, root));
  return (value & TRANSPARENT_COLOR) != 0 ? value : gfModelColorToRGB(value);
}

// Whether a text block sets a text or a background colour.
bool setsColour(const GraphTextPart& block) {
  return bgrAttributePresent(block.textColor) || bgrAttributePresent(block.backColor);
}

// Pushes every setting of the object into the new graph.
void applySettings(ReportObject* report, GraphObject* object, BgrGraph* graph, HDC hdc) {
  const int16_t type = bgrTypeFromSyntax(gfEvalInteger(report, object->graphType));
  bgrSetGraphType(type, 0, graph);
  bgrApiSetFrame(graph, 0);
  bgrApiSetForeColor(graph, gfModelColorToRGB(static_cast<uint32_t>(gfEvalInteger(report, object->color))));
  bgrApiSetBackColor(graph, colourOf(report, object->backColor));
  bgrApiSetShadeColor(graph, colourOf(report, object->shadeColor));
  struct Setting {
    CompiledExpr* root;
    int16_t (*set)(BgrGraph*, int32_t);
  };
  const Setting settings[] = {
      {object->perspective, bgrApiSetPerspective}, {object->rotation, bgrApiSetRotation},
      {object->depth, bgrApiSetDepth},             {object->elevation, bgrApiSetElevation},
      {object->spacing, bgrApiSetSpacing},         {object->overlapPercent, bgrApiSetOverlap},
  };
  for (const Setting& setting : settings) {
    if (bgrAttributePresent(setting.root)) setting.set(graph, gfEvalInteger(report, setting.root));
  }
  if (bgrAttributePresent(object->title)) bgrSetTitle(gfEvalString(report, object->title), graph);
  for (int16_t role = BGR_AXIS_SERIES; role <= BGR_AXIS_VALUES; ++role) {
    bgrApplyAxisAttributes(report, object, graph, role, hdc);
  }
  if (bgrAttributePresent(object->legend)) {
    const int32_t position = gfEvalInteger(report, object->legend);
    bgrApiSetLegendPosition(graph, static_cast<int16_t>(position >= 0 && position <= 3 ? position : 4));
  }
  bgrApplyTextBlock(report, graph, &object->titleText, ITEM_TITLE, hdc);
  bgrApplyTextBlock(report, graph, &object->legendText, ITEM_LEGEND, hdc);
  const bool pie = type == 12 || type == BGR_TYPE_PIE_3D;
  GraphTextPart* pieBlock = pie && setsColour(object->pieText) ? &object->pieText : &object->legendText;
  bgrApplyTextBlock(report, graph, pieBlock, ITEM_PIE_LABELS, hdc);
}

// Fills the graph from the rows start .. start + count - 1.
void loadRows(ReportObject* report, GraphObject* object, BgrGraph* graph, int32_t start, int32_t count) {
  if (count <= 0 || !bgrAttributePresent(object->category) || !bgrAttributePresent(object->values)) return;
  RangeRowsGuard lent(report, start, count);
  if (!lent.lent()) return;
  const int series = bgrListCount(object->series);
  for (int i = 0; i < (series > 0 ? series : 1); ++i) bgrLoadSeriesData(report, graph, object, count, i);
}

// Builds a new graph for the object over its rows: the instance, the
// settings and the data. Null when no graph can be made.
BgrGraph* buildGraph(ReportObject* report, GraphObject* object, int16_t range, int width, int height, HDC hdc) {
  int32_t start = 0;
  int32_t count = 0;
  bgrObjectRowRange(report, range, &start, &count);
  if (printerResolution(report)) {
    object->graphState |= GRAPHSTATE_PRINTER_RESOLUTION;
  } else {
    object->graphState &= static_cast<uint8_t>(~GRAPHSTATE_PRINTER_RESOLUTION);
  }
  auto* instance = static_cast<BgrGraphInstance*>(shPoolAlloc(report->heap, sizeof(BgrGraphInstance), report->allocTag));
  if (instance == nullptr) return nullptr;
  BgrGraph* graph = bgrCreateGraph(report->ownerContext, report->heap, report->window, width, height);
  if (graph == nullptr) {
    shPoolFree(report->heap, instance);
    return nullptr;
  }
  *instance = BgrGraphInstance{0, graph};
  object->instances = instance;
  object->instanceCount = 1;
  applySettings(report, object, graph, hdc);
  loadRows(report, object, graph, start, count);
  return graph;
}

// The graph to paint, without the notification.
BgrGraph* obtainGraph(ReportObject* report, GraphObject* object, int width, int height, HDC hdc, bool* built) {
  CurrentRowGuard keepRow(report);
  *built = false;
  if (mayReuse(report, object)) {
    if (object->instanceCount > 0 && object->instances != nullptr) {
      BgrGraph* graph = object->instances[0].graph;
      const bool printer = printerResolution(report);
      const bool fitted = (object->graphState & GRAPHSTATE_PRINTER_RESOLUTION) != 0;
      if (printer || fitted) {
        bgrApplyFontHeights(report, object, graph, hdc);
        if (printer) {
          object->graphState |= GRAPHSTATE_PRINTER_RESOLUTION;
        } else {
          object->graphState &= static_cast<uint8_t>(~GRAPHSTATE_PRINTER_RESOLUTION);
        }
      }
      return graph;
    }
    *built = true;
    return buildGraph(report, object, 0, width, height, hdc);
  }
  // The painter has marked the object busy; this free must work all the same.
  destroyInstances(report, object);
  *built = true;
  return buildGraph(report, object, object->range, width, height, hdc);
}

}  // namespace

BgrReportHost& bgrReportHost() {
  static BgrReportHost host{};
  return host;
}

void bgrObjectRowRange(ReportObject* report, int16_t range, int32_t* start, int32_t* count) {
  *start = 0;
  *count = 0;
  const TableRecord* table = report->table;
  const int32_t rows = table != nullptr ? table->primary.count : 0;
  if (rows <= 0) return;
  if (range == 0) {
    *count = rows;
    return;
  }
  if (range < 0) {
    if (table->firstRowOnPage < 0 || table->firstRowOnPage >= rows) return;
    const int32_t last = table->lastRowOnPage < rows ? table->lastRowOnPage : rows - 1;
    if (last < table->firstRowOnPage) return;
    *start = table->firstRowOnPage;
    *count = last - table->firstRowOnPage + 1;
    return;
  }
  const int16_t level = static_cast<int16_t>(range - 1);
  const int32_t current = report->evalRow < 0 ? 0 : (report->evalRow >= rows ? rows - 1 : report->evalRow);
  auto breaks = [&](int32_t row) {
    const int16_t found = groupLevelStartingAt(report, row);
    return found >= 0 && found <= level;
  };
  int32_t first = 0;
  for (int32_t row = current; row > 0; --row) {
    if (breaks(row)) {
      first = row;
      break;
    }
  }
  int32_t end = rows;
  for (int32_t row = current + 1; row < rows; ++row) {
    if (breaks(row)) {
      end = row;
      break;
    }
  }
  *start = first;
  *count = end - first;
}

BgrGraph* bgrBuildObjectGraph(ReportObject* report, ObjectRecord* object, int32_t, int width, int height, HDC hdc) {
  auto* graphObject = objectAs<GraphObject>(object);
  if (report == nullptr || graphObject == nullptr) return nullptr;
  bool built = false;
  BgrGraph* graph = obtainGraph(report, graphObject, width, height, hdc, &built);
  if (graph == nullptr || !built) return graph;
  // The host hears of the graph once it is filled and every guard of the
  // build is done, so that a host that destroys the control leaves nothing
  // behind that writes into it.
  const BgrReportHost& host = bgrReportHost();
  if (host.notifyGraphCreated != nullptr && !host.notifyGraphCreated(report)) return nullptr;
  return graph;
}

int16_t bgrFreeObjectGraphs(ReportObject* report, ObjectRecord* object) {
  auto* graph = objectAs<GraphObject>(object);
  if (report == nullptr || graph == nullptr || graph->instanceCount == 0) return 0;
  if (gfPaintObjectDrawing(object)) {
    graph->graphState |= GRAPHSTATE_RESET_PENDING;
    return 0;
  }
  graph->graphState &= static_cast<uint8_t>(~GRAPHSTATE_RESET_PENDING);
  destroyInstances(report, graph);
  return 0;
}

void bgrObjectGraphPainted(ReportObject* report, ObjectRecord* object) {
  auto* graph = objectAs<GraphObject>(object);
  if (graph == nullptr || (graph->graphState & GRAPHSTATE_RESET_PENDING) == 0) return;
  bgrFreeObjectGraphs(report, object);
}
