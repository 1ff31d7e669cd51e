// The walk of a graph object's rows into series and data points: rows are
// grouped by the series and category expressions (sorted first when the
// values aggregate or there are series), each group gives one point from its
// first row, and a change of the series value starts a new series.
#include "bgraph/graph_binding_steps.h"

#include <memory>

#include "bgraph/api/data_entries.h"
#include "bgraph/model/graph/graph.h"
#include "bgraph/model/series/series.h"
#include "bgraph/values/value_factories.h"
#include "data/single_row_context.h"
#include "data/sort/sort_compare.h"
#include "expr/aggregates/aggregate_compute.h"
#include "expr/eval/eval_support.h"
#include "expr/eval/evaluators.h"
#include "expr/eval/ref_string.h"
#include "expr/tree/node_types.h"
#include "expr/tree/tree_utilities.h"
#include "model/records/graph_object.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/kernel/ansi_text.h"
#include "runtime/values/date_compare.h"

namespace {

// The root's tree, so that a null stays null whatever default the root has;
// the root itself when it is a constant.
const ExprNode* valueNode(const CompiledExpr* root) { return root->tree != nullptr ? root->tree : &root->head; }

int16_t resultKind(const CompiledExpr* root) { return bgrExpressionKind(root); }

int sign(int value) { return value < 0 ? -1 : (value > 0 ? 1 : 0); }

// Date-times order as the graph axis does: no date before a date, and
// among values without a date, no time first.
int compareDateTimes(const DateTimeValue& a, const DateTimeValue& b) {
  const bool aDate = exprHasDate(a);
  const bool bDate = exprHasDate(b);
  if (aDate != bDate) return aDate ? 1 : -1;
  if (!aDate) {
    const bool aTime = exprHasTime(a);
    const bool bTime = exprHasTime(b);
    if (aTime != bTime) return aTime ? 1 : -1;
    if (!aTime) return 0;
    const int hours = a.hour - b.hour;
    if (hours != 0) return sign(hours);
    if (a.minute != b.minute) return a.minute < b.minute ? -1 : 1;
    if (a.second != b.second) return a.second < b.second ? -1 : 1;
    return a.microseconds < b.microseconds ? -1 : (a.microseconds > b.microseconds ? 1 : 0);
  }
  if (!exprHasTime(a) && !exprHasTime(b)) return sign(shCompareDate(&a, &b));
  return sign(shCompareDateTime(&a, &b));
}

// The order of one expression's values for two rows by its result kind:
// numbers (no value first), dates and times, and texts (no text first) for
// strings and every other kind, which so order by their text.
int compareByExpression(const CompiledExpr* root, const EvalContext* (*at)(void*, const RowRecord*), void* where,
                        const RowRecord* a, const RowRecord* b) {
  const int16_t kind = resultKind(root);
  if (kind == EXPR_KIND_NUMBER || kind == EXPR_KIND_BOOLEAN) {
    double left = 0;
    double right = 0;
    if (kind == EXPR_KIND_NUMBER) {
      left = gfEvalNumberNode(valueNode(root), at(where, a));
      right = gfEvalNumberNode(valueNode(root), at(where, b));
    } else {
      left = gfEvalBooleanNode(valueNode(root), at(where, a));
      right = gfEvalBooleanNode(valueNode(root), at(where, b));
    }
    const bool leftNull = kind == EXPR_KIND_NUMBER ? exprIsNullNumber(left) : left < 0;
    const bool rightNull = kind == EXPR_KIND_NUMBER ? exprIsNullNumber(right) : right < 0;
    if (leftNull || rightNull) return leftNull == rightNull ? 0 : (leftNull ? -1 : 1);
    return left < right ? -1 : (left > right ? 1 : 0);
  }
  if (kind == EXPR_KIND_DATE || kind == EXPR_KIND_TIME) {
    const DateTimeValue left = gfEvalDateTimeNode(valueNode(root), at(where, a));
    const DateTimeValue right = gfEvalDateTimeNode(valueNode(root), at(where, b));
    return compareDateTimes(left, right);
  }
  const EvalContext* leftContext = at(where, a);
  HeldString left(leftContext, gfEvalStringNode(&root->head, leftContext));
  const EvalContext* rightContext = at(where, b);
  HeldString right(rightContext, gfEvalStringNode(&root->head, rightContext));
  if (left.isNull() || right.isNull()) return left.isNull() == right.isNull() ? 0 : (left.isNull() ? -1 : 1);
  return sign(lstrcmp(left.text(), right.text()));
}

const EvalContext* singleRowAt(void* where, const RowRecord* row) {
  return static_cast<SingleRowContext*>(where)->at(const_cast<RowRecord*>(row));
}

int compareForSort(void* data, const void* a, const void* b) {
  return bgrCompareRows(static_cast<const RowRecord*>(a), static_cast<const RowRecord*>(b),
                        static_cast<BgrRowSortContext*>(data));
}

// One typed record of a point and the storage its datum points to.
struct PointDatum {
  BgrTypedData record{};
  double number = 0;
  DateTimeValue dateTime{};
  RefString* text = nullptr;
};

// The record's type by the expression's result kind.
uint16_t datumType(int16_t kind) {
  switch (kind) {
    case EXPR_KIND_NUMBER: return BGR_DATUM_DOUBLE;
    case EXPR_KIND_DATE: return BGR_DATUM_DATETIME;
    case EXPR_KIND_TIME: return BGR_DATUM_TIME;
    default: return BGR_DATUM_TEXT;
  }
}

// Evaluates `root` for the context's row into `datum`, marking a null. A
// date-time without a time part gets midnight, so that every value of a
// date-time axis is of the axis' own type: a value of the date-only kind
// would switch the axis' type and clear the points gathered so far.
void evaluateDatum(const CompiledExpr* root, const EvalContext* ctx, PointDatum* datum) {
  BgrTypedData& record = datum->record;
  record.type = datumType(resultKind(root));
  record.reserved = 13;
  record.flags = 0;
  bool null = false;
  switch (record.type) {
    case BGR_DATUM_DOUBLE:
      datum->number = gfEvalNumberNode(valueNode(root), ctx);
      null = exprIsNullNumber(datum->number);
      record.datum.pointer = &datum->number;
      break;
    case BGR_DATUM_DATETIME:
      datum->dateTime = gfEvalDateTimeNode(valueNode(root), ctx);
      null = !exprHasDate(datum->dateTime);
      if (!null && !exprHasTime(datum->dateTime)) {
        datum->dateTime.hour = 0;
        datum->dateTime.minute = 0;
        datum->dateTime.second = 0;
        datum->dateTime.microseconds = 0;
      }
      record.datum.pointer = &datum->dateTime;
      break;
    case BGR_DATUM_TIME:
      datum->dateTime = gfEvalDateTimeNode(valueNode(root), ctx);
      null = !exprHasTime(datum->dateTime);
      record.datum.pointer = &datum->dateTime;
      break;
    default:
      datum->text = gfEvalStringNode(&root->head, ctx);
      null = datum->text == nullptr;
      record.datum.pointer = datum->text != nullptr ? datum->text->text : nullptr;
      break;
  }
  if (null) record.flags |= BGR_DATUM_NULL;
}

// A series name evaluated for `row`, found or added; the series or null.
BgrSeries* seriesFor(ReportObject* report, BgrGraph* graph, CompiledExpr* seriesRoot, int32_t row) {
  if (seriesRoot == nullptr) return bgrGraphSeries(bgrAddSeries("", 0, graph), graph);
  const EvalContext ctx{report, row, report->table};
  HeldString name(&ctx, gfEvalStringNode(&seriesRoot->head, &ctx));
  return bgrGraphSeries(bgrAddSeries(name.isNull() ? "" : name.text(), 0, graph), graph);
}

}  // namespace

