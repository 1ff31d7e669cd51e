// Row and page functions. On the screen a row's page comes from its view
// state (the page painting stored, else its top over the screen page
// height); in print preview and while printing from the pagination, divided
// among the newspaper columns.
#include "expr/eval/eval_rows.h"

#include "control/helpers/message_readers.h"
#include "data/groups/group_band_record.h"
#include "data/row_buffers.h"
#include "data/row_records.h"
#include "expr/eval/eval_support.h"
#include "model/records/band_record.h"
#include "model/records/group_record.h"
#include "model/records/nested_link.h"
#include "model/records/processing_kinds.h"
#include "model/records/table_record.h"
#include "render/pagination.h"
#include "render/units.h"

namespace {

constexpr double kNull = EXPR_NULL_NUMBER;

bool paginated(const ReportObject* report) {
  return (report->stateFlags & (STATE_PRINT_PREVIEW | STATE_PRINTING)) != 0;
}

// A page number of the pagination shared among the newspaper columns.
int32_t perColumn(const ReportObject* report, int32_t page) {
  if (report->printColumns <= 1) return page;
  int32_t shared = (page + report->printColumns - 1) / report->printColumns;
  return shared < 1 ? 1 : shared;
}

const RowViewState* viewOf(const EvalContext* ctx, int32_t row) {
  const RowRecord* record = exprPrimaryRow(ctx, row);
  if (record == nullptr) return nullptr;
  int16_t view = ctx->table->viewIndex;
  return view >= 0 && view < tblViewCount(ctx->table) ? record->status->views[view] : nullptr;
}

// The page a row is on in the screen view: the stored page, else its top
// over the page height plus `base`.
int32_t screenPage(const RowViewState* view, int32_t pageHeight, int32_t base) {
  return view->page != 0 ? view->page : view->top / pageHeight + base;
}

double page(const EvalContext* ctx) {
  const ReportObject* report = ctx->instance;
  if (paginated(report)) return perColumn(report, gfPaginationRowPage(report, ctx->row) + 1);
  int32_t pageHeight = gfPaginationScreenPageHeight(report);
  const RowViewState* view = viewOf(ctx, ctx->row);
  if (view == nullptr || pageHeight <= 0) return 1;
  // The summary band is evaluated one past the last row, on the last row's
  // values.
  int32_t rows = exprRowCount(ctx);
  bool summary = ctx->row == rows - 1 && report->evalRow >= rows;
  return screenPage(view, pageHeight, summary ? 2 : 1);
}

// When the first group level restarts page numbering: the last row of the
// context row's group at that level (the first row from the context row
// after which that group ends), else -1.
int32_t resetGroupLastRow(const EvalContext* ctx) {
  const GroupRecord* first = ctx->instance->groups;
  if (first == nullptr || first->resetPageCount == 0) return -1;
  const int32_t rows = exprRowCount(ctx);
  for (int32_t row = ctx->row < 0 ? 0 : ctx->row; row < rows; ++row) {
    const RowViewState* view = viewOf(ctx, row);
    if (view != nullptr && view->groupBands != nullptr && view->groupBands->firstTrailer == first) return row;
  }
  return rows - 1;
}

double pageCount(const EvalContext* ctx) {
  const ReportObject* report = ctx->instance;
  const int32_t groupEnd = resetGroupLastRow(ctx);
  if (paginated(report)) {
    if (groupEnd >= 0) return perColumn(report, gfPaginationRowPage(report, groupEnd) + 1);
    return perColumn(report, gfPaginationPageCount(report));
  }
  int32_t pageHeight = gfPaginationScreenPageHeight(report);
  int32_t rows = exprRowCount(ctx);
  if (rows == 0 || pageHeight <= 0) return 1;
  if (groupEnd >= 0) {
    const RowViewState* view = viewOf(ctx, groupEnd);
    if (view == nullptr) return 1;
    return view->page != 0 ? view->page : view->top / pageHeight + 1;
  }
  const RowViewState* last = viewOf(ctx, rows - 1);
  if (last == nullptr) return 1;
  if (last->page != 0) return last->page;
  if (report->summary != nullptr && report->summary->height > 0) {
    int32_t total = last->top + last->height + gfUnitsToPixelsY(report, report->summary->height);
    return total / pageHeight + 1;
  }
  return last->top / pageHeight + 1;
}

// The report whose horizontal pages a nested child reports: the one it is
// nested in.
const ReportObject* acrossReport(const ReportObject* report) {
  while (report->nestedLink != nullptr && report->nestedLink->parent != nullptr) report = report->nestedLink->parent;
  return report;
}

int32_t printableWidth(const ReportObject* report) {
  return report->pageWidthPx - report->marginLeftPx - report->marginRightPx;
}

double pageCountAcross(const ReportObject* report) {
  report = acrossReport(report);
  if (!paginated(report) || report->printColumns > 1 || report->processing == PROCESSING_LABEL) return 1;
  int32_t printable = printableWidth(report);
  if (printable <= 0) return 1;
  int32_t width = gfUnitsToPixelsX(report, report->reportWidth);
  int32_t pages = (width + printable - 1) / printable;
  return pages < 1 ? 1 : pages;
}

double pageAcross(const ReportObject* report) {
  report = acrossReport(report);
  if ((report->stateFlags & STATE_PRINTING) != 0) return gfPaginationPageAcross(report);
  if ((report->stateFlags & STATE_PRINT_PREVIEW) == 0 || pageCountAcross(report) <= 1) return 1;
  return report->scrollX / printableWidth(report) + 1;
}

double rowHeight(const EvalContext* ctx) {
  const RowViewState* view = viewOf(ctx, ctx->row);
  if (view == nullptr) return kNull;
  if ((view->viewFlags & VIEWFLAG_OWN_HEIGHT) != 0) return view->ownHeight;
  const BandRecord* detail = ctx->instance->detail;
  if (detail == nullptr) return kNull;
  if (detail->heightAutosize != 0) return gfUnitsFromPixelsY(ctx->instance, view->height);
  return detail->height;
}

}  // namespace

double exprRowFunction(const ExprNode* node, const EvalContext* ctx) {
  switch (node->type) {
    case NODE_GETROW: return static_cast<double>(ctx->row) + exprRecord<GetRowNode>(node).rowOffset + 1;
    case NODE_CURRENTROW: {
      int32_t row = gfApiGetRow(ctx->instance);
      return row == 0 ? kNull : row;
    }
    case NODE_ROWCOUNT: return exprRowCount(ctx);
    case NODE_ROWHEIGHT: return rowHeight(ctx);
    case NODE_PAGE: return page(ctx);
    case NODE_PAGECOUNT: return pageCount(ctx);
    case NODE_PAGEACROSS: return pageAcross(ctx->instance);
    case NODE_PAGECOUNTACROSS: return pageCountAcross(ctx->instance);
    default: return kNull;
  }
}
