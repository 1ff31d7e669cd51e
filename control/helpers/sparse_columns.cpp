// Sparse column resolution.
#include "control/helpers/sparse_columns.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "control/helpers/object_lookup.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "runtime/memory/pool_heap.h"

namespace {

// Turns the tab-separated text into an array of object pointers from the report's pool. The old
// array is dropped first; then each part is resolved by number or by name and appended in text
// order, repeats included. No capacity is stored: it follows from the count, so the array and its
// count must be reset together.
constexpr int16_t kSparseGrowth = 10;

// The object a part of the sparse text names, or null.
ObjectRecord* sparseObject(ReportObject* report, const char* part, int32_t length) {
  if (!std::isdigit(static_cast<unsigned char>(part[0]))) return gfCtlFindObject(report, part, length);
  const TableRecord* table = report->table;
  // The number ends at the first non-digit, so the tab behind the part stops it without `length`.
  const long column = std::strtol(part, nullptr, 10);
  // Columns count from 1, and slotCount is one past the last.
  if (table == nullptr || column < 1 || column >= table->slotCount) return nullptr;
  return table->columns[column].object;
}

bool append(ReportObject* report, ObjectRecord* object) {
  const int16_t count = report->sparseObjectCount;
  // The array is full at counts 0, 10, 20 and so on; at 10 it grows to 20 entries.
  if (count % kSparseGrowth == 0) {
    const auto size = static_cast<uint32_t>(sizeof(ObjectRecord*) * static_cast<uint32_t>(count + kSparseGrowth));
    void* grown = report->sparseObjects == nullptr ? shPoolAlloc(report->heap, size, report->allocTag)
                                                   : shPoolRealloc(report->heap, report->sparseObjects, size,
                                                                   report->allocTag);
    if (grown == nullptr) return false;
    report->sparseObjects = static_cast<ObjectRecord**>(grown);
  }
  report->sparseObjects[count] = object;
  report->sparseObjectCount = static_cast<int16_t>(count + 1);
  return true;
}

}  // namespace

void gfCtlResolveSparse(ReportObject* report) {
  if (report->sparseObjects != nullptr) shPoolFree(report->heap, report->sparseObjects);
  report->sparseObjects = nullptr;
  report->sparseObjectCount = 0;
  const char* text = report->sparseNames;
  if (text == nullptr) return;
  while (*text != '\0') {
    const char* end = std::strchr(text, '\t');
    const auto length = static_cast<int32_t>(end != nullptr ? end - text : std::strlen(text));
    ObjectRecord* object = length > 0 ? sparseObject(report, text, length) : nullptr;
    // When growth fails, the objects added so far stay and the count still matches them.
    if (object != nullptr && !append(report, object)) return;
    if (end == nullptr) break;
    text = end + 1;
  }
}