int bgrCompareRows(const RowRecord* a, const RowRecord* b, BgrRowSortContext* context) {
  GraphObject* object = context->object;
  context->seriesDiffered = false;
  if (CompiledExpr* series = bgrListEntry(object->series, context->index)) {
    const int order = compareByExpression(series, singleRowAt, context->single, a, b);
    if (order != 0) {
      context->seriesDiffered = true;
      return order;
    }
  }
  const int categories = bgrListCount(object->category);
  CompiledExpr* category = bgrListEntry(object->category, context->index < categories ? context->index : categories - 1);
  if (category == nullptr) return 0;
  return compareByExpression(category, singleRowAt, context->single, a, b);
}

namespace {

// Compares rows `a` and `b` of the range alone, each as the only row.
int compareAlone(ReportObject* report, RowRecord* a, RowRecord* b, BgrRowSortContext* sort) {
  SingleRowContext single(report);
  sort->single = &single;
  const int order = bgrCompareRows(a, b, sort);
  sort->single = nullptr;
  return order;
}

}  // namespace

void bgrLoadSeriesData(ReportObject* report, BgrGraph* graph, GraphObject* object, int32_t count, int index) {
  const int categories = bgrListCount(object->category);
  const int values = bgrListCount(object->values);
  CompiledExpr* category = bgrListEntry(object->category, index < categories ? index : categories - 1);
  CompiledExpr* value = bgrListEntry(object->values, index < values ? index : values - 1);
  if (category == nullptr || value == nullptr || count <= 0) return;
  CompiledExpr* seriesRoot = bgrListEntry(object->series, index);
  // The rows stay put while one-row evaluations lend the table other arrays.
  RowRecord** rows = report->table->primary.rows;

  const bool grouping = gfExprHasAggregate(valueNode(value)) != 0 || bgrListCount(object->series) > 0;
  BgrRowSortContext sort{report, object, index, nullptr, false};
  if (grouping) {
    SingleRowContext single(report);
    sort.single = &single;
    tblHeapSortRows(&sort, rows, count, compareForSort);
    sort.single = nullptr;
  }

  BgrSeries* current = seriesFor(report, graph, seriesRoot, 0);
  int32_t start = 0;
  for (int32_t row = 0; row < count; ++row) {
    bool seriesChanged = false;
    if (row < count - 1 && grouping) {
      if (compareAlone(report, rows[row], rows[row + 1], &sort) == 0) continue;
      seriesChanged = sort.seriesDiffered;
    }
    gfComputeAggregates(report, &object->head, start, row + 1);
    report->evalRow = start;
    const EvalContext ctx{report, start, report->table};
    PointDatum x;
    PointDatum y;
    evaluateDatum(category, &ctx, &x);
    evaluateDatum(value, &ctx, &y);
    if (current != nullptr && (x.record.flags & BGR_DATUM_NULL) == 0 && (y.record.flags & BGR_DATUM_NULL) == 0) {
      const BgrTypedData pair[2] = {x.record, y.record};
      bgrSeriesSetPointData(current, 0, pair, 2);
    }
    gfRefStringRelease(report->heap, x.text);
    gfRefStringRelease(report->heap, y.text);
    if (seriesChanged) {
      report->evalRow = row + 1;
      current = seriesFor(report, graph, seriesRoot, row + 1);
    }
    start = row + 1;
  }
}
