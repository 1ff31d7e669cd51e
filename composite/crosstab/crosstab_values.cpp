// Typed values of source rows, the comparison the crosstab's row sorts use
// (evaluating for a row pointer, or reading stored values of a plain column
// reference), and the value slots of the column records.
#include <cstring>
#include <string>

#include "composite/crosstab/crosstab_engine.h"
#include "data/row_records.h"
#include "data/sharing/share_access.h"
#include "expr/eval/eval_support.h"
#include "expr/eval/evaluators.h"
#include "model/records/report_object.h"
#include "platform/kernel/ansi_text.h"
#include "runtime/decimal/decimal.h"
#include "runtime/values/date_compare.h"

namespace {

// A value as the comparison needs it, for one row.
struct SortValue {
  // Copied from the root's type and used by compareValues to choose the comparison. Both sides of
  // one comparison come from the same root, so looking at one side's type is enough.
  uint16_t rootType = 0;
  bool null = false;
  // Carries booleans as well as numbers, so one numeric comparison serves both.
  double number = 0;
  std::string text;
  DateTimeValue dateTime{};
};

// Brings an evaluation row outside the table back to a row that exists: with 5 rows, row 7 becomes
// 4. The test against 0 has to come second, because an empty table first yields -1 and must still
// end at 0.
EvalContext clampedContext(ReportObject* report) {
  EvalContext ctx{report, report->evalRow, report->table};
  const int32_t rows = exprRowCount(&ctx);
  if (ctx.row >= rows) ctx.row = rows - 1;
  if (ctx.row < 0) ctx.row = 0;
  return ctx;
}

// The copy comes from the report's heap, so whoever receives it must release it there, as
// gfCrossSetSlot does when it replaces a value.
void* piece(ReportObject* report, uint32_t tag, const void* bytes, uint32_t size) {
  void* copy = shPoolAlloc(report->heap, size, tag);
  std::memcpy(copy, bytes, size);
  return copy;
}

// The root's tree, so that a null stays null whatever default the root
// has; the root itself when it is a constant.
const ExprNode* valueNode(const CompiledExpr* root) { return root->tree != nullptr ? root->tree : &root->head; }

// Fills only the member that belongs to the root's type and sets the null flag by that type's own
// rule; the other members keep their defaults.
void evaluate(const EvalContext* ctx, const CompiledExpr* root, SortValue* out) {
  out->rootType = root->head.type;
  switch (root->head.type) {
    case ROOT_BOOLEAN: {
      // A negative result is the null boolean. It is kept in the number too, so gfCrossEvalValue
      // can store it unchanged.
      const int16_t value = gfEvalBooleanNode(valueNode(root), ctx);
      out->null = value < 0;
      out->number = value;
      break;
    }
    case ROOT_NUMBER:
    case ROOT_INTEGER:
      out->number = gfEvalNumberNode(valueNode(root), ctx);
      out->null = exprIsNullNumber(out->number);
      break;
    case ROOT_STRING:
    case ROOT_BITMAP: {
      // Strings are evaluated from the root's head, unlike the other types, which go through
      // valueNode. The text is copied into the result before the holder leaves scope, so the
      // result doesn't depend on it.
      HeldString value(ctx, gfEvalStringNode(&root->head, ctx));
      out->null = value.isNull();
      out->text = value.isNull() ? "" : value.text();
      break;
    }
    case ROOT_DATE:
    case ROOT_DATETIME:
      out->dateTime = gfEvalDateTimeNode(valueNode(root), ctx);
      out->null = !exprHasDate(out->dateTime);
      break;
    case ROOT_TIME:
      out->dateTime = gfEvalDateTimeNode(valueNode(root), ctx);
      // A time is null when its time part is missing, whereas dates and datetimes are judged by
      // their date part.
      out->null = !exprHasTime(out->dateTime);
      break;
    default: out->null = true; break;
  }
}

// Reduces a result of any size to -1, 0 or 1, so every comparison path returns the same three
// values.
int sign(int value) { return value < 0 ? -1 : (value > 0 ? 1 : 0); }

int compareValues(const SortValue& a, const SortValue& b) {
  // Nulls sort before all values and equal each other. Settling this first means that the
  // placeholder contents of a null are never compared.
  if (a.null || b.null) return a.null == b.null ? 0 : (a.null ? -1 : 1);
  switch (a.rootType) {
    case ROOT_STRING:
    case ROOT_BITMAP: return sign(lstrcmp(a.text.c_str(), b.text.c_str()));
    case ROOT_DATE:
    case ROOT_TIME:
    case ROOT_DATETIME: return sign(shCompareDateTime(&a.dateTime, &b.dateTime));
    default: return a.number < b.number ? -1 : (a.number > b.number ? 1 : 0);
  }
}

// The value of `root` for `row` alone: the row stands as the only row of a
// copy of the report's table.
void evaluateForRow(CrosstabSortContext* sort, const RowRecord* row, SortValue* out) {
  // The table record is copied only when its size differs from the scratch buffer's, normally on a
  // context's first use. Later rows reuse that copy, so a context must not be carried over to
  // another table with the same slot count.
  const TableRecord* table = sort->report->table;
  const std::size_t size = tableRecordSize(table->slotCount);
  if (sort->scratch.size() != size) {
    sort->scratch.assign(size, 0);
    std::memcpy(sort->scratch.data(), table, size);
  }
  auto* scratch = reinterpret_cast<TableRecord*>(sort->scratch.data());
  // The row pointer is stored in the context because the scratch table needs the address of a
  // pointer, serving as a row array of length one. The cast only fits the array's type.
  sort->scratchRow = const_cast<RowRecord*>(row);
  scratch->primary.rows = &sort->scratchRow;
  scratch->primary.count = scratch->primary.capacity = 1;
  // Row 0 is the one row of the scratch table, whatever position the row has in the real table.
  const EvalContext ctx{sort->report, 0, scratch};
  evaluate(&ctx, sort->root, out);
}

// Copies the bytes out before comparing, so the stored value needs no particular alignment. If
// neither side is less, as with a NaN, the result is 0.
template <typename Number>
int compareNumbers(const void* a, const void* b) {
  Number left;
  Number right;
  std::memcpy(&left, a, sizeof(Number));
  std::memcpy(&right, b, sizeof(Number));
  return left < right ? -1 : (left > right ? 1 : 0);
}

// Keeps the null order of compareValues, with a missing pointer as the null: null against 5 gives
// -1, null against null gives 0. Types not listed compare as equal.
int compareStored(uint8_t type, const void* a, const void* b) {
  if (a == nullptr || b == nullptr) return a == b ? 0 : (a == nullptr ? -1 : 1);
  const auto* left = static_cast<const DateTimeValue*>(a);
  const auto* right = static_cast<const DateTimeValue*>(b);
  switch (type) {
    case DATATYPE_NUMBER: return compareNumbers<double>(a, b);
    case DATATYPE_REAL: return compareNumbers<float>(a, b);
    case DATATYPE_LONG: return compareNumbers<int32_t>(a, b);
    case DATATYPE_ULONG: return compareNumbers<uint32_t>(a, b);
    case DATATYPE_DECIMAL: return sign(shDecCompare(static_cast<const DEC*>(a), static_cast<const DEC*>(b)));
    case DATATYPE_CHAR: return sign(lstrcmp(static_cast<const char*>(a), static_cast<const char*>(b)));
    case DATATYPE_DATE: return sign(shCompareDate(left, right));
    case DATATYPE_TIME: return sign(shCompareTime(left, right));
    case DATATYPE_DATETIME: return sign(shCompareDateTime(left, right));
    default: return 0;
  }
}

// Compares the two rows' stored values directly, with no expression evaluation. The context must
// have been prepared by gfCrossSetFastCompare, which supplies the column and its type.
int compareFast(const CrosstabSortContext* context, const RowRecord* a, const RowRecord* b) {
  ReportObject* report = context->report;
  const int16_t column = context->fastColumn;
  const uint16_t hook = report->table->valueHook;
  void* left = rowSlot(a, column);
  void* right = rowSlot(b, column);
  if (hook == 0) return compareStored(context->fastType, left, right);
  // With a hook set, both values are passed through gfShareValueIn before the comparison and
  // handed to gfShareValueOut after it. The result is therefore taken before either value is given
  // back.
  left = gfShareValueIn(report, column, hook, left);
  right = gfShareValueIn(report, column, hook, right);
  const int result = compareStored(context->fastType, left, right);
  gfShareValueOut(report, column, hook, left);
  gfShareValueOut(report, column, hook, right);
  return result;
}

// Slots count from 1, so the array always holds one pointer more than its capacity. Index 0 is
// allocated but not used by gfCrossAddSlot or gfCrossSetSlot.
void growRecord(CrosstabWork* work, CrosstabColumn* record) {
  const uint32_t capacity = record->capacity + CROSSTAB_SLOT_STEP;
  auto** slots = static_cast<void**>(
      shPoolReallocHuge(work->heap, record->slots, (capacity + 1u) * sizeof(void*), work->mark, sizeof(void*)));
  // Only the new tail is cleared. A first allocation has nothing to keep and is cleared from index
  // 0; a later one keeps capacity + 1 pointers, including the unused first.
  const uint32_t kept = record->slots != nullptr ? record->capacity + 1u : 0u;
  std::memset(static_cast<void*>(slots + kept), 0, (capacity + 1u - kept) * sizeof(void*));
  record->slots = slots;
  record->capacity = capacity;
}

}  // namespace

