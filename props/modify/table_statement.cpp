// TABLE: "TABLE ( table definition )" replaces the report's table
// definition. The rows go; the columns are carried over by name (any case):
// a new column takes the object and query criteria of the first old column
// of its name, an object whose column found no new one is taken apart with
// its grid column, and every value of the report is compiled again for the
// new columns, a computed field that no longer compiles going too.
#include <algorithm>
#include <vector>

#include "composite/code_table.h"
#include "data/query/query_criteria.h"
#include "data/query/query_mode.h"
#include "data/recalculation.h"
#include "data/row_release.h"
#include "expr/aggregates/aggregate_values.h"
#include "expr/compile/compiler.h"
#include "expr/compile/symbol_table.h"
#include "expr/dependencies/dependencies.h"
#include "expr/tree/tree_utilities.h"
#include "model/records/group_record.h"
#include "model/records/object_record.h"
#include "model/records/processing_kinds.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "model/statements/statement_parsers.h"
#include "model/syntax/attribute_values.h"
#include "model/util/object_walk.h"
#include "platform/user/controls/controls.h"
#include "platform/user/messages/messages.h"
#include "platform/user/paint/paint.h"
#include "platform/user/windows/window.h"
#include "props/modify/statement_handlers.h"
#include "props/modify/structure_statements.h"
#include "props/modify/table_recompile.h"
#include "props/modify_context.h"
#include "props/values/value_freeing.h"
#include "render/grid/grid_column_table.h"
#include "render/view_calls.h"
#include "runtime/containers/hash_table.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/text/lexer.h"
#include "runtime/text/text_helpers.h"

