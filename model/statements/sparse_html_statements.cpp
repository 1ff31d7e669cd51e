// The SPARSE statement (columns whose repeated values are shown once) and
// the HTMLTABLE statement (how the rows are written as an HTML table).
#include "expr/tree/node_types.h"
#include "model/records/attribute_records.h"
#include "model/records/report_object.h"
#include "model/statements/statement_parsers.h"
#include "model/syntax/attribute_values.h"
#include "model/syntax/compile_context.h"
#include "model/syntax/keyword_tables.h"
#include "model/syntax/syntax_values.h"

namespace {

// Makes the settings on first use and returns the same record afterwards, so a later HTMLTABLE
// statement changes only the attributes it names.
HtmlTableSettings* htmlTableSettings(ReportObject* report) {
  if (report->htmlTable == nullptr) {
    auto* settings =
        static_cast<HtmlTableSettings*>(shPoolAlloc(report->heap, sizeof(HtmlTableSettings), report->allocTag));
    if (settings == nullptr) return nullptr;
    *settings = HtmlTableSettings{};
    // Attached only once it is initialized, so a failed allocation leaves the report without
    // settings.
    report->htmlTable = settings;
  }
  return report->htmlTable;
}

// The field is written only after the value has been read without error, so a bad value leaves the
// earlier one in place.
bool readHtmlValue(CompileContext* ctx, CompiledExpr** field, uint16_t rootType) {
  int error = 0;
  CompiledExpr* value = gfSynSharedValue(ctx, &error, rootType, 0);
  if (error != 0) return false;
  *field = value;
  return true;
}

bool readHtmlAttribute(CompileContext* ctx, int16_t id, HtmlTableSettings* settings) {
  switch (id) {
    case KW_HTMLTABLE_GENERATECSS: return readHtmlValue(ctx, &settings->generateCss, ROOT_BOOLEAN);
    case KW_HTMLTABLE_NOWRAP: return readHtmlValue(ctx, &settings->noWrap, ROOT_BOOLEAN);
    case KW_HTMLTABLE_BORDER: return readHtmlValue(ctx, &settings->border, ROOT_INTEGER);
    case KW_HTMLTABLE_CELLSPACING: return readHtmlValue(ctx, &settings->cellSpacing, ROOT_INTEGER);
    case KW_HTMLTABLE_CELLPADDING: return readHtmlValue(ctx, &settings->cellPadding, ROOT_INTEGER);
    case KW_HTMLTABLE_WIDTH: return readHtmlValue(ctx, &settings->width, ROOT_INTEGER);
    case KW_HTMLTABLE_STYLESHEET: {
      char* text = gfSynText(ctx);
      if (text == nullptr) return false;
      // The old text is freed only when the new one is in hand, so a failed read keeps the old
      // style sheet.
      if (settings->styleSheet != nullptr) shPoolFree(ctx->report->heap, settings->styleSheet);
      settings->styleSheet = text;
      return true;
    }
    default:
      return false;
  }
}

}  // namespace

// Collects the names in a local first and gives them to the report at the end, so a statement that
// fails leaves the report's earlier list alone.
int gfSynParseSparse(CompileContext* ctx) {
  char* names = nullptr;
  for (;;) {
    int16_t id = 0;
    const int found = gfSynAttributeKeyword(ctx, SparseKeywords, &id);
    if (found == 0) break;
    if (found < 0 || id != KW_SPARSE_NAMES) return 1;
    char* text = gfSynText(ctx);
    if (text == nullptr) return 1;
    // When NAMES is repeated the last one counts.
    if (names != nullptr) shPoolFree(ctx->report->heap, names);
    names = text;
  }
  // A SPARSE statement without NAMES is an error.
  if (names == nullptr) return 1;
  ReportObject* report = ctx->report;
  if (report->sparseNames != nullptr) shPoolFree(report->heap, report->sparseNames);
  report->sparseNames = names;
  return 0;
}

int gfSynParseHtmlTable(CompileContext* ctx) {
  HtmlTableSettings* settings = htmlTableSettings(ctx->report);
  // The expression context is obtained before any value is read, and the statement fails without
  // it.
  if (settings == nullptr || gfSynExpressionContext(ctx) == nullptr) return 1;
  for (;;) {
    int16_t id = 0;
    const int found = gfSynAttributeKeyword(ctx, HtmlTableKeywords, &id);
    if (found == 0) return 0;
    // Each value goes straight into the report's settings, so those read before an error remain
    // there.
    if (found < 0 || !readHtmlAttribute(ctx, id, settings)) return 1;
  }
}
