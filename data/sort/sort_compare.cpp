// The row comparator of the table sort, with its direct reads of stored
// column values for plain column keys.
#include "data/sort/sort_compare.h"

#include <algorithm>

#include "data/key_compare.h"
#include "data/row_records.h"
#include "data/single_row_context.h"
#include "expr/eval/eval_support.h"
#include "expr/tree/expr_tree.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/kernel/ansi_text.h"
#include "runtime/containers/heap_sort.h"
#include "runtime/decimal/decimal.h"

namespace {

// Above this many rows the pointer array no longer fits the small sort.
constexpr int32_t kHugeSortRows = 16000;

// Brings a comparison result down to -1, 0 or 1, so that a descending key can negate it without
// overflow.
int sign(int value) { return value < 0 ? -1 : value > 0 ? 1 : 0; }

bool isDateTimeColumn(uint8_t type) {
  return type == DATATYPE_DATETIME || type == DATATYPE_DATE || type == DATATYPE_TIME;
}

// The direct access of a key over a reference to `column`, or SORT_EVALUATED.
SortKeyAccess directAccess(uint16_t rootType, uint16_t nodeType, uint8_t columnType) {
  // Three types have to agree before the stored value may be read in place: the key's result, the
  // kind of reference and the column's own storage. A number key over a long column is read as a
  // 32-bit integer, for example, while any pairing not listed goes through the evaluator.
  switch (rootType) {
    case ROOT_NUMBER:
      if (nodeType != NODE_COLUMN_NUMBER) return SORT_EVALUATED;
      switch (columnType) {
        case DATATYPE_DECIMAL: return SORT_DIRECT_DECIMAL;
        case DATATYPE_LONG: return SORT_DIRECT_LONG;
        case DATATYPE_REAL: return SORT_DIRECT_REAL;
        case DATATYPE_ULONG: return SORT_DIRECT_ULONG;
        case DATATYPE_NUMBER: return SORT_DIRECT_NUMBER;
        default: return SORT_EVALUATED;
      }
    case ROOT_STRING:
      return nodeType == NODE_COLUMN_STRING && columnType == DATATYPE_CHAR ? SORT_DIRECT_STRING : SORT_EVALUATED;
    case ROOT_DATETIME:
    case ROOT_DATE:
    case ROOT_TIME: {
      // The range test takes the date and time node types as one consecutive run from
      // NODE_COLUMN_DATE to NODE_COLUMN_DATETIME; a renumbering has to keep them together.
      if (nodeType < NODE_COLUMN_DATE || nodeType > NODE_COLUMN_DATETIME || !isDateTimeColumn(columnType)) {
        return SORT_EVALUATED;
      }
      return rootType == ROOT_DATETIME ? SORT_DIRECT_DATETIME
             : rootType == ROOT_DATE   ? SORT_DIRECT_DATE
                                       : SORT_DIRECT_TIME;
    }
    default: return SORT_EVALUATED;
  }
}

KeyOrder compareTexts(const char* x, const char* y) {
  // Two NULLs tie and a lone NULL sorts lower. The true marks the result as decided by NULL, which
  // keeps compareFrom from negating it: NULL against a text gives -1 under a descending key as
  // well.
  if (x == nullptr || y == nullptr) return {x == y ? 0 : x == nullptr ? -1 : 1, true};
  return {sign(lstrcmp(x, y)), false};
}

KeyOrder compareDecimals(const DEC* x, const DEC* y) {
  if (x == nullptr || y == nullptr) return {x == y ? 0 : x == nullptr ? -1 : 1, true};
  return {sign(shDecCompare(x, y)), false};
}

// Long, real and ulong columns: NULL is the lowest value, and a descending
// key reverses that decision too.
template <typename Stored>
KeyOrder compareLowestNull(const void* x, const void* y) {
  // The flag stays false here, so a descending key turns the -1 of a NULL into 1 and the NULL goes
  // last.
  if (x == nullptr || y == nullptr) return {x == y ? 0 : x == nullptr ? -1 : 1, false};
  const Stored a = *static_cast<const Stored*>(x);
  const Stored b = *static_cast<const Stored*>(y);
  // Compared rather than subtracted, since the difference of two 32-bit values can overflow or
  // wrap.
  return {a < b ? -1 : a > b ? 1 : 0, false};
}

double storedNumber(const void* value) {
  // A missing value becomes the expression null number, which leaves the treatment of NULL to
  // gfKeyCompareNumbers.
  return value != nullptr ? *static_cast<const double*>(value) : EXPR_NULL_NUMBER;
}

DateTimeValue storedDateTime(const void* value) {
  return value != nullptr ? *static_cast<const DateTimeValue*>(value) : exprNullDateTime();
}

KeyOrder compareDirect(SortKeyAccess access, const void* x, const void* y) {
  switch (access) {
    case SORT_DIRECT_NUMBER: return gfKeyCompareNumbers(storedNumber(x), storedNumber(y));
    case SORT_DIRECT_STRING: return compareTexts(static_cast<const char*>(x), static_cast<const char*>(y));
    case SORT_DIRECT_DATETIME:
    case SORT_DIRECT_DATE:
    case SORT_DIRECT_TIME: return gfKeyCompareDateTimes(storedDateTime(x), storedDateTime(y));
    case SORT_DIRECT_DECIMAL: return compareDecimals(static_cast<const DEC*>(x), static_cast<const DEC*>(y));
    case SORT_DIRECT_LONG: return compareLowestNull<int32_t>(x, y);
    case SORT_DIRECT_REAL: return compareLowestNull<float>(x, y);
    case SORT_DIRECT_ULONG: return compareLowestNull<uint32_t>(x, y);
    default: return {0, false};
  }
}

KeyOrder compareEvaluated(const SortRun& run, const CompiledExpr* root, RowRecord* x, RowRecord* y) {
  const int16_t kind = gfKeyKindOfRoot(root->head.type);
  // A kind without an order ties, and the next key decides.
  if (kind < 0) return {0, false};
  // Both calls share the one-row context, so the left value is taken before at(y) replaces the row
  // that context sees.
  RowKeyValue left = gfKeyValueAt(&root->head, kind, run.rows->at(x));
  RowKeyValue right = gfKeyValueAt(&root->head, kind, run.rows->at(y));
  const KeyOrder order = gfKeyCompareValues(left, right);
  // The order is already held in a local, so the values can go back to the report's heap before it
  // is returned.
  gfKeyValueRelease(run.report->heap, &left);
  gfKeyValueRelease(run.report->heap, &right);
  return order;
}

// The order of rows x and y by the keys from `first` on.
int compareFrom(const SortRun& run, int16_t first, RowRecord* x, RowRecord* y) {
  for (int16_t k = first; k < run.keys->count; ++k) {
    const SortKey& key = run.keys->keys[k];
    // A key without an expression has no say in the order.
    if (key.root == nullptr) continue;
    const SortKeyAccess access = run.access[k];
    const KeyOrder order = access == SORT_EVALUATED
                               ? compareEvaluated(run, key.root, x, y)
                               : compareDirect(access, rowSlot(x, run.columns[k]), rowSlot(y, run.columns[k]));
    // The first key that does not tie settles the order. With keys 1 ascending and 2 descending,
    // rows (5, 10) and (5, 20) tie on the first; the second gives -1, negated to 1, so the row
    // with 20 comes first.
    if (order.result != 0) return key.descending != 0 && !order.decidedByNull ? -order.result : order.result;
  }
  return 0;
}

// A row with its first key's stored number taken out beside it, so that
// most comparisons read neither the row nor its value.
struct DecoratedRow {
  RowRecord* row;
  double number;
  // Kept apart from the number because 0 is also an ordinary stored value.
  bool isNull;
};

// Signed and unsigned 32-bit integers and floats all convert to double exactly, so comparing the
// doubles gives the order of the stored values. Decimals are left to shDecCompare.
bool decoratesFirstKey(SortKeyAccess access) {
  switch (access) {
    case SORT_DIRECT_NUMBER:
    case SORT_DIRECT_LONG:
    case SORT_DIRECT_REAL:
    case SORT_DIRECT_ULONG: return true;
    default: return false;
  }
}

DecoratedRow decorate(SortKeyAccess access, RowRecord* row, int16_t column) {
  const void* value = rowSlot(row, column);
  DecoratedRow entry{row, 0, value == nullptr};
  if (value == nullptr) return entry;
  switch (access) {
    case SORT_DIRECT_NUMBER: entry.number = *static_cast<const double*>(value); break;
    case SORT_DIRECT_LONG: entry.number = *static_cast<const int32_t*>(value); break;
    case SORT_DIRECT_REAL: entry.number = *static_cast<const float*>(value); break;
    // Stands for SORT_DIRECT_ULONG, the one access left of those decoratesFirstKey accepts.
    default: entry.number = *static_cast<const uint32_t*>(value); break;
  }
  return entry;
}

// The first key over two decorated rows, by the rules of compareDirect.
int compareDecorated(SortKeyAccess access, bool descending, const DecoratedRow& x, const DecoratedRow& y) {
  int result = 0;
  if (x.isNull || y.isNull) {
    result = x.isNull == y.isNull ? 0 : x.isNull ? -1 : 1;
    // A number column returns before the direction is applied, a long, real or ulong column does
    // not. Descending, NULL against 7 therefore stays -1 (NULL first) for a number column and
    // becomes 1 (NULL last) for a long one.
    if (access == SORT_DIRECT_NUMBER) return result;
  } else {
    result = x.number < y.number ? -1 : x.number > y.number ? 1 : 0;
  }
  return descending ? -result : result;
}

void sortByDecoratedNumbers(const SortRun& sort, SortKeyAccess access, RowRecord** rows, int32_t count) {
  const bool descending = sort.keys->keys[0].descending != 0;
  std::vector<DecoratedRow> entries;
  entries.reserve(static_cast<std::size_t>(count));
  // The sort moves these entries, and the caller's array is rewritten only once the order is
  // final.
  for (int32_t row = 0; row < count; ++row) entries.push_back(decorate(access, rows[row], sort.columns[0]));
  std::stable_sort(entries.begin(), entries.end(), [&](const DecoratedRow& x, const DecoratedRow& y) {
    // The first key is settled by the numbers, so a tie goes on from key 1. A full tie has to
    // answer false, as stable_sort expects a strict "less than"; that also keeps equal rows in
    // place.
    const int first = compareDecorated(access, descending, x, y);
    return (first != 0 ? first : compareFrom(sort, 1, x.row, y.row)) < 0;
  });
  for (int32_t row = 0; row < count; ++row) rows[row] = entries[static_cast<std::size_t>(row)].row;
}

// A row with the sort prefix of its first key's text beside it. The prefix
// of a NULL and of an empty text is 0: such rows, and rows whose prefixes
// tie, are compared by the rows themselves.
struct PrefixedRow {
  uint64_t prefix;
  RowRecord* row;
};

void sortByTextPrefixes(const SortRun& sort, RowRecord** rows, int32_t count) {
  const bool descending = sort.keys->keys[0].descending != 0;
  const int16_t column = sort.columns[0];
  std::vector<PrefixedRow> entries;
  entries.reserve(static_cast<std::size_t>(count));
  for (int32_t row = 0; row < count; ++row) {
    entries.push_back({AnsiSortPrefix(static_cast<const char*>(rowSlot(rows[row], column))), rows[row]});
  }
  std::stable_sort(entries.begin(), entries.end(), [&](const PrefixedRow& x, const PrefixedRow& y) {
    // The prefixes decide only when both are nonzero and differ. This needs AnsiSortPrefix to
    // order texts as lstrcmp does, or the two branches would contradict each other.
    if (x.prefix != y.prefix && x.prefix != 0 && y.prefix != 0) {
      return descending ? x.prefix > y.prefix : x.prefix < y.prefix;
    }
    // Starts at key 0, not 1: texts with equal prefixes may still differ further on, and a prefix
    // of 0 does not tell a NULL from an empty text.
    return compareFrom(sort, 0, x.row, y.row) < 0;
  });
  for (int32_t row = 0; row < count; ++row) rows[row] = entries[static_cast<std::size_t>(row)].row;
}

}  // namespace

