// The filter check: the symbol table's text must compile to a boolean
// without aggregates. Everything the check builds lives under a tag of its
// own and goes with it.
#include <cstring>

#include "expr/compile/compiler.h"
#include "expr/compile/symbol_table.h"
#include "expr/dialogs/dialog_strings.h"
#include "expr/dialogs/expr_dialog.h"
#include "expr/tree/node_types.h"
#include "expr/tree/tree_utilities.h"
#include "platform/kernel/module_table.h"
#include "runtime/library_instance.h"
#include "runtime/memory/pool_heap.h"

namespace {

void setMessage(ExprSymbolTable* symbols, UINT id) {
  LoadString(shGetLibraryInstance(), id, symbols->message, EXPR_MESSAGE_SIZE);
}

}  // namespace

int gfInfoVerifyFilter(ExprSymbolTable* symbols) {
  const uint32_t previousTag = symbols->tag;
  symbols->tag = shPoolNewTag(symbols->heap);
  shPoolTraceMark(symbols->heap, symbols->tag, "gfInfoVerifyFilter");
  // Any kind is compiled, so that a text of another kind is told apart from
  // one that does not compile.
  CompiledExpr* root = gfExprCompileText(symbols, ROOT_ANY, 0, symbols->message);
  int valid = 0;
  if (!root) {
    if (symbols->message[0] == '\0') setMessage(symbols, GF_STR_EXPR_NOT_VALID);
  } else if (root->head.type != ROOT_BOOLEAN) {
    setMessage(symbols, GF_STR_EXPR_NOT_BOOLEAN);
  } else if (gfExprHasAggregate(&root->head)) {
    setMessage(symbols, GF_STR_EXPR_HAS_AGGREGATE);
  } else {
    valid = 1;
  }
  symbols->message[EXPR_MESSAGE_SIZE - 1] = '\0';
  shPoolFreeTag(symbols->heap, symbols->tag);
  symbols->tag = previousTag;
  return valid;
}
