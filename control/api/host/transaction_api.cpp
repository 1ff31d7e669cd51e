// The host's transaction handed to the control, taken back, and the cancel
// of what the control's own block runs.
#include "control/api/host/transaction_api.h"

#include "control/api/api_codes.h"
#include "control/api/api_lookup.h"
#include "data/dbi/dbi_commands.h"
#include "data/retrieval.h"
#include "model/records/nested_link.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"

namespace {

bool fetchesOnDemand(const TableRecord* table) { return (table->flags & TABLEFLAG_RETRIEVE_ASNEEDED) != 0; }

int32_t cancelOf(ReportObject* report, TableRecord* table, bool nested) {
  if (table == nullptr) return GF_API_NO_CELL;
  DbiBlock* own = table->blockInUse;
  // Without a block of its own the control may still be fetching on demand. That fetch is ended,
  // but cancelRequested is not touched and the answer is still GF_API_NO_CELL.
  if (own == nullptr) {
    if (fetchesOnDemand(table)) tblEndFetch(report);
    return GF_API_NO_CELL;
  }
  if (fetchesOnDemand(table)) {
    tblEndFetch(report);
  } else {
    dbiCloseStatement(own);
  }
  table->cancelRequested = 1;
  // Added to the link's other flags, which are kept; a nested report without a link is simply
  // passed over.
  if (nested && report->nestedLink != nullptr) report->nestedLink->flags |= NESTLINK_NO_RETRIEVAL;
  // The error is read after the fetch or statement was ended, so 1 means that the block shows no
  // error at that point.
  return own->error != 0 ? GF_API_NO_COMPILE : 1;
}

void setInnerHostBlock(ReportObject* report, DbiBlock* transaction) {
  ReportObject* inner = report->crosstabReport;
  if (inner != nullptr && inner->table != nullptr) inner->table->transaction = transaction;
}

}  // namespace

int32_t gfApiDbCancel(HWND window) {
  ApiCall call(window);
  if (call.status() != 0) return call.status();
  return cancelOf(call.report(), call.table(), call.nested());
}

int32_t gfApiSetTransObject(HWND window, DbiBlock* transaction) {
  ReportObject* report = gfApiControlFromHwnd(window);
  if (report == nullptr) return GF_API_BAD_ARGUMENT;
  // Only the pointer is stored. A control without a table still answers 0, and its inner crosstab
  // report gets the block all the same.
  if (report->table != nullptr) report->table->transaction = transaction;
  setInnerHostBlock(report, transaction);
  return 0;
}

int32_t gfApiResetTransObject(HWND window) {
  ReportObject* report = gfApiControlFromHwnd(window);
  if (report == nullptr) return GF_API_BAD_ARGUMENT;
  return gfApiResetTransObjectOf(report);
}

int32_t gfApiResetTransObjectOf(ReportObject* report) {
  TableRecord* table = report->table;
  if (table != nullptr) {
    // The cancel must come before the pointers are cleared: cancelOf reads blockInUse and would
    // not set cancelRequested if it were already null. Its result is dropped, so the reset goes on
    // whatever it was.
    if (fetchesOnDemand(table)) cancelOf(report, table, gfApiIsNestedMember(report));
    table->transaction = nullptr;
    table->blockInUse = nullptr;
  }
  setInnerHostBlock(report, nullptr);
  return 0;
}
