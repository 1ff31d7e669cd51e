// The pieces the report property setters share.
#include "props/modify/report_setter_support.h"

#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/user/paint/paint.h"
#include "props/modify_context.h"
#include "props/values/value_freeing.h"
#include "props/values/value_parsers.h"
#include "render/gdi_cache/cache_reset.h"
#include "render/layout_recalc.h"
#include "render/print/print_preview.h"
#include "render/view_calls.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/text/lexer.h"
#include "runtime/text/text_helpers.h"

// Carries the value reading, storing and redrawing that the report property setters have in
// common. A setter picks its target through modCrosstabTarget or modMirrored, reads from the
// context's lexer, and stores only what parsed. Both target helpers set the carry-over flag when a
// crosstab report is involved. modRelayoutFromTop then brings layout, scroll bars, current cell
// and window into line with the stored values.
ReportObject* modCrosstabTarget(ModifyContext* context) {
  if (context->crosstabReport == nullptr) return context->report;
  context->crosstabCarryOver = 1;
  return context->crosstabReport;
}

void modMirrored(ModifyContext* context, const std::function<void(ReportObject*)>& set) {
  set(context->report);
  if (context->crosstabReport == nullptr) return;
  set(context->crosstabReport);
  context->crosstabCarryOver = 1;
}

const char* modReadString(ModifyContext* context) {
  // Reading takes the literal from the lexer, so a setter that applies one text to two reports
  // reads it once and passes it on.
  Token* token = shLexNextToken(context->lexer, LEX_STRING);
  if (token == nullptr) return nullptr;
  // The token stays referenced under the call's mark until the call ends.
  return token->text();
}

void modReplaceText(ReportObject* report, char** field, const char* text) {
  // The old text is freed before the copy is made, so `text` must not point into `*field`.
  if (*field != nullptr) shPoolFree(report->heap, *field);
  *field = text != nullptr && text[0] != '\0' ? shStrDup(report->heap, text, report->allocTag) : nullptr;
}

int modReadInteger(ModifyContext* context, int32_t low, int32_t high, bool lenient, int32_t* value, int* failed) {
  int32_t number = 0;
  const bool parsed = gfModParseInteger(context, &number) != 0;
  const bool inRange = parsed && number >= low && number <= high;
  *failed = inRange || lenient ? 0 : 1;
  // `*value` is written only on success. For a range of 0 to 3, a 5 returns 0 with `*failed` 1, or
  // with `*failed` 0 when lenient.
  if (!inRange) return 0;
  *value = number;
  return 1;
}

int modReadBoolean(ModifyContext* context, bool* flag) {
  int error = 0;
  const int value = gfModParseBoolean(context, &error);
  if (error != 0) return 0;
  *flag = value != 0;
  return 1;
}

int modReplaceValue(ModifyContext* context, CompiledExpr** slot, uint16_t type) {
  int error = 0;
  CompiledExpr* value = gfModParseValue(context, &error, type);
  if (value == nullptr || error != 0) return 0;
  // The old value is released only after the new one has parsed, so a failed statement leaves the
  // slot as it was.
  gfModFreeAttrValue(context, *slot);
  *slot = value;
  return 1;
}

void modSetBits(uint32_t* flags, uint32_t bits, bool on) {
  if (on) {
    *flags |= bits;
  } else {
    *flags &= ~bits;
  }
}

void modRelayoutFromTop(ModifyContext* context) {
  ReportObject* report = context->crosstabReport != nullptr ? context->crosstabReport : context->report;
  // Scroll position and current row are reset before the layout and visible rows are worked out,
  // since those calls take only the report and find the positions in it.
  report->scrollY = 0;
  if (report->table != nullptr) report->table->currentRow = 0;
  // The preview, zoom, rulers, paper and margins that ask for this change
  // the previewed page: it is measured again first.
  gfPrintPreviewSetup(report);
  gfLayoutRecalc(report, 0);
  renderViewCalls().visibleRows(report);
  renderViewCalls().updateScrollBars(report);
  renderViewCalls().visibleRows(report);
  // Without rows there is no row 0 to make current; otherwise the current column is kept.
  if (report->table != nullptr && report->table->primary.count > 0) {
    renderCellCalls().setCurrentCell(report, 0, report->table->currentColumn, 0);
  }
  modInvalidate(report, true);
}

void modResetPositions(ReportObject* report) {
  report->scrollY = report->rowInnerOffset = report->previewScrollY = report->columnOffsetY = 0;
  report->originOffsetX = 0;
}

void modResetDeviceCaches(ReportObject* report) {
  gfPaintFreeGdiCache(report, 0);
  gfPaintResetObjectCaches(report);
}

void modInvalidate(const ReportObject* report, bool erase) {
  // A report without a window has nothing to repaint.
  if (report->window != 0) InvalidateRect(report->window, nullptr, erase ? TRUE : FALSE);
}