int gfSortCompareRows(void* data, const void* a, const void* b) {
  return compareFrom(*static_cast<const SortRun*>(data), 0, static_cast<RowRecord*>(const_cast<void*>(a)),
                     static_cast<RowRecord*>(const_cast<void*>(b)));
}

void gfSortRowsByKeys(SortRun* run, RowRecord** rows, int32_t count) {
  const SortRun& sort = *run;
  // The count is tested first because an empty key list has no access[0] to read.
  const SortKeyAccess access = sort.keys->count > 0 && sort.keys->keys[0].root != nullptr ? sort.access[0] : SORT_EVALUATED;
  if (access == SORT_DIRECT_STRING) {
    sortByTextPrefixes(sort, rows, count);
  } else if (decoratesFirstKey(access)) {
    sortByDecoratedNumbers(sort, access, rows, count);
  } else {
    // Evaluated, decimal and date or time first keys sort the pointers directly, running the full
    // comparison each time.
    std::stable_sort(rows, rows + count,
                     [&sort](RowRecord* x, RowRecord* y) { return compareFrom(sort, 0, x, y) < 0; });
  }
}

SortKeyAccess gfSortKeyAccess(const TableRecord* table, const CompiledExpr* root, int16_t* column) {
  const auto* reference = root != nullptr ? exprAs<ColumnRefNode>(root->tree) : nullptr;
  // Only a plain reference to the row's own current value qualifies. One with an offset, such as
  // x[1], or one to the original value needs the evaluator.
  if (reference == nullptr || reference->original != 0 || reference->rowOffset != 0) return SORT_EVALUATED;
  // Columns are numbered from 1: with a slotCount of 4, columns 1 to 3 pass.
  if (reference->column < 1 || reference->column >= table->slotCount) return SORT_EVALUATED;
  const SortKeyAccess access = directAccess(root->head.type, reference->head.type, table->columns[reference->column].type);
  // Left untouched for an evaluated key, which keeps the 0 gfSortPlanKeys put there.
  if (access != SORT_EVALUATED) *column = reference->column;
  return access;
}

