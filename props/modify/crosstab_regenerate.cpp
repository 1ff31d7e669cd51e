// Generating a crosstab again from the source rows kept in its temporary
// storage file.
#include "props/modify/crosstab_regenerate.h"

#include "composite/crosstab/crosstab_calc.h"
#include "composite/crosstab/crosstab_engine.h"
#include "composite/crosstab/crosstab_strings.h"
#include "data/filter/row_filter.h"
#include "data/groups/group_breaks.h"
#include "data/recalculation.h"
#include "data/row_release.h"
#include "data/sort/row_sort.h"
#include "expr/tree/expr_tree.h"
#include "files/report_file/report_file_layout.h"
#include "files/report_file/row_stream_load.h"
#include "model/records/band_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "props/control_calls.h"
#include "props/item_names.h"
#include "render/layout_recalc.h"
#include "runtime/ui/wait_cursor.h"

namespace {

// The crosstab's groups and aggregate lists, set aside while its source
// rows are read so that the read reaches none of them.
class SetAside {
 public:
  // The initialisers save the pointers before the body clears them. The object owns nothing; it
  // must be destroyed before anything needs the crosstab's own lists again.
  explicit SetAside(ReportObject* report)
      : report_(report),
        groups_(report->groups),
        objectAggregates_(report->objectAggregates),
        objectValues_(report->objectAggregateValues),
        pageAggregates_(report->pageAggregates),
        pageValues_(report->pageAggregateValues) {
    report->groups = nullptr;
    report->objectAggregates = nullptr;
    report->objectAggregateValues = nullptr;
    report->pageAggregates = nullptr;
    report->pageAggregateValues = nullptr;
  }
  ~SetAside() {
    // The saved pointers overwrite whatever the read stored in these fields, after a failed read
    // as well as after a good one.
    report_->groups = groups_;
    report_->objectAggregates = objectAggregates_;
    report_->objectAggregateValues = objectValues_;
    report_->pageAggregates = pageAggregates_;
    report_->pageAggregateValues = pageValues_;
  }
  SetAside(const SetAside&) = delete;
  SetAside& operator=(const SetAside&) = delete;

 private:
  ReportObject* report_;
  GroupRecord* groups_;
  AggregateList* objectAggregates_;
  AggregateValues* objectValues_;
  AggregateList* pageAggregates_;
  AggregateValues* pageValues_;
};

// Reads the saved source rows into the source table, which is the
// report's table meanwhile: 0 or the reader's failure.
int readSourceRows(ReportObject* report) {
  const CrosstabSource* source = report->crosstabSource;
  char name[kElementNameSize];
  // This exit comes before anything has been changed, so there is nothing to restore. The caller
  // only tests the result for nonzero.
  if (!gfCrossSourceStreamName(report, name)) return -8;
  // It lives until the function returns, so the crosstab has its groups and aggregate lists back
  // before gfModRegenerateCrosstab calculates.
  const SetAside aside(report);
  // The bit's earlier state is kept, not just cleared afterwards: a report that was already
  // loading only stays so after the read.
  const uint32_t loadOnly = report->modeFlags & MODE_LOAD_ONLY;
  report->modeFlags |= MODE_LOAD_ONLY;
  propsControlCalls().notifyProgress(report, CROSSTAB_STR_READING);
  const int result = rfLoadReportStream(source->fileName, report, name);
  report->modeFlags = (report->modeFlags & ~MODE_LOAD_ONLY) | loadOnly;
  return result;
}

// One of these conditions is enough to make the group pass necessary. The report must have a
// table.
bool needsGroups(const ReportObject* report) {
  const TableRecord* table = report->table;
  return (table->sort != nullptr && table->sort->count > 0) || table->filter != nullptr ||
         report->groups != nullptr || (report->detail != nullptr && report->detail->heightAutosize != 0) ||
         (report->stateFlags & STATE_PRINT_PREVIEW) != 0 || (report->modeFlags & MODE_HAS_NESTED) != 0 ||
         report->rowsPerDetail > 1;
}

void refreshRows(ReportObject* report) {
  // The order matters: sorting and filtering settle which rows are shown and in what sequence, and
  // the computed values and groups are then worked out over that final set.
  tblSortNoRedraw(report, 0);
  if (report->table->filter != nullptr) applyFilter(report, 0, 0);
  gfRefreshComputed(report);
  // Computed values are refreshed even when the report needs no groups; only the group and layout
  // passes are skipped.
  if (!needsGroups(report)) return;
  gfRecomputeGroups(report);
  // A nested child gets its groups recomputed but no layout of its own here.
  if (gfPropIsNestedChild(report) == 0) gfLayoutRecalc(report, 0);
}

}  // namespace

bool gfModRegenerateCrosstab(ReportObject* crosstab) {
  CrosstabSource* source = crosstab->crosstabSource;
  // All pieces are checked before the table is swapped, so a false result from here leaves the
  // crosstab untouched, its building flag included.
  if (source == nullptr || source->table == nullptr || source->fileName == nullptr || crosstab->table == nullptr)
    return false;
  const WaitCursor wait;
  TableRecord* shown = crosstab->table;
  // The freeing and loading calls take only the report and work on its current table, so the
  // source table must stand in for the shown one, which `shown` keeps within reach.
  crosstab->table = source->table;
  // A source table keeps no rows between calculations.
  gfCrossFreeRows(crosstab);
  const int loaded = readSourceRows(crosstab);
  bool computed = false;
  if (loaded != 0) {
    // A failed read may have left some rows behind. They are freed while the source table is still
    // in place; swapping back first would free the rows of the table on display.
    gfCrossFreeRows(crosstab);
    crosstab->table = shown;
    propsControlCalls().notifyProgress(crosstab, CROSSTAB_STR_READY);
  } else {
    // The calculation starts with the source table as the report's table and gets the shown table
    // as its argument. The refresh must follow it, since it sorts and filters calculated rows.
    gfCrosstabCalcData(crosstab, shown);
    refreshRows(crosstab);
    computed = true;
  }
  // Cleared after success and failure alike. The cast brings the complement, which is computed as
  // an int, back to the width of the flags.
  crosstab->crosstabFlags &= static_cast<uint16_t>(~CROSSFLAG_BUILDING);
  return computed;
}
