// Deciding per row which listed objects repeat the row above, by the
// column's data type or by a computed field's display text.
#include "render/suppress/suppress_repeats.h"

#include <cstring>
#include <string>
#include <vector>

#include "data/groups/group_band_record.h"
#include "data/row_records.h"
#include "data/sharing/share_access.h"
#include "expr/eval/attribute_eval.h"
#include "model/records/band_record.h"
#include "model/records/object_record.h"
#include "model/records/processing_kinds.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/kernel/ansi_text.h"
#include "render/geometry/object_geometry.h"
#include "render/painters/column_text.h"
#include "runtime/decimal/decimal.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/values/date_compare.h"

namespace {

// Decides for one row which objects of the suppress list repeat the row above, and leaves the
// answer in their flag words. gfSuppressLinkList first turns the list of names into object
// pointers; tblSuppressRepeats then walks them in order for each row it is given. The walk carries
// a single yes or no from object to object, which starts as no when startsAfresh says so. Columns
// are compared by value and computed fields by text, and both comparisons settle nulls in
// compareNullable.
enum class Repeat { Same, Differs };

// True when two non-null values of a column of `type` are equal. Types
// whose values are not compared (blobs, OLE objects and unknown codes)
// always count as equal.
bool equalValues(uint8_t type, const void* a, const void* b) {
  switch (type) {
    case DATATYPE_CHAR: return lstrcmp(static_cast<const char*>(a), static_cast<const char*>(b)) == 0;
    // A timestamp is a fixed-size record that may hold zero bytes.
    case DATATYPE_TIMESTAMP: return std::memcmp(a, b, kTimestampValueBytes) == 0;
    // Exact comparison without tolerance: 1.0 and 1.00 are the same double and repeat, while a NaN
    // differs even from itself and is shown.
    case DATATYPE_NUMBER: return *static_cast<const double*>(a) == *static_cast<const double*>(b);
    case DATATYPE_DATETIME:
      return shCompareDateTime(static_cast<const DateTimeValue*>(a), static_cast<const DateTimeValue*>(b)) == 0;
    case DATATYPE_DATE:
      return shCompareDate(static_cast<const DateTimeValue*>(a), static_cast<const DateTimeValue*>(b)) == 0;
    case DATATYPE_TIME:
      return shCompareTime(static_cast<const DateTimeValue*>(a), static_cast<const DateTimeValue*>(b)) == 0;
    case DATATYPE_DECIMAL: return shDecCompare(static_cast<const DEC*>(a), static_cast<const DEC*>(b)) == 0;
    case DATATYPE_REAL: return *static_cast<const float*>(a) == *static_cast<const float*>(b);
    // Signed and unsigned share a case because equality depends on the 32 bits alone.
    case DATATYPE_LONG:
    case DATATYPE_ULONG: return *static_cast<const int32_t*>(a) == *static_cast<const int32_t*>(b);
    // Keeps such a column from breaking the chain for the objects after it. A null beside a value
    // still differs, since compareNullable settles that before it calls this function.
    default: return true;
  }
}

// Two values, either possibly null: both null repeat, one null differs.
template <typename Equal>
Repeat compareNullable(const void* a, const void* b, Equal equal) {
  // Both null tests must come before equal, which reads through the two pointers.
  if (a == nullptr && b == nullptr) return Repeat::Same;
  if (a == nullptr || b == nullptr) return Repeat::Differs;
  return equal(a, b) ? Repeat::Same : Repeat::Differs;
}

Repeat compareColumn(ReportObject* report, ColumnObject* column, int32_t row) {
  TableRecord* table = report->table;
  const int16_t id = column->columnId;
  // Valid ids run from 1 to slotCount - 1, so a slotCount of 3 admits 1 and 2. Any other id counts
  // as repeating, which leaves the decision to the objects before it.
  if (table == nullptr || id < 1 || id >= table->slotCount) return Repeat::Same;
  const uint8_t type = table->columns[id].type;
  void* a = rowSlot(table->primary.rows[row], id);
  // Needs row to be at least 1 and below the row count; startsAfresh answers true for other rows,
  // and then no comparison is made.
  void* b = rowSlot(table->primary.rows[row - 1], id);
  const uint16_t hook = table->valueHook;
  if (hook != 0) {
    a = gfShareValueIn(report, id, hook, a);
    b = gfShareValueIn(report, id, hook, b);
  }
  const Repeat result = compareNullable(a, b, [type](const void* x, const void* y) { return equalValues(type, x, y); });
  // Values taken in through the hook are handed back with the same id and hook, and only after the
  // comparison has finished reading them.
  if (hook != 0) {
    gfShareValueOut(report, id, hook, a);
    gfShareValueOut(report, id, hook, b);
  }
  return result;
}

// Produces the field's text for both rows by moving evalRow, and puts evalRow back before
// comparing. Values that differ but display alike therefore count as repeats. Both texts are freed
// here, and the colour is not used.
Repeat compareComputed(ReportObject* report, ObjectRecord* object, int32_t row) {
  const int32_t saved = report->evalRow;
  COLORREF colour = 0;
  report->evalRow = row;
  char* a = gfValueToDisplayText(report, object, &colour);
  report->evalRow = row - 1;
  char* b = gfValueToDisplayText(report, object, &colour);
  report->evalRow = saved;
  const Repeat result = compareNullable(a, b, [](const void* x, const void* y) {
    return lstrcmp(static_cast<const char*>(x), static_cast<const char*>(y)) == 0;
  });
  if (a != nullptr) shPoolFree(report->heap, a);
  if (b != nullptr) shPoolFree(report->heap, b);
  return result;
}

int32_t pageOf(const ReportObject* report, int32_t row) {
  // A row without a view counts as page 0, so two such rows count as being on the same page.
  const RowViewState* view = gfLayoutRowView(report, row);
  return view != nullptr ? view->page : 0;
}

// True when `row` shows every listed value whatever the row above holds.
bool startsAfresh(ReportObject* report, int32_t row) {
  const TableRecord* table = report->table;
  // The null test has to precede the reads of table, and the bounds tests keep later code from
  // reaching for a row that does not exist.
  if (row <= 0 || table == nullptr || row >= table->primary.count || row == table->firstRowOnPage) return true;
  const RowViewState* view = gfLayoutRowView(report, row);
  if (report->processing != PROCESSING_CROSSTAB && view != nullptr && view->groupBands != nullptr &&
      view->groupBands->firstHeader != nullptr) {
    return true;
  }
  const bool laterNewspaperColumn =
      (report->stateFlags & STATE_PRINTING) != 0 && report->layout.newspaperColumn >= 2;
  // If row 39 lies on page 1 and row 40 on page 2, row 40 shows everything.
  return laterNewspaperColumn && pageOf(report, row) != pageOf(report, row - 1);
}

}  // namespace

