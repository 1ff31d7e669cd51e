// The statement loop: each statement's name is read and looked up, the
// statement is handed to the setter or handler of what it names, and what
// the statement leaves for the crosstab is noted. The "*." statement runs
// its one statement once per named object over the same text; a change on
// a crosstab's source report that its setter cannot carry over to the
// crosstab marks the crosstab for regeneration.
#include "props/modify/modify_statements.h"

#include <cstring>
#include <string>
#include <vector>

#include "composite/crosstab/crosstab_objects.h"
#include "data/graph_layer.h"
#include "expr/compile/symbol_table.h"
#include "model/records/object_record.h"
#include "model/records/processing_kinds.h"
#include "model/records/report_object.h"
#include "model/syntax/keyword_ids.h"
#include "model/syntax/keyword_tables.h"
#include "model/util/model_strings.h"
#include "model/util/object_walk.h"
#include "props/item_names.h"
#include "props/modify/report_setters.h"
#include "props/modify/statement_handlers.h"
#include "props/modify_context.h"
#include "runtime/containers/hash_table.h"
#include "runtime/text/lexer.h"
#include "runtime/text/res_message.h"

namespace {

// An object statement after its name: "=" and the setter of the object's
// kind. A label report lays its labels out again after any of them.
int objectStatement(ModifyContext* context, ObjectRecord* object, char* attribute) {
  if (gfModExpectEquals(context) == 0) return 1;
  if (context->report->processing == PROCESSING_LABEL) context->rebuildLabels = 1;
  const ModifyStatementHandlers& handlers = gfModStatementHandlers();
  switch (object->kind) {
    case KIND_COLUMN:
      return handlers.column(context, object, attribute, objectAs<ColumnObject>(object)->columnId);
    case KIND_GRAPH: {
      // The graph built from the old attributes is dropped; the next paint
      // builds it with the new ones.
      const int result = handlers.graph(context, object, attribute);
      gfFreeObjectGraphs(context->report, object);
      return result;
    }
    case KIND_CROSSTAB: return 1;
    default:
      return object->kind >= 0 && object->kind < OBJECT_KIND_COUNT ? handlers.objectAttribute(context, object, attribute)
                                                                   : 1;
  }
}

// What a statement on a crosstab's source report leaves for the crosstab:
// a change its setter did not carry over makes the crosstab be generated
// again from its source rows; a carried change of a designed object goes on
// to every copy the last build made of it.
void noteCrosstabChange(ModifyContext* context) {
  if (context->crosstabReport != nullptr && context->crosstabCarryOver == 0) context->rebuildCrosstab = 1;
  if (context->crosstabReport != nullptr && context->crosstabCarryOver != 0 && context->changedObject != nullptr)
    gfCrossRefreshCopies(context->crosstabReport, context->changedObject);
  context->crosstabCarryOver = 0;
  context->changedObject = nullptr;
}

// A column named by its own name: "=" and the column setter, without an
// object. -1 when no column has the name.
int columnStatement(ModifyContext* context, const char* name, char* attribute) {
  const ExprSymbolTable* symbols = context->symbols;
  const auto* entry = symbols != nullptr && symbols->columnNames != nullptr
                          ? static_cast<const ExprSymbolEntry*>(shHashFind(symbols->columnNames, name))
                          : nullptr;
  if (entry == nullptr) return -1;
  if (gfModExpectEquals(context) == 0) return 1;
  return gfModStatementHandlers().column(context, nullptr, attribute, static_cast<int16_t>(entry->column));
}

// The statement words.
int keywordStatement(ModifyContext* context, const char* name) {
  const ModifyStatementHandlers& handlers = gfModStatementHandlers();
  switch (findKeyword(name, ModifyStatementKeywords.entries, ModifyStatementKeywords.count)) {
    case KW_MODIFY_CREATE: return handlers.create(context);
    case KW_MODIFY_TABLE: return handlers.table(context);
    case KW_MODIFY_DESTROY: return handlers.destroy(context);
    default: return 1;
  }
}

// How the loop goes on after a statement.
enum class Tail {
  kObject,   // an object statement: what it leaves for the crosstab is noted
  kOther,    // any other statement: noted, and a stop request is honoured
  kNone,     // the column-number and "*." forms: straight on
};

int oneStatement(ModifyContext* context, Tail* tail) {
  TokenStream* lexer = context->lexer;
  Token* word = shLexNextToken(lexer, LEX_WORD);
  if (word == nullptr) {
    *tail = Tail::kNone;
    int result = 1;
    if (gfModStatementHandlers().columnByNumber(context, &result) != 0) return result;
    if (gfModApplyToAllObjects(context, &result) != 0) return result;
    return 1;
  }
  std::string text = word->text();
  shLexRelease(lexer, word);
  *tail = Tail::kOther;
  if (!gfPropJoinBracketIndex(lexer, &text)) return 1;
  char name[kItemNameMax + 1];
  gfPropLowerCasedName(name, text.c_str());
  char* dot = std::strchr(name, '.');
  if (dot == nullptr) return keywordStatement(context, name);
  *dot = '\0';
  char* attribute = dot + 1;
  if (std::strcmp(name, "gridform") == 0) return gfModReportProperty(context, attribute);
  if (ObjectRecord* object = gfPropNamedObject(context->report, name)) {
    *tail = Tail::kObject;
    context->changedObject = object;
    return objectStatement(context, object, attribute);
  }
  const int result = columnStatement(context, name, attribute);
  return result < 0 ? 1 : result;
}

int collectNamed(ReportObject*, ObjectRecord* object, void* list) {
  if (object->name != nullptr) static_cast<std::vector<ObjectRecord*>*>(list)->push_back(object);
  return 0;
}

// One "*." statement for `object`, read from the context's lexer after the
// ".": the attribute, then the object statement as if the object's name had
// stood before it.
int applyToObject(ModifyContext* context, ObjectRecord* object) {
  Token* word = shLexNextToken(context->lexer, LEX_WORD);
  if (word == nullptr) return 1;
  const std::string text = std::string(object->name) + '.' + word->text();
  shLexRelease(context->lexer, word);
  char name[kItemNameMax + 1];
  gfPropLowerCasedName(name, text.c_str());
  char* dot = std::strchr(name, '.');
  context->changedObject = object;
  const int result = objectStatement(context, object, dot + 1);
  if (result == 0) noteCrosstabChange(context);
  return result;
}

// Steps over a "*." statement that no object takes: the attribute, "=" and
// one value, which may carry a sign.
int skipStatement(ModifyContext* context) {
  TokenStream* lexer = context->lexer;
  shLexAccept(lexer, LEX_DOT);
  if (shLexAccept(lexer, LEX_WORD) == 0 || gfModExpectEquals(context) == 0) return 1;
  shLexAccept(lexer, LEX_OPERATOR);
  if (shLexAccept(lexer, LEX_END) != 0) return 1;
  shLexAccept(lexer, LEX_ANY);
  return 0;
}

// Runs the statement at `text` (what follows the ".") for `object` over a
// lexer of its own; a failure is reported at its place in the whole text,
// whose "." stands at (line, column).
int applyToObjectAt(ModifyContext* context, ObjectRecord* object, const char* text, uint32_t line, uint32_t column) {
  TokenStream* outer = context->lexer;
  TokenStream* own = shLexCreate(context->heap, context->mark, text);
  context->lexer = context->compile.lexer = own;
  const int result = applyToObject(context, object);
  if (result > 0) {
    const uint32_t ownLine = shLexLine(own);
    gfModSyntaxErrorAt(context, line + ownLine - 1, ownLine == 1 ? column + shLexColumn(own) : shLexColumn(own));
  }
  shLexDestroy(own);
  context->lexer = context->compile.lexer = outer;
  return result;
}

}  // namespace

