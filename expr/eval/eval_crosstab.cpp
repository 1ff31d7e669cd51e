// Crosstab row functions: sum, average, count, smallest and largest of the
// number columns of one row that the crosstab generated for a value
// expression (and, in the column forms, under given header texts).
#include <algorithm>

#include "composite/crosstab/crosstab_engine.h"
#include "control/api/api_lookup.h"
#include "data/row_records.h"
#include "expr/eval/eval_rows.h"
#include "expr/eval/eval_support.h"
#include "model/records/table_record.h"

namespace {

// The range test depends on the numeric types lying together between DATATYPE_DECIMAL and
// DATATYPE_ULONG.
bool isNumberType(uint8_t type) {
  return type == DATATYPE_NUMBER || (type >= DATATYPE_DECIMAL && type <= DATATYPE_ULONG);
}

struct Totals {
  double sum = 0;
  double smallest = 0;
  double largest = 0;
  int count = 0;

  void add(double value) {
    // The first value replaces the initial zeros, so a lone 5 gives smallest 5 and not 0. Both
    // lines test count, which is why it is raised last.
    smallest = count == 0 ? value : std::min(smallest, value);
    largest = count == 0 ? value : std::max(largest, value);
    sum += value;
    ++count;
  }
};

}  // namespace

double exprCrosstabFunction(const ExprNode* node, const EvalContext* ctx) {
  // The column forms are numbered from NODE_CROSSTABSUM_COLUMNS upwards and use a different
  // record, so this flag must be known before any field is read.
  bool columnForm = node->type >= NODE_CROSSTABSUM_COLUMNS;
  int16_t value = columnForm ? exprRecord<CrosstabColumnNode>(node).value : exprRecord<CrosstabValueNode>(node).value;
  int16_t offset = columnForm ? exprRecord<CrosstabColumnNode>(node).copyIndex
                              : exprRecord<CrosstabValueNode>(node).copyIndex;
  // The offset in copyIndex shifts the row relative to the current one; where no such row exists
  // the result is null.
  const RowRecord* row = exprPrimaryRow(ctx, ctx->row + offset);
  if (row == nullptr) return EXPR_NULL_NUMBER;
  // Rows owned by another control carry that control's crosstab columns.
  ReportObject* owner = ctx->table->owningWindow != 0 ? gfApiControlFromHwnd(ctx->table->owningWindow) : nullptr;
  if (owner == nullptr) owner = ctx->instance;
  Totals totals;
  // Slot 0 is passed over; columns count from 1.
  for (int16_t column = 1; column < ctx->table->slotCount; ++column) {
    uint8_t type = ctx->table->columns[column].type;
    if (!isNumberType(type)) continue;
    bool belongs = columnForm ? gfCrossColumnMatchesHeader(owner, column, value, exprRecord<CrosstabColumnNode>(node).column,
                                                           exprRecord<CrosstabColumnNode>(node).text) != 0
                              : gfCrossColumnIsValue(owner, column, value) != 0;
    if (!belongs) continue;
    double number = gfNumberFromColumnValue(rowSlot(row, column), type);
    // Null cells enter neither sum nor count: 4, null and 8 average to 12 / 2 = 6.
    if (!exprIsNullNumber(number)) totals.add(number);
  }
  // The subtraction maps a column form to its plain counterpart, which requires both groups of
  // node types to keep the same order. With no values, sum and count are 0, while average,
  // smallest and largest are null.
  switch (columnForm ? node->type - (NODE_CROSSTABSUM_COLUMNS - NODE_CROSSTABSUM) : node->type) {
    case NODE_CROSSTABSUM: return totals.sum;
    case NODE_CROSSTABAVG: return totals.count == 0 ? EXPR_NULL_NUMBER : totals.sum / totals.count;
    case NODE_CROSSTABCOUNT: return totals.count;
    case NODE_CROSSTABMIN: return totals.count == 0 ? EXPR_NULL_NUMBER : totals.smallest;
    default: return totals.count == 0 ? EXPR_NULL_NUMBER : totals.largest;
  }
}
