// The text of a value: plain text in the control's default formats, and the
// display text of a compute object in its own display format. Both evaluate
// for the control's evaluation row, held to the last row.
#include <cstring>
#include <string>

#include "expr/eval/attribute_eval.h"
#include "expr/eval/eval_support.h"
#include "format/value_format.h"
#include "model/records/object_record.h"
#include "model/records/table_record.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/text/text_helpers.h"

namespace {

// Turns the value of a compiled expression into text allocated in the report's pool. One entry
// point takes the root to show; the other finds the root and its format through the object. Both
// build a context whose row is clamped, switch on the root type to pick an evaluator, and hand the
// result to a formatter. Null values travel as a separate format choice beside the value, and
// paths with nothing to show still return an empty string, not a null pointer.
constexpr int kNumberTextLength = 50;
constexpr int kDateTextLength = 90;
// Starting size only: the string case of gfValueToDisplayText grows the block when the text needs
// more.
constexpr uint32_t kDisplayBufferSize = 1024;

// With 4 rows, an evalRow of 10 becomes 3. With no rows at all, a row of 0 becomes -1, so the
// evaluators must cope with a row before the first.
EvalContext clampedContext(ReportObject* report) {
  EvalContext ctx{report, report->evalRow, report->table};
  int32_t rows = exprRowCount(&ctx);
  if (ctx.row >= rows) ctx.row = rows - 1;
  return ctx;
}

char* poolCopy(ReportObject* report, const char* text) { return shStrDup(report->heap, text, report->allocTag); }

std::string numberText(ReportObject* report, double value) {
  char text[kNumberTextLength + 1];
  // The null marker is itself a double, so it is swapped for 0.0 and the null is passed on through
  // the format choice.
  bool null = exprIsNullNumber(value);
  fmtFormatDouble(text, kNumberTextLength, report->defaultNumberFormat, null ? 0.0 : value,
                  null ? FMT_CHOICE_NULL : FMT_CHOICE_VALUE);
  return text;
}

// A datetime root whose value has no time part takes the date format, so no empty time is shown.
std::string dateTimeText(ReportObject* report, uint16_t rootType, const DateTimeValue& value) {
  const DisplayFormat* format = rootType == ROOT_DATE   ? report->defaultDateFormat
                                : rootType == ROOT_TIME ? report->defaultTimeFormat
                                : exprHasTime(value)    ? report->defaultDateTimeFormat
                                                        : report->defaultDateFormat;
  // Which part decides about null depends on the root: a time root needs a time, the others a
  // date. A datetime value holding only a time therefore counts as null.
  bool null = rootType == ROOT_TIME ? !exprHasTime(value) : !exprHasDate(value);
  // The formatter may fill only kDateTextLength characters; the rest of the array is kept for the
  // fraction appended below.
  char text[kDateTextLength + FMT_TIME_FRACTION_MAX + 1];
  gfFormatDateTime(text, kDateTextLength, format, &value, null ? FMT_CHOICE_NULL : FMT_CHOICE_VALUE);
  if (rootType != ROOT_DATE && exprHasTime(value)) fmtAppendTimeFraction(text, sizeof text - 1, &value);
  return text;
}

// The expression a display text shows: a compute object's, or a computed
// column's.
const CompiledExpr* shownExpression(ReportObject* report, ObjectRecord* object, CompiledExpr** format) {
  if (auto* compute = objectAs<ComputeObject>(object)) {
    *format = compute->format;
    return compute->expression;
  }
  if (auto* column = objectAs<ColumnObject>(object)) {
    *format = column->format;
    const TableRecord* table = report->table;
    // Column ids index the slots directly and slot 0 is refused, so with 10 slots the ids 1 to 9
    // are accepted. The format has already been handed back even when the id is refused.
    if (table != nullptr && column->columnId > 0 && column->columnId < table->slotCount)
      return table->columns[column->columnId].compute;
  }
  return nullptr;
}

// A number or date format, or the control's default one when there is none.
const DisplayFormat* orDefault(const DisplayFormat* format, const DisplayFormat* fallback) {
  return format != nullptr ? format : fallback;
}

}  // namespace

