// gfModify: the statements of one call run under an allocation mark of the
// report's heap, on the report of the window or, for a crosstab, on its
// source report; then the follow-up work the statements asked for runs once
// and the window is repainted.
#include "props/modify/modify.h"

#include "composite/crosstab/crosstab_objects.h"
#include "expr/compile/symbol_table.h"
#include "files/control_calls.h"
#include "model/records/processing_kinds.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/user/paint/paint.h"
#include "props/control_calls.h"
#include "props/item_names.h"
#include "props/modify/crosstab_regenerate.h"
#include "props/modify/follow_ups.h"
#include "props/modify/modify_statements.h"
#include "props/modify_context.h"
#include "render/layout_recalc.h"
#include "render/view_calls.h"
#include "runtime/text/lexer.h"

const char gfModNoReportError[] = "Line 0  Column 0: incorrect syntax.";

namespace {

// The context of a call on `report`: its heap and a new mark, the source
// report of a crosstab that is not in static mode, the column symbols and
// the compile state the object parsers share.
void openContext(ModifyContext* context, ReportObject* report, const char* text) {
  context->heap = report->heap;
  context->mark = shPoolNewTag(report->heap);
  context->windowReport = context->report = report;
  // The statements a crosstab build writes are meant for the crosstab itself.
  if (report->processing == PROCESSING_CROSSTAB && report->crosstabReport != nullptr &&
      (report->modeFlags & MODE_STATIC_CROSSTAB) == 0 && (report->crosstabFlags & CROSSFLAG_BUILDING) == 0) {
    context->crosstabReport = report;
    context->report = report->crosstabReport;
    context->report->stateFlags |= STATE_SYNTAX_MODIFIED;
  }
  if (context->report->symbols == nullptr) gfExprBuildSymbols(context->report);
  context->symbols = context->report->symbols;
  context->lexer = shLexCreate(context->heap, context->mark, text);
  CompileContext& compile = context->compile;
  compile.heap = context->heap;
  compile.mark = context->mark;
  compile.lexer = context->lexer;
  compile.report = context->report;
  compile.symbols = context->symbols;
}

// A crosstab whose source report changed in a way its setters could not
// carry over is generated again from its saved source rows. The work the
// statements asked of the source report is dropped, since that report is
// not shown, and the crosstab is shown again from its top.
void regenerateCrosstab(ModifyContext* context) {
  if (context->crosstabReport == nullptr) return;
  context->relayout = context->layoutGridColumns = context->rebuildGridColumns = 0;
  context->refreshComputed = context->sortGridColumns = 0;
  context->editRebuildList = nullptr;
  context->report = context->crosstabReport;
  if (context->rebuildCrosstab != 0) gfModRegenerateCrosstab(context->crosstabReport);
}

// The crosstab shown again from its first row after its source changed.
void showCrosstabFromTop(ReportObject* crosstab) {
  gfLayoutRecalc(crosstab, 0);
  renderViewCalls().visibleRows(crosstab);
  renderViewCalls().updateScrollBars(crosstab);
  renderViewCalls().visibleRows(crosstab);
  propsControlCalls().scrollTo(crosstab, 0);
  renderViewCalls().visibleRows(crosstab);
  renderCellCalls().setCurrentCell(crosstab, -1, -1, 0);
  InvalidateRect(crosstab->window, nullptr, TRUE);
}

}  // namespace

char* gfModify(HWND window, const char* text) {
  ReportObject* control = filesControlCalls().reportOfWindow(window);
  if (control == nullptr) return const_cast<char*>(gfModNoReportError);
  ReportObject* report = gfPropEnterOwner(control);
  if (report == nullptr) return nullptr;
  const int32_t firstRowOnPage = report->table != nullptr ? report->table->firstRowOnPage : -1;
  report->stateFlags |= STATE_SYNTAX_MODIFIED;
  ModifyContext context{};
  openContext(&context, report, text != nullptr ? text : "");
  gfModifyStatements(&context);
  shLexDestroy(context.lexer);
  context.lexer = context.compile.lexer = nullptr;
  if (context.rebuildCrosstab != 0 || context.dropTemplateOf != nullptr) regenerateCrosstab(&context);
  if (context.crosstabReport != nullptr) showCrosstabFromTop(context.crosstabReport);
  gfModRunFollowUps(&context, firstRowOnPage);
  gfPropLeaveOwner(control, report);
  shPoolFreeTag(context.heap, context.mark);
  // Nothing of the call reaches the template any more.
  if (context.dropTemplateOf != nullptr) gfCrossGiveUpTemplate(context.dropTemplateOf);
  if (gfPropIsNestedChild(control) == 0) UpdateWindow(report->window);
  return context.errorText;
}
