// Telling the host that the current row is about to change and has
// changed, and repainting what marks the current row.
#pragma once

#include <cstdint>

struct ReportObject;

// Asks the host whether the current row may move from `currentRow` to
// `newRow` (both 0-based): GFN_ROWFOCUSCHANGING with the two rows counted
// from 1 in arguments 1 and 2. Returns the reply, nonzero refusing. A
// nested child sends nothing and answers 0. Callers test the mask bit
// GFMASKB_ROWFOCUSCHANGING first.
int32_t gfNotifyItemFocus(ReportObject* report, int32_t currentRow, int32_t newRow);

// Makes primary row `newRow` (0-based) current after `oldRow` for display
// and notification: the row indicators of both rows and the objects that
// depend on the current row are repainted, the table's current row
// becomes `newRow`, and the host hears GFN_ROWFOCUSCHANGED (argument 1 the
// current row from 1, 0 without rows) when its mask bit is set and it is
// not already hearing one. A nested child does nothing.
void gfRowChangeCurrent(ReportObject* report, int32_t newRow, int32_t oldRow);

// Invalidates the current-row indicator area of shown row `row`: the four
// edges of the row's rectangle for a focus frame, else the indicator
// bitmap's rectangle at its offset.
void gfRowRepaintIndicator(ReportObject* report, int32_t row);