// Evaluates at the report's current row and returns a heap copy that the caller owns. A null
// doesn't come back as a null pointer: a null string becomes an empty text of size 1, and a null
// number or date keeps its own null form, which gfCrossValueIsNull recognises.
void* gfCrossEvalValue(ReportObject* report, CompiledExpr* root, uint32_t tag, uint32_t* length) {
  const EvalContext ctx = clampedContext(report);
  SortValue value;
  evaluate(&ctx, root, &value);
  void* result = nullptr;
  uint32_t size = 0;
  switch (root->head.type) {
    case ROOT_BOOLEAN: {
      const int16_t flag = static_cast<int16_t>(value.number);
      size = sizeof flag;
      result = piece(report, tag, &flag, size);
      break;
    }
    case ROOT_NUMBER:
    case ROOT_INTEGER:
      size = sizeof value.number;
      result = piece(report, tag, &value.number, size);
      break;
    case ROOT_STRING:
    case ROOT_BITMAP:
      // The size counts the terminator, so "East" takes 5 bytes.
      size = static_cast<uint32_t>(value.text.size() + 1);
      result = piece(report, tag, value.text.c_str(), size);
      break;
    case ROOT_DATE:
    case ROOT_TIME:
    case ROOT_DATETIME:
      size = sizeof value.dateTime;
      result = piece(report, tag, &value.dateTime, size);
      break;
    default:
      size = 1;
      result = piece(report, tag, "", size);
      break;
  }
  if (length != nullptr) *length = size;
  return result;
}