namespace {

bool gridStyle(const ReportObject* report) {
  return report->processing == PROCESSING_GRID || report->processing == PROCESSING_CROSSTAB;
}

bool sameName(const char* a, const char* b) {
  for (; *a != '\0' && *b != '\0'; ++a, ++b) {
    if (shCharLower(*a) != shCharLower(*b)) return false;
  }
  return *a == *b;
}

// An aggregate list with the aggregate nodes it took out of their trees,
// and its computed values.
void freeAggregates(ReportObject* report, AggregateList** list, AggregateValues** values) {
  if (*list != nullptr) gfAggFreeValues(report, *list, values != nullptr ? *values : nullptr);
  if (values != nullptr) *values = nullptr;
  if (*list == nullptr) return;
  for (int16_t slot = 0; slot < (*list)->count; ++slot) exprFreeTree(report->heap, (*list)->slots[slot]);
  shPoolFree(report->heap, *list);
  *list = nullptr;
}

// Every aggregate list of the report: they hold nodes that read the old
// columns, and the recompile links the aggregates anew.
void freeReportAggregates(ReportObject* report) {
  freeAggregates(report, &report->objectAggregates, &report->objectAggregateValues);
  freeAggregates(report, &report->pageAggregates, &report->pageAggregateValues);
  for (GroupRecord* group = report->groups; group != nullptr; group = group->next) {
    freeAggregates(report, &group->aggregates, nullptr);
  }
}

int removeDependencies(ReportObject* report, ObjectRecord* object, void*) {
  gfExprRemoveDependencies(report, object);
  return 0;
}

int collectObject(ReportObject*, ObjectRecord* object, void* list) {
  static_cast<std::vector<ObjectRecord*>*>(list)->push_back(object);
  return 0;
}

// The new definition between "(" and ")" made the report's table, with the
// symbol table built for it; null with the old table and its symbols back
// when it does not parse, lacks its ")" or has computed columns, which only
// a whole report's compile turns into computed fields.
TableRecord* parseDefinition(ModifyContext* context, TableRecord* old) {
  ReportObject* report = context->report;
  CompileContext* compile = &context->compile;
  compile->lexer = context->lexer;
  compile->errorText[0] = '\0';
  const bool parsed = gfCompileTable(compile) == 0;
  TableRecord* fresh = report->table != old ? report->table : nullptr;
  const bool closed = parsed && shLexAccept(context->lexer, LEX_RPAREN) != 0;
  if (closed && fresh != nullptr && fresh->computedColumnCount == 0) {
    context->symbols = report->symbols;
    return fresh;
  }
  if (fresh != nullptr) gfModFreeTable(context, fresh);
  report->table = old;
  gfSynRebuildExpressionContext(compile);
  context->symbols = report->symbols;
  if (old != nullptr && !parsed) old->currentColumn = -1;
  return nullptr;
}

// The objects that showed `object`'s grid column: its members in the grid
// column table.
void collectGridSiblings(ReportObject* report, ObjectRecord* object, std::vector<ObjectRecord*>* doomed) {
  GridColumnTable* grid = report->gridColumns;
  if (grid == nullptr || !gridStyle(report)) return;
  for (int16_t index = 0; index < grid->totalCount; ++index) {
    if (grid->columns[index].column != object) continue;
    ShList* members = grid->columns[index].members;
    for (void* item = shListFirst(members); item != nullptr; item = shListNext(members)) {
      doomed->push_back(static_cast<ObjectRecord*>(item));
    }
  }
}

// Column and table-blob objects take their column's new number; those whose
// column found none are collected with their grid siblings.
std::vector<ObjectRecord*> remapObjects(ReportObject* report, const std::vector<int16_t>& newNumbers) {
  std::vector<ObjectRecord*> objects;
  forEachObject(report, &objects, collectObject, 0);
  std::vector<ObjectRecord*> doomed;
  for (ObjectRecord* object : objects) {
    int16_t* column = nullptr;
    if (auto* shown = objectAs<ColumnObject>(object)) column = &shown->columnId;
    if (auto* blob = objectAs<TableBlobObject>(object)) column = &blob->columnId;
    if (column == nullptr) continue;
    const int16_t old = *column;
    *column = old > 0 && static_cast<std::size_t>(old) < newNumbers.size() ? newNumbers[old] : 0;
    if (*column != 0) continue;
    doomed.push_back(object);
    collectGridSiblings(report, object, &doomed);
  }
  return doomed;
}

// Takes the collected objects apart, each once.
void destroyObjects(ModifyContext* context, std::vector<ObjectRecord*> doomed) {
  std::vector<ObjectRecord*> seen;
  for (ObjectRecord* object : doomed) {
    if (std::find(seen.begin(), seen.end(), object) != seen.end()) continue;
    seen.push_back(object);
    gfModTakeObjectApart(context, object);
  }
}

// The new table takes over the old one's link to the database and its
// connection values, which the old one then no longer frees.
void moveConnection(TableRecord* from, TableRecord* to) {
  to->transaction = from->transaction;
  from->transaction = nullptr;
  for (std::size_t index = 0; index < std::size(from->connection); ++index) {
    to->connection[index] = from->connection[index];
    from->connection[index] = nullptr;
  }
}

// The new columns by name: each takes the object and query criteria of the
// first old column of its name. Returns each old column's new number (0:
// none).
std::vector<int16_t> mapColumns(ReportObject* report, TableRecord* old, TableRecord* fresh) {
  std::vector<int16_t> newNumbers(static_cast<std::size_t>(old->slotCount), 0);
  for (int16_t column = 1; column < fresh->slotCount; ++column) {
    TableColumn& entry = fresh->columns[column];
    if (entry.name == nullptr) continue;
    for (int16_t before = 1; before < old->slotCount; ++before) {
      TableColumn& previous = old->columns[before];
      if (previous.name == nullptr || !sameName(previous.name, entry.name)) continue;
      entry.object = previous.object;
      previous.object = nullptr;
      if (old->queryCriteria != nullptr && fresh->queryCriteria != nullptr) {
        gfQueryMoveCriteria(report, old->queryCriteria, fresh->queryCriteria, before, column);
      }
      newNumbers[static_cast<std::size_t>(before)] = column;
      break;
    }
  }
  return newNumbers;
}

// The table shown from its top with no rows.
void showFromTop(ModifyContext* context) {
  ReportObject* report = context->report;
  report->designSlack = -1;
  renderViewCalls().visibleRows(report);
  renderViewCalls().updateScrollBars(report);
  if (report->window != 0) SendMessage(report->window, WM_VSCROLL, SB_TOP, 0);
  renderCellCalls().setCurrentCell(report, 0, 0, 0);
  if (report->window != 0) InvalidateRect(report->window, nullptr, TRUE);
  context->relayout = 1;
}

}  // namespace

