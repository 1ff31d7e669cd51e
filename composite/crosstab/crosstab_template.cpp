// The crosstab's template report: compiled once from the report's own
// source and owned by a hidden control window of its own (destroying that
// window frees the template and its pool), the marks that tell its value
// columns and per-column computes, and the template entries of a build.
#include <algorithm>
#include <cstring>
#include <vector>

#include "composite/crosstab/crosstab_objects.h"
#include "control/api/api_lookup.h"
#include "control/window/control_classes.h"
#include "control/window/control_create.h"
#include "expr/tree/expr_tree.h"
#include "expr/tree/tree_walks.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/syntax/syntax_compiler.h"
#include "model/util/object_walk.h"
#include "model/writer/source_writer.h"
#include "platform/user/windows/window.h"
#include "props/describe.h"
#include "render/grid/grid_column_table.h"
#include "render/layout/object_layout.h"
#include "runtime/containers/list.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/text/text_helpers.h"

namespace {

// Readies the template report for a build and sorts its columns and computes into the groups the
// build copies. gfCrossMakeTemplate reuses report->crosstabReport or compiles one, marks a newly
// compiled one once, and fills work->entries afresh on each call. The marks stay in the template's
// objects, while the entries are allocated under the calculation's mark. gfCrossGiveUpTemplate
// goes the other way: it turns the template back into source text in report->crosstabDesign before
// freeing it.
struct CrossFunctions {
  bool any = false;
  int16_t lastLevel = 0;  // heading level of the last one, 0 for the value form
};

// The last function collected sets the level, not the highest one: a function at level 2 followed
// by a value form gives any = true and lastLevel = 0. A missing expression or tree counts as
// having no such function.
CrossFunctions crossFunctionsOf(ReportObject* report, CompiledExpr* expression) {
  CrossFunctions found;
  if (expression == nullptr || expression->tree == nullptr) return found;
  ShList* list = shListCreate(report->heap, report->allocTag);
  gfExprCollectCrosstabFuncs(list, expression->tree);
  for (void* item = shListFirst(list); item != nullptr; item = shListNext(list)) {
    auto* node = static_cast<ExprNode*>(item);
    found.any = true;
    // Node types from NODE_CROSSTABSUM_COLUMNS upward are read as CrosstabColumnNode, so this test
    // depends on the order of the node type codes.
    found.lastLevel = node->type >= NODE_CROSSTABSUM_COLUMNS ? exprAs<CrosstabColumnNode>(node)->column : 0;
  }
  // Frees the list alone; the nodes in it still belong to the expression's tree.
  shListDestroy(list);
  return found;
}

// Columns are numbered with the row columns first, so with rowColumns = 2 a reference to column 3
// counts and one to column 2 does not.
bool refersToValueColumn(ReportObject* report, CompiledExpr* expression, int16_t rowColumns) {
  if (expression == nullptr || expression->tree == nullptr) return false;
  ShList* list = shListCreate(report->heap, report->allocTag);
  gfExprCollectColumnRefs(list, expression->tree);
  bool found = false;
  for (void* item = shListFirst(list); item != nullptr && !found; item = shListNext(list))
    found = exprAs<ColumnRefNode>(static_cast<ExprNode*>(item))->column > rowColumns;
  shListDestroy(list);
  return found;
}

// Flags the value columns and the per-column computes of a new template.
void markTemplate(ReportObject* design, int16_t rowColumns) {
  const GridColumnTable* grid = design->gridColumns;
  for (int16_t at = 0; grid != nullptr && at < grid->totalCount; ++at) {
    ObjectRecord* object = grid->columns[at].column;
    if (auto* column = objectAs<ColumnObject>(object)) {
      // The flag is set or cleared outright, so a value left by the compiled source does not
      // survive: with 2 row columns, ids 1 and 2 lose it and id 3 gains it.
      if (column->columnId > rowColumns) column->flagsC |= COLFLAG_CROSSTAB_REPEAT;
      else column->flagsC = static_cast<uint8_t>(column->flagsC & ~COLFLAG_CROSSTAB_REPEAT);
      continue;
    }
    auto* compute = objectAs<ComputeObject>(object);
    if (compute == nullptr) continue;
    compute->crosstabRepeat = 0;
    const CrossFunctions functions = crossFunctionsOf(design, compute->expression);
    // A compute without crosstab functions repeats when it reads a value column. One with such
    // functions repeats only if its last function names a heading level; with the value form last
    // it stays single, even if it also reads a value column.
    if (!functions.any && refersToValueColumn(design, compute->expression, rowColumns)) {
      compute->crosstabRepeat = 1;
    } else if (functions.any && functions.lastLevel > 0) {
      compute->crosstabRepeat = 1;
    }
  }
}

// The list is freed together with its items, and the pointer is then cleared so that the next
// build starts with no copies. Returning 0 lets the walk go on to the next object.
int clearCopies(ReportObject*, ObjectRecord* object, void*) {
  if (object->layout != nullptr && object->layout->crosstabCopies != nullptr)
    shListDestroyWithItems(object->layout->crosstabCopies);
  if (object->layout != nullptr) object->layout->crosstabCopies = nullptr;
  return 0;
}

void buildEntries(ReportObject* design, CrosstabWork* work) {
  const GridColumnTable* grid = design->gridColumns;
  std::vector<CrosstabTemplateEntry> entries;
  for (int16_t at = 0; grid != nullptr && at < grid->totalCount; ++at) {
    ObjectRecord* object = grid->columns[at].column;
    // The grid index is stored because the sort below takes entries out of grid order.
    CrosstabTemplateEntry entry{object, at, 0, 0, 0, nullptr, 0, CROSSROLE_LEADING};
    if (auto* column = objectAs<ColumnObject>(object)) {
      entry.role = (column->flagsC & COLFLAG_CROSSTAB_REPEAT) != 0 ? CROSSROLE_VALUE : CROSSROLE_LEADING;
    } else if (auto* compute = objectAs<ComputeObject>(object)) {
      const CrossFunctions functions = crossFunctionsOf(design, compute->expression);
      entry.resultType = compute->expression != nullptr ? static_cast<int16_t>(compute->expression->head.type) : 0;
      entry.headingLevel = functions.lastLevel;
      // The role comes from two facts, repeat and crosstab functions: neither gives LEADING,
      // functions alone TRAILING, repeat alone PER_COLUMN, both PER_HEADING.
      if (compute->crosstabRepeat == 0) entry.role = functions.any ? CROSSROLE_TRAILING : CROSSROLE_LEADING;
      else entry.role = functions.any ? CROSSROLE_PER_HEADING : CROSSROLE_PER_COLUMN;
      entry.pending = entry.role == CROSSROLE_PER_COLUMN ? 1 : 0;
    } else {
      continue;
    }
    entries.push_back(entry);
  }
  // Groups in build order; per-heading computes by ascending level, ties in
  // grid order.
  std::stable_sort(entries.begin(), entries.end(), [](const CrosstabTemplateEntry& a, const CrosstabTemplateEntry& b) {
    if (a.role != b.role) return a.role < b.role;
    return a.role == CROSSROLE_PER_HEADING && a.headingLevel < b.headingLevel;
  });
  const auto count = static_cast<int16_t>(entries.size());
  work->entryCount = count;
  work->perColumnComputeCount = static_cast<int16_t>(std::count_if(
      entries.begin(), entries.end(), [](const CrosstabTemplateEntry& e) { return e.role == CROSSROLE_PER_COLUMN; }));
  // Room for at least one entry is requested, so a template without columns or computes still gets
  // a non-null size.
  work->entries = static_cast<CrosstabTemplateEntry*>(
      shPoolAlloc(work->heap, static_cast<uint32_t>(sizeof(CrosstabTemplateEntry) * (count > 0 ? count : 1)), work->mark));
  // Two bytes per column expression plus four: three expressions give 10 bytes, and a missing list
  // gives 4.
  const auto bufferBytes = static_cast<uint32_t>((work->columns != nullptr ? work->columns->count : 0) * 2 + 4);
  for (int16_t at = 0; at < count; ++at) {
    work->entries[at] = entries[static_cast<std::size_t>(at)];
    work->entries[at].headingBuffer = static_cast<char*>(shPoolAlloc(work->heap, bufferBytes, work->mark));
    std::memset(work->entries[at].headingBuffer, 0, bufferBytes);
  }
}

// The template of `report` made from its source, with its hidden window.
ReportObject* makeTemplate(ReportObject* report) {
  char* source = gfDescribeObject(report, "gridform.syntax", nullptr, nullptr, nullptr);
  if (source == nullptr) return nullptr;
  ReportObject* design = gfCompile(source, nullptr, report->ownerContext);
  // Released before the result is tested, so a failed compile does not leave the source text in
  // the report's pool.
  shPoolFree(report->heap, source);
  if (design == nullptr) return nullptr;
  // The window owns the template from here: destroying it frees the pool.
  // Without a window the template is still ours to free.
  if (gfCreateControlWindow(kControlClass, "", 0, 0, 0, 0, 0, 0, 0, 0, design) == 0) {
    gfCtlDestroyObject(design);
    return nullptr;
  }
  return design;
}

}  // namespace