char* gfValueToText(ReportObject* report, CompiledExpr* root) {
  if (root == nullptr) return poolCopy(report, "");
  EvalContext ctx = clampedContext(report);
  switch (root->head.type) {
    case ROOT_BOOLEAN: {
      auto* text = static_cast<char*>(shPoolAlloc(report->heap, 8, report->allocTag));
      // Only a result of exactly 1 reads as true, so a null boolean, which is negative, reads as
      // false.
      std::strcpy(text, gfEvalBooleanNode(&root->head, &ctx) == 1 ? "true" : "false");
      return text;
    }
    case ROOT_NUMBER:
    case ROOT_INTEGER: return poolCopy(report, numberText(report, gfEvalNumberNode(&root->head, &ctx)).c_str());
    case ROOT_STRING:
    case ROOT_BITMAP: {
      HeldString value(&ctx, gfEvalStringNode(&root->head, &ctx));
      // The copy is made while the held string is still in scope, so the returned text does not
      // depend on it.
      return poolCopy(report, value.isNull() ? "" : value.text());
    }
    case ROOT_DATE:
    case ROOT_TIME:
    case ROOT_DATETIME: {
      DateTimeValue value = gfEvalDateTimeNode(&root->head, &ctx);
      return poolCopy(report, dateTimeText(report, root->head.type, value).c_str());
    }
    default: return poolCopy(report, "");
  }
}

char* gfValueToDisplayText(ReportObject* report, ObjectRecord* object, COLORREF* colour) {
  *colour = 0;
  CompiledExpr* formatRoot = nullptr;
  const CompiledExpr* root = shownExpression(report, object, &formatRoot);
  const DisplayFormat* format = nullptr;
  if (auto* compiled = exprRootAs<FormatRoot>(formatRoot)) {
    // A format that need not be reevaluated was compiled once and is reused; otherwise the keyword
    // is resolved on each call.
    format = formatRoot->reevaluate == 0 ? compiled->cached : gfResolveFormatKeyword(report, formatRoot);
  }
  uint32_t size = kDisplayBufferSize;
  // Allocated before the root is checked, so every path returns a pool block.
  auto* text = static_cast<char*>(shPoolAlloc(report->heap, size, report->allocTag));
  text[0] = '\0';
  if (root == nullptr) return text;
  EvalContext ctx = clampedContext(report);
  const int width = static_cast<int>(size) - 1;
  switch (root->head.type) {
    case ROOT_BOOLEAN:
      *colour = fmtFormatString(text, width, format, gfEvalBooleanNode(&root->head, &ctx) == 1 ? "true" : "false",
                                FMT_CHOICE_VALUE);
      break;
    case ROOT_NUMBER:
    case ROOT_INTEGER: {
      double value = gfEvalNumberNode(&root->head, &ctx);
      bool null = exprIsNullNumber(value);
      *colour = fmtFormatDouble(text, width, orDefault(format, report->defaultNumberFormat), null ? 0.0 : value,
                                null ? FMT_CHOICE_NULL : FMT_CHOICE_VALUE);
      break;
    }
    case ROOT_STRING:
    case ROOT_BITMAP: {
      HeldString value(&ctx, gfEvalStringNode(&root->head, &ctx));
      uint32_t length = value.isNull() ? 0 : static_cast<uint32_t>(std::strlen(value.text()));
      // Leaves 100 bytes beyond the raw string for what the format adds. A length of 924 still
      // fits the 1024 bytes; 925 grows the block to 1025. The width is taken from the new size
      // afterwards, not from the one computed above.
      if (length + 100 > size) {
        size = length + 100;
        text = static_cast<char*>(shPoolRealloc(report->heap, text, size, report->allocTag));
      }
      *colour = fmtFormatString(text, static_cast<int>(size) - 1, format, value.isNull() ? nullptr : value.text(),
                                value.isNull() ? FMT_CHOICE_NULL : FMT_CHOICE_VALUE);
      break;
    }
    case ROOT_DATE:
    case ROOT_TIME:
    case ROOT_DATETIME: {
      DateTimeValue value = gfEvalDateTimeNode(&root->head, &ctx);
      bool null = root->head.type == ROOT_TIME ? !exprHasTime(value) : !exprHasDate(value);
      // Unlike dateTimeText, a datetime root keeps the datetime default even when the value has no
      // time part.
      const DisplayFormat* fallback = root->head.type == ROOT_TIME ? report->defaultTimeFormat
                                      : root->head.type == ROOT_DATE ? report->defaultDateFormat
                                                                     : report->defaultDateTimeFormat;
      *colour = gfFormatDateTime(text, width, orDefault(format, fallback), &value,
                                 null ? FMT_CHOICE_NULL : FMT_CHOICE_VALUE);
      break;
    }
    default: break;
  }
  return text;
}
