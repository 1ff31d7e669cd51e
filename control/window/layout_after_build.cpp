// The object-name table, the column-object array and the lists rebuilt after
// a report is built.
#include "control/window/layout_after_build.h"

#include <algorithm>
#include <cstring>

#include "control/window/part_dispatch.h"
#include "model/records/band_record.h"
#include "model/records/group_record.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/kernel/ansi_text.h"
#include "render/grid/grid_column_table.h"
#include "runtime/containers/hash_table.h"
#include "runtime/memory/pool_heap.h"

namespace {

// Prepares a report's lookup and layout tables once a build has finished. gfLayoutAfterBuild
// creates the object-name hash table, and the band walk that fills it also counts the column
// objects, which helps to size the column-object array. The order matters: the hash table must
// exist before the walk, and the array must be allocated before the tab order is built and then
// sorted. The tables come from the report's own heap.
constexpr char kOwnerTitle[] = "Zanthor OCX Gridform";

const void* objectNameKey(void* item) { return static_cast<ObjectRecord*>(item)->name; }

int32_t indexBand(ReportObject* report, BandRecord* band) {
  int32_t columns = 0;
  for (ObjectRecord* object = band != nullptr ? band->firstObject : nullptr; object != nullptr;
       object = object->next) {
    if (object->kind == KIND_COLUMN) ++columns;
    if (object->name == nullptr) continue;
    // Lower-casing comes before the insert because objectNameKey hands the hash table the record's
    // own string; changing the string afterwards would leave the entry filed under its old
    // spelling.
    AnsiLower(object->name);
    shHashInsert(report->objectNames, object);
  }
  return columns;
}

void allocateColumnObjects(ReportObject* report, int32_t columnObjects) {
  TableRecord* table = report->table;
  if (table->displayColumns != nullptr) shPoolFree(report->heap, table->displayColumns);
  // The array takes the larger of two needs. With 3 rows per detail and 4 slots this one is 3 * (4
  // + 1) + 1 = 16 entries, so a report with 10 column objects, needing 11, still gets 16.
  const int32_t perDetail = report->rowsPerDetail * (table->slotCount + 1) + 1;
  const auto entries = static_cast<uint32_t>(std::max(columnObjects + 1, perDetail));
  const uint32_t bytes = entries * static_cast<uint32_t>(sizeof(ObjectRecord*));
  table->displayColumns = static_cast<ObjectRecord**>(shPoolAlloc(report->heap, bytes, report->allocTag));
  std::memset(table->displayColumns, 0, bytes);
}

}  // namespace

int32_t gfLayoutIndexBandObjects(ReportObject* report) {
  int32_t columns = indexBand(report, report->background);
  for (BandRecord* header = report->header; header != nullptr; header = header->next) {
    columns += indexBand(report, header);
  }
  columns += indexBand(report, report->detail);
  columns += indexBand(report, report->footer);
  columns += indexBand(report, report->summary);
  columns += indexBand(report, report->foreground);
  for (GroupRecord* group = report->groups; group != nullptr; group = group->next) {
    columns += indexBand(report, group->header);
    columns += indexBand(report, group->trailer);
  }
  return columns;
}

int gfLayoutAfterBuild(ReportObject* report) {
  TableRecord* table = report->table;
  if (report->objectNames != nullptr) {
    shHashDestroy(report->objectNames);
    if (table != nullptr) table->displayColumnCount = table->currentCellColumnCount = 0;
  }
  // A negative count is taken as 0, and a fifth is added as headroom before the bucket count is
  // chosen: 50 names ask for 60, while fewer than 5 get no extra because the division drops the
  // remainder.
  const uint32_t named = static_cast<uint32_t>(std::max<int16_t>(report->namedObjectCount, 0));
  report->objectNames = shHashCreate(gfCtlHashPrime(named + named / 5), objectNameKey, 1, 0, report->heap,
                                     report->allocTag);
  const int32_t columnObjects = gfLayoutIndexBandObjects(report);
  gfWinHelpersResolveSparse(report);
  if (table != nullptr) {
    table->currentRow = -1;
    table->currentColumn = -1;
    allocateColumnObjects(report, columnObjects);
    gfWinHelpersBuildTabOrder(report);
    gfWinRowViewSortTabOrder(report);
    table->firstRowOnPage = table->lastRowOnPage = -1;
  }
  gfGridBuildColumnTable(report);
  if (report->ownerContext != nullptr && report->title == nullptr) {
    // sizeof counts the terminating zero, so 21 bytes are allocated and copied for the 20
    // characters.
    report->title = static_cast<char*>(shPoolAlloc(report->heap, sizeof kOwnerTitle, report->allocTag));
    std::memcpy(report->title, kOwnerTitle, sizeof kOwnerTitle);
  }
  return 1;
}
