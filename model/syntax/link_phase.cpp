// The steps of the link phase, in their fixed order. The retry of values
// overwrites each placeholder in place, so every object that holds the
// placeholder sees the compiled value without being visited.
#include "model/syntax/link_phase.h"

#include <cstring>

#include "data/sort/sort_text.h"
#include "expr/aggregates/aggregate_linking.h"
#include "expr/compile/compiler.h"
#include "expr/compile/symbol_table.h"
#include "expr/tree/expr_tree.h"
#include "model/records/band_record.h"
#include "model/records/group_record.h"
#include "model/records/object_record.h"
#include "model/records/processing_kinds.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "model/statements/object_statements.h"
#include "model/statements/table_statement.h"
#include "model/syntax/attribute_values.h"
#include "model/syntax/band_linking.h"
#include "model/syntax/compile_context.h"
#include "model/syntax/computed_columns.h"
#include "model/syntax/syntax_errors.h"
#include "model/util/object_walk.h"
#include "model/util/screen_metrics.h"
#include "model/util/source_names.h"
#include "render/grid/grid_column_table.h"
#include "render/suppress/suppress_repeats.h"
#include "runtime/containers/list.h"
#include "runtime/text/lexer.h"
#include "runtime/text/text_helpers.h"

namespace {

constexpr std::size_t EXPR_ERROR_SIZE = 256;

int takeFirst(ReportObject*, ObjectRecord*, void*) { return 1; }

// The report's crosstab definition (kept in the foreground band), or null.
const CrosstabDefinition* crosstabDefinition(ReportObject* report) {
  return objectAs<CrosstabDefinition>(forEachObject(report, nullptr, takeFirst, KIND_CROSSTAB));
}

// Renames the columns after the crosstab source names. The expression
// context held the old names (and pointers to their freed texts), so it is
// built again: values retried later resolve the names the report declares.
void applyCrosstabNames(CompileContext* ctx) {
  ReportObject* report = ctx->report;
  const CrosstabDefinition* definition = crosstabDefinition(report);
  if (report->processing == PROCESSING_CROSSTAB && definition != nullptr && definition->crosstabOnly == 0 &&
      report->table != nullptr) {
    gfModelApplySourceNames(report);
    gfSynRebuildExpressionContext(ctx);
  }
}

void numberGroups(ReportObject* report) {
  report->groupHeaderTotal = 0;
  int16_t position = 0;
  for (GroupRecord* group = report->groups; group != nullptr; group = group->next) {
    report->groupHeaderTotal += group->header->height;
    group->position = position++;
  }
}

// Copies a compiled value over its placeholder, which keeps its address. The
// placeholder is a constant of the largest root size, so any root fits.
bool overwritePlaceholder(CompileContext* ctx, CompiledExpr* placeholder, CompiledExpr* value) {
  PoolHeap* heap = ctx->report->heap;
  const uint32_t size = shPoolPieceSize(heap, value);
  if (size > shPoolPieceSize(heap, placeholder)) return false;
  if (placeholder->text != nullptr) shPoolFree(heap, placeholder->text);
  std::memcpy(static_cast<void*>(placeholder), value, size);
  shPoolFree(heap, value);
  return true;
}

// One pass over the retry list: every value that compiles now leaves it.
void retryPass(CompileContext* ctx) {
  ExprSymbolTable* symbols = gfSynExpressionContext(ctx);
  ShList* retries = ctx->retries;
  for (void* item = shListFirst(retries); item != nullptr;) {
    auto* entry = static_cast<RetryEntry*>(item);
    char error[EXPR_ERROR_SIZE] = "";
    symbols->text = entry->placeholder->text;
    CompiledExpr* value = gfExprCompileText(symbols, entry->rootType, entry->defaultForm, error);
    // A value of any type that turns out a number defaults to the number
    // null, as it would have when compiled where it was read.
    if (auto* number = entry->rootType == ROOT_ANY ? exprRootAs<NumberRoot>(value) : nullptr) {
      number->defaultValue = EXPR_NULL_NUMBER;
    }
    if (value != nullptr && overwritePlaceholder(ctx, entry->placeholder, value)) {
      if (entry->defaultForm != 0 && entry->placeholder->tree != nullptr) {
        ctx->report->stateFlags |= STATE_HAS_EXPRESSIONS;
      }
      shListRemoveCurrent(retries);
      item = shListCurrentItem(retries);
    } else {
      item = shListNext(retries);
    }
  }
}

// Values that never compile stay constant placeholders with their defaults,
// so a stored report with one misspelt name still opens.
void retryValues(CompileContext* ctx) {
  for (uint32_t before = shListCount(ctx->retries); before > 0; before = shListCount(ctx->retries)) {
    retryPass(ctx);
    if (shListCount(ctx->retries) == before) break;
  }
}

void typeLateFormats(CompileContext* ctx) {
  for (void* item = shListFirst(ctx->lateFormats); item != nullptr; item = shListNext(ctx->lateFormats)) {
    auto* compute = static_cast<ComputeObject*>(item);
    if (auto* format = exprRootAs<FormatRoot>(compute->format)) {
      const uint8_t kind = gfSynValueKindOf(compute->expression);
      format->columnType = kind != 0 ? kind : DATATYPE_CHAR;
    }
  }
}

bool isSortPlaceholder(const SortKeyList* sort) {
  return sort != nullptr && sort->count == 1 && gfSynIsUnresolved(sort->keys[0].root) &&
         sort->keys[0].root->text != nullptr;
}

// Parses a sort kept as text now that every name is known. A text that
// still does not parse is a syntax error where it was read.
void parseSortPlaceholder(CompileContext* ctx, SortKeyList** sort) {
  if (!isSortPlaceholder(*sort)) return;
  CompiledExpr* key = (*sort)->keys[0].root;
  if (gfParseSortSpec(ctx->report, gfSynExpressionContext(ctx), key->text, sort, 1) > 0) return;
  gfSynSyntaxErrorAt(ctx, gfSynSortPosition(*sort));
}

// A group sorts by keys that may read its own aggregates (sum(x for group 1)
// d); those go into the group lists like every other aggregate.
void linkSortKeyAggregates(ReportObject* report, SortKeyList* sort) {
  for (int16_t k = 0; sort != nullptr && k < sort->count; ++k) {
    if (sort->keys[k].root != nullptr) gfExprLinkAggregates(report, &sort->keys[k].root->head);
  }
}

void moveOleClientTexts(CompileContext* ctx) {
  ReportObject* report = ctx->report;
  Token* texts[] = {ctx->oleClientClass, ctx->oleClientName};
  char** fields[] = {report->table != nullptr ? &report->table->oleClientClass : nullptr,
                     report->table != nullptr ? &report->table->oleClientName : nullptr};
  for (int index = 0; index < 2; ++index) {
    if (texts[index] == nullptr) continue;
    if (fields[index] != nullptr) *fields[index] = shStrDup(report->heap, texts[index]->text(), report->allocTag);
    shLexRelease(ctx->lexer, texts[index]);
  }
  ctx->oleClientClass = ctx->oleClientName = nullptr;
}

}  // namespace

int gfLinkCompiledReport(CompileContext* ctx) {
  ReportObject* report = ctx->report;
  applyCrosstabNames(ctx);
  numberGroups(report);
  gfSynCompileBandValues(ctx);
  gfSynRemoveComputedColumns(ctx);
  retryValues(ctx);
  typeLateFormats(ctx);
  gfSynLinkBands(ctx);
  for (GroupRecord* group = report->groups; group != nullptr; group = group->next) {
    parseSortPlaceholder(ctx, &group->sort);
    linkSortKeyAggregates(report, group->sort);
  }
  if (report->table != nullptr) parseSortPlaceholder(ctx, &report->table->sort);
  moveOleClientTexts(ctx);
  gfSuppressLinkList(report);
  if (report->processing == PROCESSING_GRID || report->processing == PROCESSING_CROSSTAB) {
    gfModelMeasureScreen(report);
    gfGridBuildColumnTable(report);
  }
  return ctx->errorText[0] != '\0' ? 1 : 0;
}
