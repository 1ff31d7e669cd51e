// CREATE: an object written in the report syntax, "CREATE word ( attributes
// )", built by the syntax compiler's parser for the word over the call's
// compile state and then given what a compiled report gives its objects:
// linked aggregates, dependencies, a place in the tab order or the nested
// numbering, and its name in the object-name index. A statement that fails
// (a missing ")", or a column object over a destroyed column) leaves nothing
// created.
#include "expr/dependencies/dependencies.h"
#include "expr/tree/expr_tree.h"
#include "expr/tree/tree_utilities.h"
#include "model/records/band_record.h"
#include "model/records/graph_object.h"
#include "model/records/nested_link.h"
#include "model/records/object_record.h"
#include "model/records/processing_kinds.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "model/statements/object_statements.h"
#include "model/syntax/band_linking.h"
#include "model/syntax/keyword_ids.h"
#include "model/syntax/keyword_tables.h"
#include "props/modify/report_setter_support.h"
#include "props/modify/statement_handlers.h"
#include "props/modify/structure_statements.h"
#include "props/modify_context.h"
#include "runtime/containers/hash_table.h"
#include "runtime/containers/list.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/text/lexer.h"

namespace {

using ObjectParser = int (*)(CompileContext*, ObjectRecord**);

// The parser of a statement word CREATE takes on `report`, or null for the
// words it refuses: the report-level statements, TABLECOLUMN and OLE, and
// on a crosstab report also COLUMN, REPORT and TABLEBLOB.
ObjectParser parserFor(int16_t word, const ReportObject* report) {
  const bool crosstab = report->processing == PROCESSING_CROSSTAB;
  switch (word) {
    case KW_STMT_BITMAP: return gfSynParseBitmap;
    case KW_STMT_BUTTON: return gfSynParseButton;
    case KW_STMT_COLUMN: return crosstab ? nullptr : gfSynParseColumn;
    case KW_STMT_COMPUTE: return gfSynParseCompute;
    case KW_STMT_ELLIPSE: return gfSynParseEllipse;
    case KW_STMT_GRAPH: return gfSynParseGraph;
    case KW_STMT_GROUPBOX: return gfSynParseGroupBox;
    case KW_STMT_LINE: return gfSynParseLine;
    case KW_STMT_RECTANGLE: return gfSynParseRectangle;
    case KW_STMT_REPORT: return crosstab ? nullptr : gfSynParseReport;
    case KW_STMT_ROUNDRECTANGLE: return gfSynParseRoundRectangle;
    case KW_STMT_TABLEBLOB: return crosstab ? nullptr : gfSynParseTableBlob;
    case KW_STMT_TEXT: return gfSynParseText;
    default: return nullptr;
  }
}

bool holdsAggregate(const CompiledExpr* value) {
  return value != nullptr && value->tree != nullptr && gfExprHasAggregate(value->tree) != 0;
}

// A nested report joins its band's numbering; the report gets its nesting
// record and is shown in print preview, the only view that lays out nested
// reports.
void addNestedReport(ModifyContext* context, ObjectRecord* object) {
  ReportObject* report = context->report;
  int16_t number = 0;
  for (ObjectRecord* entry = object->band->firstObject; entry != nullptr; entry = entry->next) {
    if (auto* nested = objectAs<NestedReportObject>(entry)) nested->number = ++number;
  }
  if (report->nestedLink == nullptr) {
    auto* link = static_cast<NestedLink*>(shPoolAlloc(report->heap, sizeof(NestedLink), report->allocTag));
    *link = NestedLink{};
    report->nestedLink = link;
  }
  if ((report->stateFlags & STATE_PRINT_PREVIEW) != 0) return;
  report->scrollX = 0;
  modResetPositions(report);
  report->stateFlags |= STATE_PRINT_PREVIEW;
  modResetDeviceCaches(report);
  context->relayout = 1;
}

// What each kind needs beyond what its parser built.
void settleNewObject(ModifyContext* context, ObjectRecord* object) {
  switch (object->kind) {
    case KIND_COLUMN:
      gfModRebuildTabOrder(context->report);
      if (context->editRebuildList == nullptr) context->editRebuildList = shListCreate(context->heap, context->mark);
      shListAppend(context->editRebuildList, object);
      break;
    case KIND_COMPUTE:
      if (holdsAggregate(objectAs<ComputeObject>(object)->expression)) context->refreshComputed = 1;
      break;
    case KIND_GRAPH:
      if (holdsAggregate(objectAs<GraphObject>(object)->values)) context->refreshComputed = 1;
      break;
    case KIND_REPORT: addNestedReport(context, object); break;
    default: break;
  }
}

// A column or table-blob object needs a column that is still there.
bool showsDestroyedColumn(const ReportObject* report, const ObjectRecord* object) {
  int16_t column = 0;
  if (const auto* shown = objectAs<ColumnObject>(object)) column = shown->columnId;
  if (const auto* blob = objectAs<TableBlobObject>(object)) column = blob->columnId;
  return column > 0 && (report->table->columns[column].flags & TCFLAG_DESTROYED) != 0;
}

}  // namespace

int gfModCreate(ModifyContext* context) {
  ReportObject* report = context->report;
  TokenStream* lexer = context->lexer;
  Token* word = shLexNextToken(lexer, LEX_WORD);
  if (word == nullptr) return 1;
  const int16_t id = findKeyword(word->text(), StatementKeywords.entries, StatementKeywords.count);
  shLexRelease(lexer, word);
  const ObjectParser parse = parserFor(id, report);
  if (parse == nullptr || shLexAccept(lexer, LEX_LPAREN) == 0) return 1;
  const BandRecord* background = report->background;
  const BandRecord* foreground = report->foreground;
  const bool summaryHadObjects = gfModSummaryHasObjects(report);
  CompileContext* compile = &context->compile;
  compile->lexer = lexer;
  compile->errorText[0] = '\0';
  ObjectRecord* object = nullptr;
  if (parse(compile, &object) != 0 || object == nullptr) return 1;
  if (shLexAccept(lexer, LEX_RPAREN) == 0 || showsDestroyedColumn(report, object)) {
    gfModTakeObjectApart(context, object);
    return 1;
  }
  gfSynLinkBandObjects(compile, object);
  settleNewObject(context, object);
  if (object->name != nullptr && report->objectNames != nullptr) shHashInsert(report->objectNames, object);
  if (object->kind != KIND_REPORT) gfExprInvalidateObject(report, object, -1, 1);
  if (report->gridColumns != nullptr) context->rebuildGridColumns = 1;
  if (report->background != background || report->foreground != foreground) gfModLayOutForClientSize(report);
  gfModSummaryChanged(context, summaryHadObjects);
  return 0;
}