int gfModTable(ModifyContext* context) {
  ReportObject* report = context->report;
  if (shLexAccept(context->lexer, LEX_LPAREN) == 0) return 1;
  TableRecord* old = report->table;
  TableRecord* fresh = parseDefinition(context, old);
  if (fresh == nullptr) return 1;
  if (old == nullptr) {
    gfModRebuildTabOrder(report);
    showFromTop(context);
    return 0;
  }
  // The rows, the dependencies and query mode are the old table's.
  report->table = old;
  const bool leftQueryMode = (report->stateFlags & STATE_QUERY_MODE) != 0 && gfQueryModeSwap(report, 0) != 0;
  tblFreeAllRows(report, 0);
  forEachObject(report, nullptr, removeDependencies, 0);
  QueryCriteriaBlock* oldCriteria = old->queryCriteria;
  const int16_t oldSlots = old->slotCount;
  if (oldCriteria != nullptr) fresh->queryCriteria = gfQueryNewCriteria(report, fresh);
  const std::vector<int16_t> newNumbers = mapColumns(report, old, fresh);
  std::vector<ObjectRecord*> doomed = remapObjects(report, newNumbers);
  report->table = fresh;
  if (gridStyle(report) && report->gridColumns != nullptr) {
    context->rebuildGridColumns = 1;
    gfGridFreeColumnTable(report);
  }
  destroyObjects(context, doomed);
  moveConnection(old, fresh);
  old->queryCriteria = nullptr;
  gfModFreeTable(context, old);
  // Every value is compiled again against the new columns.
  freeReportAggregates(report);
  destroyObjects(context, gfModRecompileReport(context));
  fresh->currentCellColumnCount = 0;
  gfModRebuildTabOrder(report);
  gfRefreshComputed(report);
  if (fresh->queryCriteria != nullptr) gfQueryCreateRows(report, fresh->queryCriteria);
  if (oldCriteria != nullptr) gfQueryFreeCriteria(report, oldCriteria, oldSlots);
  if (leftQueryMode) gfQueryModeSwap(report, 0);
  showFromTop(context);
  return 0;
}

void gfModFreeTable(ModifyContext* context, TableRecord* table) {
  ReportObject* report = context->report;
  PoolHeap* heap = report->heap;
  TableRecord* shown = report->table;
  report->table = table;
  if (ArgumentReferenceList* references = table->argumentReferences) {
    for (uint16_t index = 0; index < references->count; ++index) shPoolFree(heap, references->items[index].name);
    shPoolFree(heap, references);
  }
  if (ArgumentDeclarationList* arguments = table->arguments) {
    for (uint16_t index = 0; index < arguments->count; ++index) shPoolFree(heap, arguments->items[index].name);
    shPoolFree(heap, arguments);
  }
  if (ArgumentValueList* values = table->argumentValues) {
    for (uint16_t index = 0; index < values->count; ++index) shPoolFree(heap, values->items[index].value);
    shPoolFree(heap, values);
  }
  if (CrosstabData* chunks = table->crosstabData) {
    for (uint16_t index = 0; index < chunks->count; ++index) shPoolFree(heap, chunks->chunks[index]);
    shPoolFree(heap, chunks);
  }
  for (char* text : {table->updateTable, table->selectText, table->language, table->sortSequence,
                     table->oleClientClass, table->oleClientName, table->lastDbErrorText}) {
    shPoolFree(heap, text);
  }
  for (char* text : table->connection) shPoolFree(heap, text);
  shPoolFree(heap, table->keyColumns);
  shPoolFree(heap, table->displayColumns);
  gfModFreeAttrValue(context, table->filter);
  gfModFreeAttrValue(context, table->findExpression);
  if (table->sort != nullptr && gfSynIsUnresolved(table->sort->keys[0].root)) {
    gfModFreeAttrValue(context, table->sort->keys[0].root);
    shPoolFree(heap, table->sort);
  } else {
    exprFreeSortKeys(heap, table->sort);
  }
  freeAggregates(report, &table->aggregates, &table->aggregateValues);
  gfModFreeDependencies(report, table->rowCountDependents);
  for (int16_t column = 1; column < table->slotCount; ++column) {
    TableColumn& entry = table->columns[column];
    for (char* text : {entry.name, entry.dbName, entry.initial, entry.values}) shPoolFree(heap, text);
    if (table->computedColumnCount != 0) {
      shPoolFree(heap, entry.computeText);
    } else {
      gfModFreeAttrValue(context, entry.compute);
    }
    gfModFreeAttrValue(context, entry.validation);
    gfModFreeAttrValue(context, entry.validationMessage);
    gfCodeTableFree(report, entry.codeTable);
    gfModFreeDependencies(report, entry.dependents);
  }
  shPoolFree(heap, table);
  report->table = shown != table ? shown : nullptr;
}
