// The source rows of a crosstab, kept for the next calculation in a
// temporary storage file that lives as long as the control.
#include <cstdio>
#include <cstring>

#include "composite/crosstab/crosstab_engine.h"
#include "composite/nested/nested_paths.h"
#include "data/row_release.h"
#include "files/report_file/report_file_layout.h"
#include "files/report_file/row_data_write.h"
#include "model/records/nested_link.h"
#include "model/records/report_object.h"
#include "ole/temp_storage.h"
#include "runtime/memory/pool_heap.h"

// Moves a crosstab's source rows out to a named stream of a temporary storage file, then frees
// them and installs the display table. The save step keeps one source record on the report across
// calls, so later saves reuse its file name. The result tells only whether the stream was written;
// the table is switched either way.
bool gfCrossSourceStreamName(ReportObject* report, char* out) {
  const NestedLink* link = report->nestedLink;
  if (link == nullptr) {
    std::snprintf(out, kElementNameSize, "%s", kDataStream);
    return true;
  }
  // The paths are pool strings of the report, or null at the top.
  char* objectPath = gfNestObjectPath(report, nullptr, report);
  char* rowPath = link->parent != nullptr && link->parent->nestedLink != nullptr
                      ? gfNestRowPath(report, nullptr, report)
                      : nullptr;
  // With parentRow 4, band code 2, object path "a" and no row path the name is "crossnest_5_2_a".
  const int written = std::snprintf(out, kElementNameSize, "crossnest_%ld_%d%s%s%s%s",
                                    static_cast<long>(link->parentRow) + 1, link->bandCode,
                                    objectPath != nullptr ? "_" : "", objectPath != nullptr ? objectPath : "",
                                    rowPath != nullptr ? "_" : "", rowPath != nullptr ? rowPath : "");
  if (objectPath != nullptr) shPoolFree(report->heap, objectPath);
  if (rowPath != nullptr) shPoolFree(report->heap, rowPath);
  // snprintf returns the full length wanted, so a result of kElementNameSize or more means the
  // name was cut and is refused.
  return written > 0 && written < kElementNameSize;
}

bool gfCrossSaveSource(ReportObject* report, TableRecord* displayTable) {
  CrosstabSource* source = report->crosstabSource;
  if (source == nullptr) {
    source = static_cast<CrosstabSource*>(shPoolAlloc(report->heap, sizeof(CrosstabSource), report->allocTag));
    std::memset(static_cast<void*>(source), 0, sizeof(CrosstabSource));
    report->crosstabSource = source;
  } else if (report->crosstabReport != nullptr && source->flag == 0) {
    // Takes a record from an earlier save, a template and a zero flag; a nonzero flag drops the
    // bit for one save, as it is reset below.
    report->crosstabFlags |= CROSSFLAG_KEEP_EXPRESSIONS;
  } else {
    report->crosstabFlags &= static_cast<uint16_t>(~CROSSFLAG_KEEP_EXPRESSIONS);
  }
  source->flag = 0;
  source->table = report->table;
  // This is the report's own table record, not a copy, so the pointers vanish from report->table
  // too.
  source->table->aggregates = nullptr;
  source->table->aggregateValues = nullptr;
  if (source->fileName == nullptr) {
    source->fileName = ztoleTempStorageName(report, 0);
    // The control deletes the file when it is destroyed.
    if (report->temporaryFile == nullptr) report->temporaryFile = source->fileName;
  }
  bool kept = false;
  char name[kElementNameSize];
  if (source->fileName != nullptr && gfCrossSourceStreamName(report, name))
    kept = rfSaveReportStream(source->fileName, report, name) == 0;
  // The rows can go only after the save has written them, and while report->table is still the
  // source table.
  gfCrossFreeRows(report);
  report->table = displayTable;
  return kept;
}
