// The table filter: a boolean expression that hides the primary rows for
// which it is not true by moving them into the filter buffer, where they keep
// their values and flags until a changed filter brings them back.
#pragma once

struct ReportObject;

// Sets the filter from `text`: an empty text removes it; any other text is
// compiled as a boolean expression. An expression holding an aggregate is
// refused with GF_STR_EXPR_HAS_AGGREGATE, the message the filter check of
// the expression dialog gives (aggregates are never linked for a
// filter, so one would hide every row). On success the filter-changed flag
// and the report's changed flag are set and 0 returned; a null text, a
// compile error or an aggregate gives -1 and the old filter stays.
int setFilter(ReportObject* report, const char* text);

// Runs the filter over the primary rows. After a filter change the filtered
// rows come back first (appended in filter-buffer order, then re-sorted when
// the table has a sort). Rows for which the filter is false or NULL move to
// the filter buffer, which receives them in reverse display order. With
// `redraw` the pending edit is accepted first and the view goes back to the
// top afterwards; with `relayout` nested children are freed and the layout
// recomputed. Query mode is swapped out around the pass. Returns the number
// of rows in the filter buffer, or -1 when the pending edit was refused.
int applyFilter(ReportObject* report, int redraw, int relayout);
