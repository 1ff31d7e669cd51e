// The crosstab calculation: the three lists compiled against the source
// table under a mark of their own, the rows collected from a sorted copy of
// the row array, the source rows saved, then the dynamic build or the
// static fill, the messages, and everything of the calculation released.
#include "composite/crosstab/crosstab_calc.h"

#include <cstring>

#include "composite/crosstab/crosstab_engine.h"
#include "composite/crosstab/crosstab_headings.h"
#include "composite/crosstab/crosstab_strings.h"
#include "runtime/ui/wait_cursor.h"
#include "control/notify/progress_notify.h"
#include "data/dbi/dbi_connect.h"
#include "data/recalculation.h"
#include "expr/aggregates/aggregate_linking.h"
#include "expr/aggregates/aggregate_values.h"
#include "expr/compile/compiler.h"
#include "expr/compile/symbol_table.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "platform/user/dialogs/message_box.h"
#include "render/band_lookup.h"
#include "runtime/containers/hash_table.h"
#include "runtime/text/res_message.h"

namespace {

constexpr int16_t kValuesFromRows = 2;
constexpr int32_t kHugeRows = 16000;

// The aggregate lists of the report that a calculation sets aside.
struct KeptAggregates {
  AggregateList* object;
  AggregateValues* objectValues;
  AggregateList* page;
  AggregateValues* pageValues;
};

// With the four pointers null, linking the value expressions starts new lists instead of adding to
// the report's own. Each call must be paired with putAggregatesBack, or the report loses its
// aggregates.
KeptAggregates setAggregatesAside(ReportObject* report) {
  KeptAggregates kept{report->objectAggregates, report->objectAggregateValues, report->pageAggregates,
                      report->pageAggregateValues};
  report->objectAggregates = nullptr;
  report->objectAggregateValues = nullptr;
  report->pageAggregates = nullptr;
  report->pageAggregateValues = nullptr;
  return kept;
}

// The lists the value expressions linked into are dropped: their nodes die
// with the calculation's mark. After a build that replaced the objects the
// lists set aside are gone with the objects, and the page list is the one
// the new objects linked into.
void putAggregatesBack(ReportObject* report, KeptAggregates kept, const CrosstabWork* work) {
  if (report->objectAggregates != nullptr) {
    // The values are freed with the help of their list, so the list itself goes second.
    gfAggFreeValues(report, report->objectAggregates, report->objectAggregateValues);
    shPoolFree(report->heap, report->objectAggregates);
  }
  // `work` is null when a list did not compile; the lists set aside are then put back as they
  // were.
  if (work != nullptr && work->objectsRebuilt != 0) {
    kept = KeptAggregates{work->keptObjectAggregates, work->keptObjectValues, report->pageAggregates,
                          report->pageAggregateValues};
  }
  report->objectAggregates = kept.object;
  report->objectAggregateValues = kept.objectValues;
  report->pageAggregates = kept.page;
  report->pageAggregateValues = kept.pageValues;
}

// Answers null both for no crosstab object and for one that is not crosstab-only;
// gfCrosstabCalcData repeats the search to tell the two apart for its message.
CrosstabDefinition* findDefinition(ReportObject* report) {
  auto* definition = objectAs<CrosstabDefinition>(gfLayoutFindCrosstabObject(report));
  return definition != nullptr && definition->crosstabOnly != 0 ? definition : nullptr;
}

// The text to compile is handed over through the symbols, so gfExprBuildSymbols must have run. An
// empty list counts as a failure like a compile error, which guarantees a count of at least 1 to
// the later divisions by the number of values.
ExprListRoot* compileList(ReportObject* report, const CompiledExpr* uncompiled) {
  char error[EXPR_MESSAGE_SIZE];
  report->symbols->text = uncompiled->text;
  CompiledExpr* list = gfExprCompileText(report->symbols, ROOT_LIST, 0, error);
  auto* items = exprRootAs<ExprListRoot>(list);
  return items != nullptr && items->count > 0 ? items : nullptr;
}

// Only the start of the text is tested, in lower case and without skipping blanks: "sum(x) / 2"
// counts, "2 * sum(x)" and "Sum(x)" do not. Six characters is the shortest possible call, as in
// "sum(x)".
bool isAggregateText(const char* text) {
  static const char* const kFunctions[] = {"sum(", "max(", "min(", "count(", "avg("};
  if (text == nullptr || std::strlen(text) < 6) return false;
  for (const char* function : kFunctions)
    if (std::strncmp(text, function, std::strlen(function)) == 0) return true;
  return false;
}

const void* keyOf(void* item) { return static_cast<CrosstabKey*>(item)->key; }

// The record itself lives under the calculation's mark and goes with it. Zeroing matters because
// the final cleanup tests rowKeys and columnKeys for null, and the counters start from 0.
CrosstabWork* newWork(ReportObject* report, CrosstabDefinition* definition, AllocMark mark) {
  auto* work = static_cast<CrosstabWork*>(shPoolAlloc(report->heap, sizeof(CrosstabWork), mark));
  std::memset(static_cast<void*>(work), 0, sizeof(CrosstabWork));
  work->mode = kValuesFromRows;
  work->definition = definition;
  work->limit = CROSSTAB_COLUMN_LIMIT;
  work->mark = mark;
  work->heap = report->heap;
  return work;
}

// Fills the shown table of a static crosstab, when its columns fit the
// collected structure: false when they do not.
bool fillStatic(ReportObject* report, CrosstabWork* work) {
  // Set before the checks, and also read by gfCrosstabCalcData, which shows the overflow message
  // only when this is 0.
  work->staticMode = 1;
  const TableRecord* table = report->table;
  const int16_t columns = static_cast<int16_t>(table->slotCount - 1);
  const int16_t values = work->values->count;
  // The columns after the row columns must form whole groups. With 2 row and 3 value expressions,
  // 8 columns fit as two groups, while 7 leave a remainder of 2.
  if (columns < work->rowExpressionCount || (columns - work->rowExpressionCount) % values != 0 ||
      table->crosstabData == nullptr)
    return false;
  for (int16_t column = static_cast<int16_t>(work->rowExpressionCount + 1); column <= columns; ++column) {
    // The value index counts from 1, hence the - 1 below. Each column must have the type its value
    // expression yields, since the shown table is filled without being rebuilt.
    const int16_t value = gfCrossValueIndex(work, column);
    if (table->columns[column].type != gfCrossKindOfExpression(work->values->items[value - 1])) return false;
  }
  // The headings have to be read before the rows are populated; a nonzero answer is treated as a
  // crosstab that does not fit.
  if (gfCrossParseCrosstabData(report, work) != 0) return false;
  gfLayoutNotifyProgress(report, CROSSTAB_STR_POPULATING);
  gfCrossPopulateStatic(report, work);
  gfCrossSetValueIndexes(report, work);
  return true;
}

void showMessage(ReportObject* report, unsigned messageId) {
  if ((report->modeFlags & MODE_NO_MESSAGE_BOXES) != 0) return;
  char* text = shFormatResMessage(report->heap, report->allocTag, messageId);
  // A null caption means that the report's own title is used. Only a caption allocated here is
  // freed below, never the title.
  char* caption = report->title != nullptr && report->title[0] != '\0'
                      ? nullptr
                      : shFormatResMessage(report->heap, report->allocTag, GF_MSG_ERROR_CAPTION);
  MessageBox(0, text, caption != nullptr ? caption : report->title, MB_TASKMODAL | MB_ICONEXCLAMATION);
  shPoolFree(report->heap, text);
  if (caption != nullptr) shPoolFree(report->heap, caption);
}

// Collects, saves the source and builds or fills: the failure flag.
int calculate(ReportObject* report, CrosstabWork* work, TableRecord* displayTable, int* result) {
  TableRecord* source = report->table;
  // At least 1, because the caller turns away a source without rows.
  const int32_t rowCount = source->primary.count;
  const uint32_t bytes = static_cast<uint32_t>(sizeof(RowRecord*)) * static_cast<uint32_t>(rowCount);
  // Only the array of row pointers is copied, not the rows, so sorting it leaves the source's own
  // order intact. More than 16000 rows take the huge allocation.
  auto** copy = static_cast<RowRecord**>(rowCount > kHugeRows
                                              ? shPoolAllocHuge(work->heap, bytes, work->mark, sizeof(RowRecord*))
                                              : shPoolAlloc(work->heap, bytes, work->mark));
  std::memcpy(static_cast<void*>(copy), source->primary.rows, bytes);
  RowRecord** original = source->primary.rows;
  // The collection steps read the primary buffer, so the copy takes its place while they run. The
  // original must be back before the source is saved, because the copy disappears with the mark.
  source->primary.rows = copy;
  // The row columns are created before any value column and so take the first records, the order
  // installTable and fillStatic count on.
  for (int16_t level = 0; level < work->rows->count; ++level)
    gfCrossNewColumn(work, "row_column", gfCrossKindOfExpression(work->rows->items[level]), level);
  // Sized for the worst case of one key per row and row expression: 500 rows with 2 expressions
  // ask for 1000.
  work->rowKeys = shHashCreate(gfCtlHashPrime(static_cast<uint32_t>(rowCount) * work->rows->count), keyOf, 1, 0,
                               work->heap, work->mark);
  for (int16_t v = 0; v < work->values->count; ++v)
    if (isAggregateText(work->values->items[v]->text)) ++work->aggregateValueCount;
  gfCrossCollectValues(report, work, rowCount);
  source->primary.rows = original;

  // Losing the source does not stop the calculation. It only sets its bit in the result, and the
  // crosstab is still built or filled.
  if (!gfCrossSaveSource(report, displayTable)) *result |= CROSSTAB_SOURCE_LOST;
  // These symbols describe the source table, so they go before the build creates its own over the
  // new table.
  exprFreeSymbols(report->symbols);
  report->symbols = nullptr;
  // A rebuild request leads to the dynamic build even when the definition is not dynamic.
  if (work->definition->dynamic != 0 || (report->crosstabFlags & CROSSFLAG_REBUILD) != 0)
    return gfCrosstabBuild(report, work);
  return fillStatic(report, work) ? 0 : 1;
}

}  // namespace