bool gfCrossValueIsNull(const void* value, uint8_t kind) {
  if (value == nullptr) return true;
  if (kind == DATATYPE_NUMBER) {
    double number;
    std::memcpy(&number, value, sizeof number);
    return exprIsNullNumber(number);
  }
  // Relies on the date kinds being numbered together, from DATATYPE_DATETIME up to DATATYPE_TIME.
  // Kinds outside that range, such as character, are null only when the pointer is.
  if (kind < DATATYPE_DATETIME || kind > DATATYPE_TIME) return false;
  DateTimeValue dateTime;
  std::memcpy(&dateTime, value, sizeof dateTime);
  return kind == DATATYPE_TIME ? !exprHasTime(dateTime) : !exprHasDate(dateTime);
}

// Sort callback for row records. It may write to the context's scratch table, so one context can't
// serve two sorts running at the same time.
int gfCrossCompareRows(void* context, const void* a, const void* b) {
  auto* sort = static_cast<CrosstabSortContext*>(context);
  const auto* left = static_cast<const RowRecord*>(a);
  const auto* right = static_cast<const RowRecord*>(b);
  if (sort->fastColumn != 0) return compareFast(sort, left, right);
  SortValue leftValue;
  SortValue rightValue;
  evaluateForRow(sort, left, &leftValue);
  evaluateForRow(sort, right, &rightValue);
  return compareValues(leftValue, rightValue);
}

// Clears the fast column first, so each early return leaves the context on the evaluating path.
// The root and the report's table must be in place before the call.
void gfCrossSetFastCompare(ReportObject* report, CrosstabSortContext* context, bool on) {
  context->fastColumn = 0;
  context->fastType = 0;
  if (!on || context->root == nullptr) return;
  const auto* reference = exprAs<ColumnRefNode>(context->root->tree);
  const TableRecord* table = report->table;
  // A reference with a row offset reads a different row from the one being compared, so its stored
  // slot would give the wrong value.
  if (reference == nullptr || reference->original != 0 || reference->rowOffset != 0) return;
  // Column 0 is refused because 0 in fastColumn means that the fast path is off.
  if (reference->column < 1 || reference->column >= table->slotCount) return;
  context->fastColumn = reference->column;
  context->fastType = table->columns[reference->column].type;
}

void gfCrossAddSlot(ReportObject*, CrosstabWork* work, int16_t index) {
  CrosstabColumn* record = work->records[index];
  if (record->slots == nullptr || record->used >= record->capacity) growRecord(work, record);
  // The index is raised before the write, so the first slot is 1 and the last equals the capacity,
  // which the extra pointer in growRecord makes room for.
  record->slots[++record->used] = nullptr;
}

// Takes over the value. Rows count from 0 and slots from 1: row 2 on an empty record first adds
// slots 1 to 3, all empty, and then fills slot 3.
void gfCrossSetSlot(ReportObject* report, CrosstabWork* work, int16_t index, int32_t row, void* value) {
  CrosstabColumn* record = work->records[index];
  while (record->used < static_cast<uint32_t>(row) + 1) gfCrossAddSlot(report, work, index);
  // Taken after the slots are added, since growth may move the array. Storing the same pointer
  // again must not free it, hence the second test.
  void*& slot = record->slots[row + 1];
  if (slot != nullptr && slot != value) shPoolFree(report->heap, slot);
  slot = value;
}

// Adds one empty slot to each value record. With 2 row expressions, 3 groups and 2 values the
// records are 2 to 7; columnCount cuts the range short if fewer exist.
void gfCrossPadSlots(ReportObject* report, CrosstabWork* work, int16_t groupCount, int16_t valueCount) {
  const int16_t end = static_cast<int16_t>(work->rowExpressionCount + groupCount * valueCount);
  for (int16_t index = work->rowExpressionCount; index < end && index < work->columnCount; ++index)
    gfCrossAddSlot(report, work, index);
}
