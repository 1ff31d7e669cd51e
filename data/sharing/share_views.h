// The per-view states of shared rows: adding the view of a new secondary to
// every row, and removing a detached secondary's view so that view indexes
// stay dense.
#pragma once

#include <cstdint>

struct ReportObject;
struct RowRecord;

// For each row of rows[first .. end): grows the row's view-state array to the
// primary table's view count and gives the secondary's view index a new
// zero-filled view state in the primary's pool, owned by the secondary.
void gfShareAddView(ReportObject* primary, ReportObject* secondary, RowRecord** rows, int32_t first, int32_t end);

// For each of the `count` rows: with `freeStates` set, frees the view state
// at `view` (its group values first, through the control that owns it while
// that control holds the view); then the states after `view` move down by
// one and the last entry is cleared. The arrays keep their size.
void gfShareRemoveView(ReportObject* primary, RowRecord** rows, int32_t count, int view, int freeStates);
