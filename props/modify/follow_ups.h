// The work a Modify call does once, after its last statement, for what the
// statements asked: the edit controls of changed columns, the aggregates,
// the label layout, the grid column table, the layout and the scroll bars.
// The steps run in one fixed order (gfModRunFollowUps); each is a routine of
// a table that a test can stand in for, to count the calls and their order.
#pragma once

#include <cstdint>

struct ModifyContext;
struct ObjectRecord;
struct ReportObject;

struct ModifyFollowUpSteps {
  void (*rebuildEditControls)(ReportObject* report, ObjectRecord* column);
  void (*refreshComputed)(ReportObject* report);
  void (*rebuildLabels)(ReportObject* report);
  void (*sortGridColumns)(ReportObject* report);
  void (*rebuildGridColumns)(ReportObject* report);
  void (*layoutGridColumns)(ReportObject* report);
  void (*resetTabOrder)(ReportObject* report);
  void (*saveNestedState)(ReportObject* report);
  void (*relayout)(ReportObject* report);
  void (*updateScrollBars)(ReportObject* report);
  // Brings primary row `row` (from 0) back to the top of the view.
  void (*scrollToRow)(ReportObject* report, int32_t row);
};

// The steps gfModRunFollowUps calls.
const ModifyFollowUpSteps& gfModFollowUpSteps();

// Replaces the steps (null: the engine's own again). For tests.
void gfModSetFollowUpSteps(const ModifyFollowUpSteps* steps);

// Runs the follow-up work of `context` on its working report, in this order:
// the edit controls of every queued column; the aggregates (refreshComputed);
// the label layout (rebuildLabels, which also asks for relayout); the grid
// re-sort (sortGridColumns), then the grid rebuild (rebuildGridColumns) or
// else its layout (layoutGridColumns), each followed by the tab order and,
// without relayout, the scroll bars; then for a nested child the state of
// its parent row, otherwise with relayout the layout, scroll bars and the
// row `firstRowOnPage` (from 0; none when negative) back at the top; last the
// scroll bars when still asked for. Flags are cleared as their work is done.
void gfModRunFollowUps(ModifyContext* context, int32_t firstRowOnPage);