ReportObject* gfCrossMakeTemplate(ReportObject* report, CrosstabWork* work) {
  ReportObject* design = report->crosstabReport;
  const bool made = design == nullptr;
  if (made) {
    design = makeTemplate(report);
    if (design == nullptr) return nullptr;
    // Set only on success: when no template can be made, the function has already returned with
    // report->crosstabDesign untouched.
    report->crosstabReport = design;
    // The template holds the design from here.
    shPoolFree(report->heap, report->crosstabDesign);
    // Must be cleared, since gfCrossGiveUpTemplate frees this field and would otherwise free the
    // same text twice.
    report->crosstabDesign = nullptr;
  }
  // Marking and entry building both walk this table and treat a null one as empty, so it has to
  // exist before either runs.
  if (design->gridColumns == nullptr) gfGridBuildColumnTable(design);
  // A reused template keeps the marks it has; buildEntries reads them, so marking comes first.
  if (made) markTemplate(design, work->rowExpressionCount);
  buildEntries(design, work);
  gfCrossClearCopies(design);
  return design;
}

void gfCrossClearCopies(ReportObject* templateReport) {
  forEachObject(templateReport, nullptr, clearCopies, 0);
}

void gfCrossFreeTemplate(ReportObject* report) {
  ReportObject* design = report->crosstabReport;
  if (design == nullptr) return;
  // The field is cleared before the window goes, so the report does not point at a freed template.
  report->crosstabReport = nullptr;
  // Only a template this system made has a window; one handed in by its
  // maker stays its maker's to free.
  if (gfModelIsReport(design) && design->window != 0 && gfApiControlFromHwnd(design->window) == design)
    DestroyWindow(design->window);
}

void gfCrossGiveUpTemplate(ReportObject* report) {
  ReportObject* design = report->crosstabReport;
  if (design == nullptr) return;
  shPoolFree(report->heap, report->crosstabDesign);
  // The text is taken while the template still exists; freeing it first would leave nothing to
  // write the source from.
  report->crosstabDesign = shStrDup(report->heap, gfSrcReportText(design).c_str(), report->allocTag);
  gfCrossFreeTemplate(report);
}
