// Row searches over the primary buffer of a control.
#include "control/api/rows/row_find.h"

#include <algorithm>
#include <cstring>

#include "control/api/api_codes.h"
#include "control/api/api_lookup.h"
#include "data/groups/group_band_record.h"
#include "data/row_buffers.h"
#include "data/row_records.h"
#include "expr/compile/compiler.h"
#include "expr/eval/evaluators.h"
#include "expr/tree/node_types.h"
#include "expr/tree/tree_utilities.h"
#include "model/records/group_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"

namespace {

// The table's search expression for `text`: the kept one when it was
// compiled from exactly this text, else a new one that replaces it. Null
// when the text does not compile (the kept one stays).
CompiledExpr* searchExpression(ReportObject* report, TableRecord* table, const char* text) {
  CompiledExpr* kept = table->findExpression;
  // The comparison is exact, so a change of case or spacing alone compiles the text again.
  if (kept != nullptr && kept->text != nullptr && std::strcmp(kept->text, text) == 0) return kept;
  CompiledExpr* compiled = gfExprCompile(report, text, ROOT_BOOLEAN);
  if (compiled == nullptr) return nullptr;
  // The kept expression is freed only after the new one has compiled, so the table is not left
  // without a usable one by a bad text.
  gfFreeExpr(report, kept);
  table->findExpression = compiled;
  return compiled;
}

// Turns a row from 1 into an index within the rows: with 10 rows, 0 gives 0 and 99 gives 9.
// `count` must be at least 1, or the bounds of the clamp would cross.
int32_t clampedRow(int32_t row, int32_t count) { return std::clamp(row - 1, 0, count - 1); }

}  // namespace

int32_t gfApiFind(HWND window, const char* expression, int32_t start, int32_t end) {
  ApiCall call(window);
  if (call.status() != 0 || expression == nullptr) return GF_API_BAD_ARGUMENT;
  ReportObject* report = call.report();
  TableRecord* table = call.table();
  if (table == nullptr) return 0;
  CompiledExpr* test = searchExpression(report, table, expression);
  if (test == nullptr) return GF_API_BAD_ARGUMENT;
  const int32_t count = table->primary.count;
  if (count <= 0) return 0;
  const int32_t last = clampedRow(end, count);
  // Start 8 and end 3 become indices 7 and 2, so the search steps by -1; equal ends keep the step
  // at 1 and test a single row.
  const int32_t step = last < clampedRow(start, count) ? -1 : 1;
  // The loop has no condition of its own: the end is checked after the test, so that the last row
  // is tested too.
  for (int32_t row = clampedRow(start, count);; row += step) {
    const EvalContext context{report, row, table};
    // Any result other than 1 counts as no match.
    if (gfEvalBooleanNode(&test->head, &context) == 1) return row + 1;
    if (row == last) return 0;
  }
}

int32_t gfApiFindGroupChange(HWND window, int32_t start, int16_t level) {
  ApiCall call(window);
  if (call.status() != 0) return GF_API_BAD_ARGUMENT;
  const TableRecord* table = call.table();
  if (table == nullptr) return 0;
  // Group positions count from 0, so level 2 accepts headers at positions 0 and 1, and level 1
  // only position 0.
  const int16_t deepest = static_cast<int16_t>(std::max<int16_t>(level, 1) - 1);
  for (int32_t row = std::max(start, 1) - 1; row < table->primary.count; ++row) {
    const RowViewState* state = tblOwnViewState(table, table->primary.rows[row]);
    const GroupBandRecord* bands = state != nullptr ? state->groupBands : nullptr;
    // A row without view state, bands or a first header begins no group and is passed over.
    if (bands != nullptr && bands->firstHeader != nullptr && bands->firstHeader->position <= deepest) return row + 1;
  }
  return 0;
}
