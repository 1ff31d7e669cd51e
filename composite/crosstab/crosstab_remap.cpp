// The redefinition steps of Modify: the lists compiled in the template
// over the source table, and the apply step that refuses.
#include "composite/crosstab/crosstab_remap.h"

#include "expr/compile/compiler.h"
#include "expr/compile/symbol_table.h"
#include "expr/tree/expr_tree.h"
#include "expr/tree/tree_utilities.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "render/band_lookup.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/text/text_helpers.h"

namespace {

// Compiles the three lists of a crosstab redefinition against a source table and hands them back
// as one pairing, or nothing at all. The definition step lends the design the source table and
// fresh symbols, runs the list compiler three times, and restores the design before it judges the
// results. The apply step answers 0 and leaves the pairing untouched, so it still has to be freed
// afterwards.
ExprListRoot* compileList(ReportObject* design, const char* text) {
  if (text == nullptr || text[0] == '\0') return nullptr;
  char error[EXPR_MESSAGE_SIZE];
  char* copy = shStrDup(design->heap, text, design->allocTag);
  // The compiler gets its text through the symbol table, so this pointer is cleared again before
  // the copy is freed.
  design->symbols->text = copy;
  CompiledExpr* list = gfExprCompileText(design->symbols, ROOT_LIST, 0, error);
  design->symbols->text = nullptr;
  shPoolFree(design->heap, copy);
  auto* items = exprRootAs<ExprListRoot>(list);
  if (items != nullptr && items->count > 0) return items;
  gfFreeExpr(design, list);
  return nullptr;
}

void freeList(ReportObject* design, ExprListRoot* list) {
  if (list != nullptr) gfFreeExpr(design, &list->root);
}

}  // namespace

CrosstabRemap* gfCrossRemapDefinition(ReportObject* design, const char* columnsText, const char* rowsText,
                                      const char* valuesText, TableRecord* sourceTable, ReportObject*) {
  if (design == nullptr || gfLayoutFindCrosstabObject(design) == nullptr || sourceTable == nullptr) return nullptr;
  TableRecord* table = design->table;
  ExprSymbolTable* symbols = design->symbols;
  design->table = sourceTable;
  // From here until the restore, only the local `symbols` holds the design's own symbol table.
  design->symbols = nullptr;
  gfExprBuildSymbols(design);
  ExprListRoot* columns = compileList(design, columnsText);
  ExprListRoot* rows = compileList(design, rowsText);
  ExprListRoot* values = compileList(design, valuesText);
  // The temporary symbols go before the old pointer returns; the other order would free the
  // design's own.
  exprFreeSymbols(design->symbols);
  design->symbols = symbols;
  design->table = table;
  // One missing list discards the other two, so a pairing never holds a null list.
  if (columns == nullptr || rows == nullptr || values == nullptr) {
    freeList(design, columns);
    freeList(design, rows);
    freeList(design, values);
    return nullptr;
  }
  auto* pairing = static_cast<CrosstabRemap*>(shPoolAlloc(design->heap, sizeof(CrosstabRemap), design->allocTag));
  *pairing = CrosstabRemap{columns, rows, values};
  return pairing;
}

int gfCrossApplyRemap(ReportObject*, CrosstabRemap*) { return 0; }

void gfCrossFreeRemap(ReportObject* design, CrosstabRemap* pairing) {
  if (pairing == nullptr) return;
  // The lists go first, as their pointers are read from the pairing.
  freeList(design, pairing->columns);
  freeList(design, pairing->rows);
  freeList(design, pairing->values);
  shPoolFree(design->heap, pairing);
}