int gfCrosstabCalcData(ReportObject* report, TableRecord* displayTable) {
  CrosstabDefinition* definition = findDefinition(report);
  TableRecord* source = report->table;
  const bool hasRows = source != nullptr && source->primary.count > 0;
  // A definition without crosstabonly is not used: the user is told why the
  // crosstab shows its headings and nothing else.
  if (definition == nullptr && hasRows && gfLayoutFindCrosstabObject(report) != nullptr)
    showMessage(report, CROSSTAB_STR_NOT_CROSSTAB_ONLY);
  if (definition == nullptr || !hasRows || definition->columns == nullptr || definition->rows == nullptr ||
      definition->values == nullptr) {
    // Nothing has been compiled, marked or set aside yet, so showing the old table again is all
    // the cleanup this exit needs.
    report->table = displayTable;
    return 0;
  }
  // Remembered so that the definition has its own lists again at the end, whatever these fields
  // hold after the calculation.
  CompiledExpr* uncompiled[3] = {definition->columns, definition->rows, definition->values};
  const KeptAggregates kept = setAggregatesAside(report);
  WaitCursor wait;

  const AllocMark mark = shPoolNewTag(report->heap);
  shPoolTraceMark(report->heap, mark, "gfCrosstabCalcData");
  const uint32_t permanent = report->allocTag;
  // From here on, what is allocated with the report's tag belongs to the mark and is released in
  // one step at the end. Both branches below restore the permanent tag; otherwise lasting data
  // would be released too.
  report->allocTag = mark;
  gfExprBuildSymbols(report);
  ExprListRoot* columns = compileList(report, uncompiled[0]);
  ExprListRoot* values = compileList(report, uncompiled[2]);
  ExprListRoot* rows = compileList(report, uncompiled[1]);
  int result = 0;
  int failed = 0;
  CrosstabWork* work = nullptr;
  // `work` stays null on this path, which the cleanup below checks for. The symbols are released
  // here because calculate, which otherwise does it, is not reached.
  if (columns == nullptr || values == nullptr || rows == nullptr) {
    report->allocTag = permanent;
    exprFreeSymbols(report->symbols);
    report->symbols = nullptr;
    report->table = displayTable;
    failed = 1;
  } else {
    // Linked while the mark's tag is still in force, so that the nodes go with it. Only the value
    // list is linked.
    for (int16_t v = 0; v < values->count; ++v) gfExprLinkAggregates(report, &values->items[v]->head);
    report->allocTag = permanent;
    gfRefreshComputed(report);
    tblComputePageAggregates(report);
    definition->aggregatesBefore = 0;
    definition->aggregatesAfter = report->objectAggregates != nullptr ? report->objectAggregates->count : 0;
    work = newWork(report, definition, mark);
    // A build that replaces the objects can change these kept pointers; putAggregatesBack then
    // takes the object lists from here instead of from its own copy.
    work->keptObjectAggregates = kept.object;
    work->keptObjectValues = kept.objectValues;
    work->keptPageAggregates = kept.page;
    work->keptPageValues = kept.pageValues;
    work->columns = columns;
    work->rows = rows;
    work->values = values;
    work->rowExpressionCount = rows->count;
    failed = calculate(report, work, displayTable, &result);
  }
  // Has to come before the mark is released, because it still reads `work` and the lists linked
  // under the mark.
  putAggregatesBack(report, kept, work);

  if (failed != 0)
    showMessage(report, CROSSTAB_STR_REFRESH);
  else if (work != nullptr && work->overflow != 0 && work->staticMode == 0)
    showMessage(report, CROSSTAB_STR_OVERFLOW);
  // The hash tables are destroyed while `work` can still be read; the release of the mark that
  // follows takes the record away.
  if (work != nullptr) {
    if (work->rowKeys != nullptr) shHashDestroy(work->rowKeys);
    if (work->columnKeys != nullptr) shHashDestroy(work->columnKeys);
  }
  shPoolFreeTag(report->heap, mark);
  // The loaders that start a calculation would clear it after the build;
  // it is cleared here, so that Modify reaches the crosstab's design again.
  report->crosstabFlags &= static_cast<uint16_t>(~CROSSFLAG_BUILDING);
  definition->columns = uncompiled[0];
  definition->rows = uncompiled[1];
  definition->values = uncompiled[2];
  // `failed` is 0 or 1 and so doubles as the CROSSTAB_FAILED bit; a failed fill whose source was
  // also lost gives 2 | 1 = 3.
  return result | failed;
}

extern "C" int GFCROSSTABDEFDYNAMIC(ReportObject*, void*) { return 0; }
