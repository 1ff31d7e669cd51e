// The follow-up work of a Modify call and the engine's own steps.
#include "props/modify/follow_ups.h"

#include "composite/ddgf_children.h"
#include "composite/nested/nested_rows.h"
#include "data/recalculation.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/util/report_window.h"
#include "platform/user/paint/paint.h"
#include "props/control_calls.h"
#include "props/item_names.h"
#include "props/modify_context.h"
#include "render/grid/grid_column_table.h"
#include "render/labels/label_layout.h"
#include "render/layout_recalc.h"
#include "render/view_calls.h"
#include "runtime/containers/list.h"

namespace {

// A queued column gets its edit children made again; a drop-down report
// column's child fetches its rows when it has none.
void rebuildEditControls(ReportObject* report, ObjectRecord* object) {
  propsControlCalls().recreateEditChildren(report, object);
  const auto* column = objectAs<ColumnObject>(object);
  if (column != nullptr && (column->editStyle & EDITSTYLE_CODE_MASK) == EDITSTYLE_DDGF) {
    gfDdgfRetrieveChildren(report, column);
  }
}

void refreshComputed(ReportObject* report) { tblRefreshAfterModify(report); }

void rebuildLabels(ReportObject* report) { gfLayoutRebuildLabels(report); }

void sortGridColumns(ReportObject* report) {
  if (report->gridColumns == nullptr) return;
  gfGridSortColumnTable(report);
  gfModelInvalidate(report, nullptr);
}

// Builds the table of a grid report again, or anew when a statement that
// took objects apart freed it.
void rebuildGridColumns(ReportObject* report) { gfGridRebuildColumnTable(report); }

void layoutGridColumns(ReportObject* report) {
  if (report->gridColumns == nullptr) return;
  gfGridLayoutColumns(report, 2);
  gfModelInvalidate(report, nullptr);
}


// The child's layout changed: the page state of its current parent row is
// made again when the parent lays the row out.
void saveNestedState(ReportObject* report) { gfNestResetRowState(report); }

void relayout(ReportObject* report) {
  gfLayoutRecalc(report, 0);
  renderViewCalls().updateScrollBars(report);
  renderViewCalls().visibleRows(report);
  gfModelInvalidate(report, nullptr);
}

void updateScrollBars(ReportObject* report) { renderViewCalls().updateScrollBars(report); }

void resetTabOrder(ReportObject* report) { renderCellCalls().resetTabOrder(report); }

void scrollToRow(ReportObject* report, int32_t row) {
  propsControlCalls().scrollTo(report, propsControlCalls().rowTop(report, row));
}

constexpr ModifyFollowUpSteps kEngineSteps = {
    rebuildEditControls, refreshComputed, rebuildLabels, sortGridColumns, rebuildGridColumns, layoutGridColumns,
    resetTabOrder,       saveNestedState, relayout,      updateScrollBars, scrollToRow,
};

const ModifyFollowUpSteps* installed = &kEngineSteps;

// The tab order after the grid changed and, unless the layout is made again
// anyway, the scroll bars.
void afterGridChange(ModifyContext* context, ReportObject* report, const ModifyFollowUpSteps& steps) {
  steps.resetTabOrder(report);
  if (context->relayout == 0) {
    steps.updateScrollBars(report);
    context->updateScrollBars = 0;
  }
}

}  // namespace

const ModifyFollowUpSteps& gfModFollowUpSteps() { return *installed; }

void gfModSetFollowUpSteps(const ModifyFollowUpSteps* steps) { installed = steps != nullptr ? steps : &kEngineSteps; }

void gfModRunFollowUps(ModifyContext* context, int32_t firstRowOnPage) {
  const ModifyFollowUpSteps& steps = *installed;
  ReportObject* report = context->crosstabReport != nullptr ? context->crosstabReport : context->report;
  for (void* item = shListFirst(context->editRebuildList); item != nullptr; item = shListNext(context->editRebuildList)) {
    steps.rebuildEditControls(report, static_cast<ObjectRecord*>(item));
  }
  if (context->refreshComputed != 0) steps.refreshComputed(report);
  if (context->rebuildLabels != 0) {
    context->relayout = 1;
    steps.rebuildLabels(report);
  }
  if (context->sortGridColumns != 0) {
    steps.sortGridColumns(report);
    afterGridChange(context, report, steps);
  }
  if (context->rebuildGridColumns != 0 || context->layoutGridColumns != 0) {
    if (context->rebuildGridColumns != 0) {
      steps.rebuildGridColumns(report);
    } else {
      steps.layoutGridColumns(report);
    }
    afterGridChange(context, report, steps);
  }
  if (gfPropIsNestedChild(report) != 0) {
    steps.saveNestedState(report);
  } else if (context->relayout != 0) {
    steps.relayout(report);
    context->updateScrollBars = 0;
    if (firstRowOnPage >= 0) steps.scrollToRow(report, firstRowOnPage);
  }
  if (context->updateScrollBars != 0) steps.updateScrollBars(report);
}
