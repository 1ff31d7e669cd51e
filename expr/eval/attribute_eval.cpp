// The typed attribute wrappers: evaluation for the control's evaluation row,
// defaults for null values, the cache in the root, units to pixels, and the
// compile of display-format attributes.
#include "expr/eval/attribute_eval.h"

#include "expr/eval/eval_support.h"
#include "format/display_format.h"
#include "platform/kernel/ansi_text.h"
#include "render/units.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/text/text_helpers.h"

namespace {

// Built anew for each evaluation, so it takes the control's evaluation row as it is at that
// moment.
EvalContext evaluationContext(ReportObject* report) { return EvalContext{report, report->evalRow, report->table}; }

void settleConstant(CompiledExpr& root) {
  // A root with a tree keeps its flag as it was, since its value can change with the row.
  if (root.tree == nullptr) root.reevaluate = 0;
}

// The axis belongs to the root, so a value and its default are converted alike; a root with no
// axis keeps its plain number.
int32_t toPixels(ReportObject* report, const IntegerRoot& root, int32_t value) {
  switch (root.axis) {
    case AXIS_HORIZONTAL: return gfUnitsToPixelsX(report, value);
    case AXIS_VERTICAL: return gfUnitsToPixelsY(report, value);
    default: return value;
  }
}

// The format texts that name locale settings and must follow them.
bool namesLocaleFormat(const char* text) {
  // The whole text must match, in any case. Null is allowed for, because both the value and the
  // default text can be missing.
  return text != nullptr &&
         (lstrcmpi(text, "[currency]") == 0 || lstrcmpi(text, "[shortdate]") == 0 || lstrcmpi(text, "[longdate]") == 0);
}

}  // namespace

int16_t gfEvalBoolean(ReportObject* report, CompiledExpr* root) {
  auto* boolean = exprRootAs<BooleanRoot>(root);
  if (boolean == nullptr) return 0;
  // A constant's value is the default it was compiled with.
  if (root->tree == nullptr) {
    root->reevaluate = 0;
    boolean->cached = boolean->defaultValue;
    return boolean->cached;
  }
  EvalContext ctx = evaluationContext(report);
  // The root's own head is passed, and the evaluator goes on from there to the tree.
  int16_t value = gfEvalBooleanNode(&root->head, &ctx);
  // A negative answer means that the tree was nested too deeply to evaluate; the default stands in
  // for it. So -1 gives the default, 0 gives 0 and 1 gives 1.
  boolean->cached = value < 0 ? boolean->defaultValue : (value > 0 ? 1 : 0);
  root->reevaluate = 0;
  return boolean->cached;
}

double gfEvalNumber(ReportObject* report, CompiledExpr* root) {
  auto* number = exprRootAs<NumberRoot>(root);
  if (number == nullptr) return 0.0;
  EvalContext ctx = evaluationContext(report);
  double value = gfEvalNumberNode(root->tree, &ctx);
  // The default replaces a null before the value is cached, so readers of the cache need no null
  // test of their own for the tree's result.
  number->cached = exprIsNullNumber(value) ? number->defaultValue : value;
  settleConstant(*root);
  return number->cached;
}

int32_t gfEvalInteger(ReportObject* report, CompiledExpr* root) {
  auto* integer = exprRootAs<IntegerRoot>(root);
  if (integer == nullptr) return 0;
  EvalContext ctx = evaluationContext(report);
  double value = gfEvalNumberNode(root->tree, &ctx);
  // The fraction goes before the conversion: 10.9 counts as 10 units, and those become pixels.
  int32_t units = exprIsNullNumber(value) ? integer->defaultValue : exprTruncate(value);
  settleConstant(*root);
  // The cache holds pixels for a root with an axis, so its readers must not convert again.
  integer->cached = toPixels(report, *integer, units);
  return integer->cached;
}

int32_t gfEvalIntegerDefault(ReportObject* report, CompiledExpr* root) {
  const auto* integer = exprRootAs<IntegerRoot>(root);
  return integer != nullptr ? toPixels(report, *integer, integer->defaultValue) : 0;
}

DateTimeValue gfEvalDateTime(ReportObject* report, CompiledExpr* root) {
  auto* dateTime = exprRootAs<DateTimeRoot>(root);
  if (dateTime == nullptr) {
    // Both parts are marked as missing, so that tests for a date and for a time both fail.
    DateTimeValue none{};
    none.year = kNoDatePart;
    none.hour = kNoTimePart;
    return none;
  }
  EvalContext ctx = evaluationContext(report);
  DateTimeValue value = gfEvalDateTimeNode(root->tree, &ctx);
  // A time attribute has no date part: it keeps a value that has a time.
  bool present = root->head.type == ROOT_TIME ? exprHasTime(value) : exprHasDate(value);
  dateTime->cached = present ? value : dateTime->defaultValue;
  settleConstant(*root);
  return dateTime->cached;
}

const char* gfEvalString(ReportObject* report, CompiledExpr* root) {
  auto* string = exprRootAs<StringRoot>(root);
  if (string == nullptr) return nullptr;
  // The pointer handed out by the previous call ends here.
  shPoolFree(report->heap, string->cached);
  EvalContext ctx = evaluationContext(report);
  HeldString value(&ctx, gfEvalStringNode(root->tree, &ctx));
  const char* text = value.isNull() ? string->defaultText : value.text();
  // The text may belong to `value`, which is released on return, or be the root's default. Copying
  // both kinds gives the cache a piece of its own, which the next call can free without touching
  // the default.
  string->cached = text != nullptr ? shStrDup(report->heap, text, report->allocTag) : nullptr;
  settleConstant(*root);
  return string->cached;
}

DisplayFormat* gfResolveFormatKeyword(ReportObject* report, CompiledExpr* root) {
  auto* format = exprRootAs<FormatRoot>(root);
  if (format == nullptr) return nullptr;
  shPoolFree(report->heap, format->cached);
  EvalContext ctx = evaluationContext(report);
  HeldString value(&ctx, gfEvalStringNode(root->tree, &ctx));
  const char* text = value.isNull() ? format->defaultText : value.text();
  settleConstant(*root);
  format->cached = fmtCompileForType(report, text, format->columnType);
  // This has to come after settleConstant, which clears the flag of a constant. For a constant
  // "[currency]" the flag goes to 0 and then back to 1.
  if (namesLocaleFormat(text)) root->reevaluate = 1;
  return format->cached;
}
