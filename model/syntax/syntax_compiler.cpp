// gfCompile and the statement loop. The report lives in a heap of its own
// from the start, and everything the compile needs only while it runs
// (lexer, tokens, tables of shared values, lists, drafts) is allocated under
// one mark of that heap, freed in one call at the end. A failed compile
// destroys the whole heap.
#include "model/syntax/syntax_compiler.h"

#include <cstring>

#include "expr/compile/symbol_table.h"
#include "expr/tree/expr_tree.h"
#include "files/owner_context.h"
#include "model/records/band_record.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/statements/object_statements.h"
#include "model/statements/statement_parsers.h"
#include "model/syntax/attribute_values.h"
#include "model/syntax/compile_context.h"
#include "model/syntax/keyword_tables.h"
#include "model/syntax/link_phase.h"
#include "model/syntax/syntax_errors.h"
#include "model/syntax/syntax_values.h"
#include "model/util/model_strings.h"
#include "model/util/screen_metrics.h"
#include "platform/user/dialogs/message_box.h"
#include "runtime/containers/hash_table.h"
#include "runtime/containers/list.h"
#include "runtime/text/lexer.h"

namespace {

constexpr uint32_t REPORT_DEFAULT_COLOR = 0x40000000;
constexpr int16_t FIRST_COMPUTE_NUMBER = 1000;
constexpr uint32_t OBJECT_NAME_BUCKETS = 503;
constexpr uint32_t SHARED_VALUE_BUCKETS = 500;
constexpr int32_t LOWEST_RELEASE = 2;
constexpr int32_t HIGHEST_RELEASE = 6;

const void* objectName(void* item) { return static_cast<ObjectRecord*>(item)->name; }
const void* valueText(void* item) { return static_cast<CompiledExpr*>(item)->text; }

// The report record with its defaults and its four standing bands; null
// when memory failed.
ReportObject* newReport(CompileContext* ctx, OwnerContext* ownerContext) {
  auto* report = static_cast<ReportObject*>(shPoolAlloc(ctx->heap, sizeof(ReportObject), 0));
  if (report == nullptr) return nullptr;
  std::memset(static_cast<void*>(report), 0, sizeof(ReportObject));
  std::memcpy(report->tag, REPORT_TAG, sizeof report->tag);
  report->heap = ctx->heap;
  report->allocTag = 0;
  report->color = REPORT_DEFAULT_COLOR;
  report->currentEditSlot = -1;
  report->ownerContext = ownerContext;
  if (ownerContext != nullptr && ownerContext->noMessageBoxes != 0) report->modeFlags |= MODE_NO_MESSAGE_BOXES;
  report->rowsPerDetail = 1;
  report->lastComputeNumber = FIRST_COMPUTE_NUMBER;
  report->objectNames = shHashCreate(OBJECT_NAME_BUCKETS, objectName, 1, 0, ctx->heap, ctx->mark);
  ctx->report = report;
  gfSynDefaultGridform(ctx);
  gfModelMeasureScreen(report);
  report->detail = gfSynCreateDetailBand(report);
  report->footer = gfSynCreateFooterBand(report);
  report->header = gfSynCreateHeaderBand(report);
  report->summary = gfSynCreateSummaryBand(report);
  return report;
}

// "release" N ";": N, or 0 when the text does not begin so.
int16_t readRelease(CompileContext* ctx) {
  TokenStream* ts = ctx->lexer;
  Token* word = shLexNextToken(ts, LEX_WORD);
  if (word == nullptr) return 0;
  if (keywordCompare(word->text(), "release") != 0) {
    shLexPushBack(ts, word, LEX_WORD);
    return 0;
  }
  shLexRelease(ts, word);
  int16_t release = 0;
  if (!gfSynIntegerField(ctx, &release) || gfSynExpectOperator(ctx, ";") == 0) return 0;
  return release;
}

// Hands an error text to the caller: into the buffer when there is one,
// else into a warning box unless the report may show none.
void reportError(CompileContext* ctx, const char* text, char* errorBuffer) {
  if (errorBuffer != nullptr) {
    std::strncpy(errorBuffer, text, 255);
    errorBuffer[255] = '\0';
    return;
  }
  if (ctx->report != nullptr && (ctx->report->modeFlags & MODE_NO_MESSAGE_BOXES) != 0) return;
  char caption[256];
  gfSynMessageText(ctx, GF_MSG_SYNTAX_ERROR_CAPTION, caption, sizeof caption);
  MessageBox(0, text, caption, MB_TASKMODAL | MB_ICONEXCLAMATION | MB_OK);
}

// The parser of a statement by its keyword id; `level` is HEADER's.
int parseStatement(CompileContext* ctx, int16_t id, int32_t level) {
  switch (id) {
    case KW_STMT_DATA: return gfSynParseData(ctx);
    case KW_STMT_GRIDFORM: return gfSynParseGridform(ctx);
    case KW_STMT_DETAIL: return gfSynParseDetail(ctx);
    case KW_STMT_FOOTER: return gfSynParseFooter(ctx);
    case KW_STMT_GROUP: return gfSynParseGroup(ctx);
    case KW_STMT_HEADER: return gfSynParseHeader(ctx, level);
    case KW_STMT_HTMLTABLE: return gfSynParseHtmlTable(ctx);
    case KW_STMT_SPARSE: return gfSynParseSparse(ctx);
    case KW_STMT_SUMMARY: return gfSynParseSummary(ctx);
    case KW_STMT_TABLE: return gfCompileTable(ctx);
    case KW_STMT_COMBINE: return 0;
    case KW_STMT_BITMAP: return gfSynParseBitmap(ctx, nullptr);
    case KW_STMT_BUTTON: return gfSynParseButton(ctx, nullptr);
    case KW_STMT_COLUMN: return gfSynParseColumn(ctx, nullptr);
    case KW_STMT_COMPUTE: return gfSynParseCompute(ctx, nullptr);
    case KW_STMT_CROSSTAB: return gfSynParseCrosstab(ctx, nullptr);
    case KW_STMT_ELLIPSE: return gfSynParseEllipse(ctx, nullptr);
    case KW_STMT_GRAPH: return gfSynParseGraph(ctx, nullptr);
    case KW_STMT_GROUPBOX: return gfSynParseGroupBox(ctx, nullptr);
    case KW_STMT_LINE: return gfSynParseLine(ctx, nullptr);
    case KW_STMT_OLE: return gfSynParseOle(ctx, nullptr);
    case KW_STMT_RECTANGLE: return gfSynParseRectangle(ctx, nullptr);
    case KW_STMT_REPORT: return gfSynParseReport(ctx, nullptr);
    case KW_STMT_ROUNDRECTANGLE: return gfSynParseRoundRectangle(ctx, nullptr);
    case KW_STMT_TABLEBLOB: return gfSynParseTableBlob(ctx, nullptr);
    case KW_STMT_TEXT: return gfSynParseText(ctx, nullptr);
    default: return 1;  // TABLECOLUMN
  }
}

// One statement: word ["[" n "]"] "(" attributes ")". 0, or 1 on error.
int compileStatement(CompileContext* ctx) {
  TokenStream* ts = ctx->lexer;
  Token* word = shLexNextToken(ts, LEX_WORD);
  if (word == nullptr) return 1;
  const int16_t id = findKeyword(word->text(), StatementKeywords.entries, StatementKeywords.count);
  shLexRelease(ts, word);
  int32_t level = 1;
  bool bracketed = false;
  if (Token* op = shLexNextToken(ts, LEX_OPERATOR)) {
    bracketed = std::strcmp(op->text(), "[") == 0;
    shLexRelease(ts, op);
    if (bracketed && (gfSynInteger(ctx, &level) != 0 || gfSynExpectOperator(ctx, "]") == 0)) return 1;
  }
  if (id < 0 || shLexAccept(ts, LEX_LPAREN) == 0) return 1;
  if (bracketed && id != KW_STMT_HEADER) return 1;
  if (parseStatement(ctx, id, level) != 0) return 1;
  return shLexAccept(ts, LEX_RPAREN) != 0 ? 0 : 1;
}

// Ends what lives under the compile's mark. The object name table is made
// there too, so neither the report nor its expression context may keep it.
void releaseContext(CompileContext* ctx) {
  if (ctx->lexer != nullptr) shLexDestroy(ctx->lexer);
  ctx->lexer = nullptr;
  ReportObject* report = ctx->report;
  if (report == nullptr) return;
  report->objectNames = nullptr;
  if (report->symbols == nullptr) return;
  report->symbols->objectNames = nullptr;
  report->symbols->text = nullptr;
}

}  // namespace