int gfModExpectEquals(ModifyContext* context) { return gfModAcceptPunct(context, "="); }

int gfModAcceptPunct(ModifyContext* context, const char* text) {
  Token* token = shLexNextToken(context->lexer, LEX_OPERATOR);
  if (token == nullptr) return 0;
  if (std::strcmp(token->text(), text) != 0) {
    shLexPushBack(context->lexer, token, LEX_OPERATOR);
    return 0;
  }
  shLexRelease(context->lexer, token);
  return 1;
}

void gfModSyntaxErrorAt(ModifyContext* context, uint32_t line, uint32_t column) {
  if (context->errorText != nullptr) return;
  ReportObject* report = context->windowReport;
  context->errorText = shFormatResMessage(report->heap, report->allocTag, GF_MSG_SYNTAX_ERROR, static_cast<int>(line),
                                          static_cast<int>(column));
}

void gfModSyntaxError(ModifyContext* context, int) {
  gfModSyntaxErrorAt(context, shLexLine(context->lexer), shLexColumn(context->lexer));
}

int gfModApplyToAllObjects(ModifyContext* context, int* result) {
  TokenStream* lexer = context->lexer;
  Token* star = shLexNextToken(lexer, LEX_OPERATOR);
  if (star == nullptr) return 0;
  const bool applies = std::strcmp(star->text(), "*") == 0 && lexer->sourceLevel == 0 && lexer->pendingIndex < 0 &&
                       lexer->current == '.' && lexer->nextChar != '\0';
  if (!applies) {
    shLexPushBack(lexer, star, LEX_OPERATOR);
    return 0;
  }
  shLexRelease(lexer, star);
  // The "." is the current character; the statement begins after it.
  const char* statement = lexer->levels[0].next;
  const uint32_t line = shLexLine(lexer);
  const uint32_t column = shLexColumn(lexer);
  std::vector<ObjectRecord*> objects;
  forEachObject(context->report, &objects, collectNamed, 0);
  if (objects.empty()) {
    *result = skipStatement(context);
    return 1;
  }
  // Every object but the last reads the statement over a lexer of its own;
  // the last reads it from the text itself, which then goes on after it.
  for (std::size_t index = 0; index + 1 < objects.size(); ++index) {
    *result = applyToObjectAt(context, objects[index], statement, line, column);
    if (*result != 0) return 1;
  }
  shLexAccept(lexer, LEX_DOT);
  *result = applyToObject(context, objects.back());
  return 1;
}

int gfModifyStatements(ModifyContext* context) {
  int result = 0;
  while (result == 0 && shLexAccept(context->lexer, LEX_END) == 0) {
    Tail tail = Tail::kOther;
    result = oneStatement(context, &tail);
    if (result != 0 || tail == Tail::kNone) continue;
    noteCrosstabChange(context);
    if (tail == Tail::kOther && context->stopStatements != 0) break;
  }
  if (result <= 0) return 0;
  gfModSyntaxError(context, result);
  return result;
}
