// Distinct keys of aggregate rows, recorded in a unique hash table.
#include "expr/aggregates/aggregate_distinct.h"

#include <string>

#include "control/edit_text/item_text.h"
#include "expr/aggregates/aggregate_rows.h"
#include "model/records/table_record.h"
#include "runtime/containers/hash_table.h"
#include "runtime/text/text_helpers.h"

namespace {

// LARGE and SMALL nodes have their own layout and give their sort expression. Whatever else comes
// in must be an AggregateNode, since the cast result is used without a test.
const ExprNode* ownKeyExpression(const ExprNode* aggregate) {
  if (const auto* large = exprAs<LargeSmallNode>(aggregate)) return large->sortExpression;
  return exprAs<AggregateNode>(aggregate)->argument;
}

// Appends the text of `expression` at the row to `key`; false when the value
// is NULL or of a kind that makes no key.
bool appendKeyPart(std::string& key, const ExprNode* expression, int16_t kind, const EvalContext* ctx) {
  ReportObject* report = ctx->instance;
  uint8_t type = 0;
  char* text = nullptr;
  switch (kind) {
    case EXPR_KIND_STRING: {
      HeldString value(ctx, gfEvalStringNode(expression, ctx));
      if (value.isNull()) return false;
      key += value.text();
      return true;
    }
    case EXPR_KIND_NUMBER: {
      const double value = gfEvalNumberNode(expression, ctx);
      if (exprIsNullNumber(value)) return false;
      text = gfRowFormatValue(report, &value, DATATYPE_NUMBER, nullptr);
      break;
    }
    case EXPR_KIND_DATE:
    case EXPR_KIND_TIME: {
      const DateTimeValue value = gfEvalDateTimeNode(expression, ctx);
      // A value without the part its kind asks for is NULL: a time needs a time part, a date needs
      // a date part.
      const bool null = kind == EXPR_KIND_TIME ? !exprHasTime(value) : !exprHasDate(value);
      if (null) return false;
      type = kind == EXPR_KIND_TIME ? DATATYPE_TIME : DATATYPE_DATETIME;
      text = gfRowFormatValue(report, &value, type, nullptr);
      break;
    }
    default: return false;
  }
  // The formatted text is pool memory owned by this function, so it is copied into the key and
  // then freed.
  key += text;
  shPoolFree(report->heap, text);
  return true;
}

}  // namespace

DistinctSet gfAggDistinctInit(const EvalContext* ctx, const ExprNode* aggregate, int32_t rowCount) {
  ReportObject* report = ctx->instance;
  // The row count only sizes the table; a negative count is taken as 0.
  const uint32_t expected = rowCount > 0 ? static_cast<uint32_t>(rowCount) : 0;
  return {ctx, aggregate, shHashCreate(gfCtlHashPrime(expected), nullptr, 1, 0, report->heap, report->allocTag)};
}

// For the values 5, 5, NULL, NULL, 7 the results are 1, 0, 1, 1, 1: the second 5 is known, while a
// NULL returns before anything is recorded.
int gfAggDistinctIsNew(DistinctSet* set, const EvalContext* rowCtx) {
  std::string key;
  const DistinctList* list = aggDistinctList(set->aggregate);
  if (list == nullptr || list->count == 0) {
    const ExprNode* expression = ownKeyExpression(set->aggregate);
    if (!appendKeyPart(key, expression, gfExprResultKind(expression), rowCtx)) return 1;
  } else {
    for (int16_t i = 0; i < list->count; ++i) {
      if (!appendKeyPart(key, list->items[i].expression, list->items[i].kind, rowCtx)) return 1;
    }
  }
  ReportObject* report = rowCtx->instance;
  // The table keeps the pointer it is given, so the key needs a pool copy that outlives the local
  // string. Once stored, the copy belongs to the set.
  char* text = shStrDup(report->heap, key.c_str(), report->allocTag);
  if (shHashInsert(set->keys, text) == SH_HASH_STORED) return 1;
  // The key is already in the table, so this copy was not taken over and must be freed here.
  shPoolFree(report->heap, text);
  return 0;
}

void gfAggDistinctFree(DistinctSet* set) {
  if (set->keys == nullptr) return;
  // The heap comes from the context given at creation, which must therefore outlive the set. Rows
  // have to be tested with contexts of the same control, since their keys are allocated from that
  // control's heap.
  PoolHeap* heap = set->ctx->instance->heap;
  // The key texts are freed one by one through the table, so this has to come before the table is
  // destroyed.
  for (void* key = shHashFirst(set->keys); key != nullptr; key = shHashNext(set->keys)) shPoolFree(heap, key);
  shHashDestroy(set->keys);
  // Clearing the pointer turns a second call into a no-op.
  set->keys = nullptr;
}