int gfCompileStatements(CompileContext* ctx) {
  while (ctx->errorText[0] == '\0' && shLexAccept(ctx->lexer, LEX_END) == 0) {
    if (compileStatement(ctx) != 0) {
      gfSynSyntaxError(ctx);
      return 1;
    }
  }
  if (ctx->errorText[0] != '\0') return 1;
  return gfLinkCompiledReport(ctx) != 0 || ctx->errorText[0] != '\0' ? 1 : 0;
}

ReportObject* gfCompile(const char* source, char* errorBuffer, OwnerContext* ownerContext) {
  if (source == nullptr || *source == '\0') return nullptr;
  CompileContext ctx{};
  ctx.heap = shPoolCreate(0);
  ctx.mark = shPoolNewTag(ctx.heap);
  shPoolTraceMark(ctx.heap, ctx.mark, "gfCompile");
  ctx.fullCompile = 1;
  ctx.bandsPending = 1;
  ctx.sharedValues = shHashCreate(gfCtlHashPrime(SHARED_VALUE_BUCKETS), valueText, 0, 0, ctx.heap, ctx.mark);
  ctx.fonts = shListCreate(ctx.heap, ctx.mark);
  ctx.retries = shListCreate(ctx.heap, ctx.mark);
  ctx.lateFormats = shListCreate(ctx.heap, ctx.mark);
  ctx.lexer = shLexCreate(ctx.heap, ctx.mark, source);
  ReportObject* report = newReport(&ctx, ownerContext);
  if (report == nullptr || ctx.lexer == nullptr) {
    shPoolDestroy(ctx.heap);
    return nullptr;
  }
  ctx.release = readRelease(&ctx);
  if (ctx.release < LOWEST_RELEASE || ctx.release > HIGHEST_RELEASE) {
    char text[256];
    gfSynMessageText(&ctx, GF_MSG_BAD_RELEASE, text, sizeof text);
    reportError(&ctx, text, errorBuffer);
    shPoolDestroy(ctx.heap);
    return nullptr;
  }
  gfCompileStatements(&ctx);
  releaseContext(&ctx);
  if (ctx.errorText[0] == '\0') {
    shPoolFreeTag(ctx.heap, ctx.mark);
    return report;
  }
  reportError(&ctx, ctx.errorText, errorBuffer);
  shPoolDestroy(ctx.heap);
  return nullptr;
}