void tblSuppressRepeats(ReportObject* report, int32_t row) {
  const bool fresh = startsAfresh(report, row);
  bool same = !fresh;
  for (int16_t i = 0; i < report->sparseObjectCount; ++i) {
    ObjectRecord* object = report->sparseObjects[i];
    if (object == nullptr) continue;
    // Once false, same stays false for the rest of the list, and no further values are compared.
    // With rows (1, "y") and (2, "y") the first object differs, so the second is shown although
    // its text repeats.
    if (same) {
      if (auto* column = objectAs<ColumnObject>(object)) {
        same = compareColumn(report, column, row) == Repeat::Same;
      } else if (object->kind == KIND_COMPUTE) {
        same = compareComputed(report, object, row) == Repeat::Same;
      }
    }
    if (same) {
      object->flags |= OBJFLAG_SUPPRESSED;
    } else {
      // The mark must be cleared as well as set, since the flag word still holds the answer for
      // the row examined before. The cast brings the complement, which is an int, back to 16 bits.
      object->flags &= static_cast<uint16_t>(~OBJFLAG_SUPPRESSED);
    }
  }
}

void gfSuppressLinkList(ReportObject* report) {
  // The old list is dropped and the count zeroed before any early return, so each of those leaves
  // an empty list and no stale pointers.
  if (report->sparseObjects != nullptr) shPoolFree(report->heap, report->sparseObjects);
  report->sparseObjects = nullptr;
  report->sparseObjectCount = 0;
  if (report->sparseNames == nullptr || report->detail == nullptr) return;
  std::vector<ObjectRecord*> found;
  const std::string names = report->sparseNames;
  // Start may equal the size, as after a closing TAB; that pass yields an empty name, which the
  // inner loop skips, and the next start ends the loop.
  for (std::size_t start = 0; start <= names.size();) {
    std::size_t end = names.find('\t', start);
    if (end == std::string::npos) end = names.size();
    const std::string name = names.substr(start, end - start);
    for (ObjectRecord* object = report->detail->firstObject; object != nullptr && !name.empty();
         object = object->next) {
      if (object->name != nullptr && lstrcmpi(object->name, name.c_str()) == 0) {
        found.push_back(object);
        // The first object with the name wins; a name listed twice enters its object twice.
        break;
      }
    }
    start = end + 1;
  }
  if (found.empty()) return;
  const auto bytes = static_cast<uint32_t>(sizeof(ObjectRecord*) * found.size());
  auto* list = static_cast<ObjectRecord**>(shPoolAlloc(report->heap, bytes, report->allocTag));
  if (list == nullptr) return;
  // Copies pointers only; the objects still belong to the detail band, so freeing the list leaves
  // them alone.
  std::memcpy(list, found.data(), bytes);
  report->sparseObjects = list;
  report->sparseObjectCount = static_cast<int16_t>(found.size());
}
