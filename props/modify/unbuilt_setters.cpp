// The setters of column and graph attributes are not built yet: each
// refuses its statement, so that Modify reports the statement's position
// in its one error text and changes nothing for it. The column-number form is
// recognised, so that "#3.width=10" fails at the statement it names rather
// than as an unknown word.
#include "props/modify/statement_handlers.h"

#include "props/modify_context.h"
#include "runtime/lexer.h"

int gfModColumn(ModifyContext*, ObjectRecord*, char*, int16_t) { return 1; }

int gfModGraph(ModifyContext*, ObjectRecord*, char*) { return 1; }

int gfModColumnByNumber(ModifyContext* context, int* result) {
  if (shLexAccept(context->lexer, LEX_COLUMN_NUMBER) == 0) return 0;
  *result = 1;
  return 1;
}
