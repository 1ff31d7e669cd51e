// The computed-field registry and the evaluation of a compute for one row.
#include "control/api/compute_fields.h"

#include <cstring>

#include "control/api/api_codes.h"
#include "expr/compile/compiler.h"
#include "expr/eval/attribute_eval.h"
#include "expr/eval/evaluation_row.h"
#include "expr/eval/evaluators.h"
#include "expr/tree/node_types.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "platform/kernel/ansi_text.h"
#include "runtime/decimal/decimal_convert.h"
#include "runtime/values/date_time_value.h"

namespace {

// Gives compute objects numeric ids and reads their values by evaluating their expressions. The
// registry is an array on the report, and an id is the first compute id plus the array position.
// Registration has to come first, since the readers find their object through that id. The readers
// hold no cached value: text goes through the display formatter, while numbers and date-times go
// straight to the evaluators.
CompiledExpr* expressionOf(ReportObject* report, int16_t id) {
  auto* compute = objectAs<ComputeObject>(gfApiComputeObject(report, id));
  return compute != nullptr ? compute->expression : nullptr;
}

}  // namespace

int16_t gfApiRegisterCompute(ReportObject* report, ObjectRecord* object) {
  // Registering twice returns the first id: the object in slot 0 has 1001, the one in slot 1 has
  // 1002.
  for (int16_t slot = 0; slot < report->computeFieldCount; ++slot) {
    if (report->computeFields[slot] == object) return static_cast<int16_t>(GF_API_FIRST_COMPUTE_ID + slot);
  }
  const int16_t count = static_cast<int16_t>(report->computeFieldCount + 1);
  // The array grows by one slot per new object. Order is kept in the copy, so ids already handed
  // out stay valid.
  auto* grown = static_cast<ObjectRecord**>(
      shPoolAlloc(report->heap, sizeof(ObjectRecord*) * static_cast<uint32_t>(count), report->allocTag));
  // With no fields registered there is no old array to copy or free.
  if (report->computeFieldCount > 0) {
    std::memcpy(grown, report->computeFields, sizeof(ObjectRecord*) * static_cast<size_t>(report->computeFieldCount));
    shPoolFree(report->heap, report->computeFields);
  }
  grown[count - 1] = object;
  report->computeFields = grown;
  report->computeFieldCount = count;
  return static_cast<int16_t>(GF_API_FIRST_COMPUTE_ID + count - 1);
}

ObjectRecord* gfApiComputeObject(ReportObject* report, int16_t id) {
  const int slot = id - GF_API_FIRST_COMPUTE_ID;
  // Ids below 1001 give a negative slot and ids past the last one a slot beyond the count; both
  // yield null.
  if (slot < 0 || slot >= report->computeFieldCount) return nullptr;
  return report->computeFields[slot];
}

int16_t gfApiComputeGetString(ReportObject* report, int16_t id, int32_t row, char* buffer, int length,
                              char** allocated, PoolHeap* heap, AllocMark tag, int16_t* textLength) {
  ObjectRecord* object = gfApiComputeObject(report, id);
  if (objectAs<ComputeObject>(object) == nullptr) return GF_API_BAD_COLUMN;
  char* text = nullptr;
  {
    // The block limits the evaluation row to the formatting call, so it ends before the text is
    // handed on.
    EvaluationRow at(report, row);
    COLORREF colour = 0;
    text = gfValueToDisplayText(report, object, &colour);
  }
  if (text == nullptr) return GF_API_NULL;
  const auto size = static_cast<uint32_t>(std::strlen(text));
  // The allocated copy includes the terminator, but the length reported leaves it out. The caller
  // owns this copy.
  if (length == 0 && heap != nullptr && allocated != nullptr) {
    *allocated = static_cast<char*>(shPoolAlloc(heap, size + 1, tag));
    std::memcpy(*allocated, text, size + 1);
    if (textLength != nullptr) *textLength = static_cast<int16_t>(size);
  } else if (length > 0 && buffer != nullptr) {
    // If neither form of output fits the arguments, nothing is copied and the result is still 0,
    // which tells that the compute has a text.
    lstrcpyn(buffer, text, length);
  }
  // The formatted text comes from the report's heap and is released here in every case where there
  // was one.
  shPoolFree(report->heap, text);
  return 0;
}

int16_t gfApiComputeGetNumber(ReportObject* report, int16_t id, int32_t row, double* out) {
  CompiledExpr* expression = expressionOf(report, id);
  if (expression == nullptr) return GF_API_BAD_COLUMN;
  const EvalContext context{report, row, report->table};
  const double value = gfEvalNumberNode(&expression->head, &context);
  // The evaluator marks a null result with a special number, which is turned into a code here; the
  // output is then left unchanged.
  if (value == EXPR_NULL_NUMBER) return GF_API_NULL;
  *out = value;
  return 0;
}

int16_t gfApiComputeGetDecimal(ReportObject* report, int16_t id, int32_t row, DEC* out) {
  double value = 0;
  // The decimal is converted from a double, so it carries no more precision than a double does.
  const int16_t code = gfApiComputeGetNumber(report, id, row, &value);
  if (code == 0) shDecFromDouble(out, value);
  return code;
}

int16_t gfApiComputeGetDateTime(ReportObject* report, int16_t id, int32_t row, DateTimeValue* out) {
  CompiledExpr* expression = expressionOf(report, id);
  if (expression == nullptr) return GF_API_BAD_COLUMN;
  const EvalContext context{report, row, report->table};
  const DateTimeValue value = gfEvalDateTimeNode(&expression->head, &context);
  // Both parts must be missing for a null result; a date alone or a time alone is a value.
  if (value.year == kNoDatePart && value.hour == kNoTimePart) {  // neither a date nor a time part
    return GF_API_NULL;
  }
  *out = value;
  return 0;
}

int16_t gfApiComputeGetLength(ReportObject* report, int16_t id, int32_t) {
  CompiledExpr* expression = expressionOf(report, id);
  if (expression == nullptr) return GF_API_BAD_COLUMN;
  // The length comes from the expression and not from a row's value. The root's head stands in
  // when there is no tree.
  return static_cast<int16_t>(gfExprResultLength(report, expression->tree != nullptr ? expression->tree : &expression->head));
}

int16_t gfApiComputeGetType(ReportObject* report, int16_t id) {
  CompiledExpr* expression = expressionOf(report, id);
  if (expression == nullptr) return GF_API_BAD_COLUMN;
  // The class follows the kind of the compiled root, so nothing is evaluated. Boolean results
  // count as text, class 1.
  switch (expression->head.type) {
    case ROOT_NUMBER:
    case ROOT_INTEGER: return 2;
    case ROOT_DATE: return 4;
    case ROOT_TIME: return 5;
    case ROOT_DATETIME: return 3;
    case ROOT_BOOLEAN:
    case ROOT_STRING:
    case ROOT_FORMAT:
    case ROOT_BITMAP:
    case ROOT_POINTER:
    case ROOT_CONSTANT: return 1;
    default: return GF_API_BAD_COLUMN;
  }
}