KeyOrder gfSortCompareStored(SortKeyAccess access, const void* x, const void* y) { return compareDirect(access, x, y); }

void gfSortPlanKeys(SortRun* run) {
  const TableRecord* table = run->report->table;
  const int16_t count = run->keys != nullptr ? run->keys->count : 0;
  // Both arrays get one entry per key, since compareFrom indexes them by key number; assign also
  // clears an earlier plan. A null key list gives an empty plan.
  run->access.assign(static_cast<std::size_t>(count), SORT_EVALUATED);
  run->columns.assign(static_cast<std::size_t>(count), 0);
  for (int16_t k = 0; k < count; ++k) {
    run->access[k] = gfSortKeyAccess(table, run->keys->keys[k].root, &run->columns[k]);
  }
}

void tblHeapSortRows(void* data, RowRecord** rows, int32_t count, int (*compare)(void*, const void*, const void*)) {
  auto** items = reinterpret_cast<void**>(rows);
  // Exactly 16000 rows still take the small sort, whose count is passed in 16 bits; 16001 go to
  // the huge one.
  if (count > kHugeSortRows) {
    shHeapSortHuge(data, items, static_cast<uint32_t>(count), compare);
  } else {
    shHeapSortEx(data, items, static_cast<uint16_t>(count), compare);
  }
}
