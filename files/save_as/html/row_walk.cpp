// The row walks of the table exports, with the group breaks the group-break
// pass left on each row's view state, and the freeform walk over them.
#include "files/save_as/html/row_walk.h"

#include <map>

#include "data/groups/group_band_record.h"
#include "data/row_records.h"
#include "files/save_as/html/layout_spans.h"
#include "model/records/band_record.h"
#include "model/records/group_record.h"
#include "model/records/processing_kinds.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "model/util/object_walk.h"
#include "render/geometry/object_geometry.h"

namespace {

bool writesGroupHeader(const GroupRecord* group) {
  return group->header != nullptr && group->header->height > 1 && gfExportBandHasObjects(group->header);
}

GroupRecord* innermostGroup(ReportObject* report) {
  GroupRecord* group = report->groups;
  while (group != nullptr && group->next != nullptr) group = group->next;
  return group;
}

// The nonzero answer ends the walk at the first object, so gfExportReportHasObjects only has to
// see whether the walk returned one.
int anyObject(ReportObject*, ObjectRecord*, void*) { return 1; }

}  // namespace

bool gfExportBandHasObjects(const BandRecord* band) { return band != nullptr && band->firstObject != nullptr; }

bool gfExportReportHasObjects(ReportObject* report) { return forEachObject(report, nullptr, anyObject, 0) != nullptr; }

bool gfExportIsGridStyle(const ReportObject* report) {
  return report->processing == PROCESSING_GRID || report->processing == PROCESSING_CROSSTAB;
}

bool gfExportTakesFreeform(ReportObject* report) {
  switch (report->processing) {
    case PROCESSING_AVAILABLE_WIDTH:
    case PROCESSING_COMPOSITE:
    case PROCESSING_STYLE_6:
    case PROCESSING_RICH_TEXT: return false;
    default: return !gfExportIsGridStyle(report) && gfExportReportHasObjects(report);
  }
}

bool gfExportWalkRows(ReportObject* report, const std::function<bool(BandRecord*)>& writeBand) {
  const TableRecord* table = report->table;
  const int32_t rows = table != nullptr ? table->primary.count : 0;
  // Values of 0 and 1 both step by one row, which keeps the loop from standing still. Five rows
  // with 2 per detail are walked as rows 0, 2 and 4.
  const int32_t step = report->rowsPerDetail > 1 ? report->rowsPerDetail : 1;
  for (int32_t row = 0; row < rows; row += step) {
    // Set before any band is handed out, since the writer's expressions and attributes are
    // evaluated for this row.
    report->evalRow = row;
    const RowViewState* view = gfLayoutRowView(report, row);
    const GroupBandRecord* breaks = view != nullptr ? view->groupBands : nullptr;
    // The first row opens every group even when it carries no break record. On later rows the
    // break names the outermost group that starts anew, and the loop goes on through all groups
    // inside it.
    GroupRecord* firstHeader = row == 0 ? report->groups : (breaks != nullptr ? breaks->firstHeader : nullptr);
    for (GroupRecord* group = firstHeader; group != nullptr; group = group->next) {
      if (writesGroupHeader(group) && !writeBand(group->header)) return false;
    }
    if (!writeBand(report->detail)) return false;
    if (breaks == nullptr || breaks->firstTrailer == nullptr) continue;
    // Trailers close from the inside out, up to and including the group the break names: with
    // three nested groups and a break at the second, the third's trailer comes first, then the
    // second's.
    for (GroupRecord* group = innermostGroup(report); group != nullptr; group = group->previous) {
      if (group->trailer != nullptr && !writeBand(group->trailer)) return false;
      if (group == breaks->firstTrailer) break;
    }
  }
  return true;
}

bool gfExportWalkFreeform(ReportObject* report,
                          const std::function<bool(const BandMatrix& matrix, bool headerLike)>& writeMatrix) {
  const int32_t savedRow = report->evalRow;
  const int16_t columns = gfLayoutColumnSpans(report);
  bool going = writeMatrix(gfLayoutBandMatrix(report, report->header, columns), true);
  std::map<const BandRecord*, BandMatrix> matrices;
  // The tables are built before the walk, so object places are those of the row that was current
  // at the start and do not change from row to row. A missing band gets a table without rows under
  // the null key, so looking it up writes nothing.
  matrices[report->detail] = gfLayoutBandMatrix(report, report->detail, columns);
  for (GroupRecord* group = report->groups; group != nullptr; group = group->next) {
    matrices[group->header] = gfLayoutBandMatrix(report, group->header, columns);
    matrices[group->trailer] = gfLayoutBandMatrix(report, group->trailer, columns);
  }
  going = going && gfExportWalkRows(report, [&](BandRecord* band) { return writeMatrix(matrices[band], false); });
  // The summary and footer tables are built only now, with evalRow at the last row walked, so
  // their attributes are evaluated for that row.
  for (BandRecord* band : {report->summary, report->footer}) {
    if (going && gfExportBandHasObjects(band)) going = writeMatrix(gfLayoutBandMatrix(report, band, columns), true);
  }
  // Reached after a refused write too, because the steps above are skipped through `going` instead
  // of returning early.
  report->evalRow = savedRow;
  return going;
}
