// Query mode: the control shows rows of retrieval criteria in place of its
// data rows. Code that must see the data rows while a control may be in
// query mode swaps it out before its work and back in afterwards.
#pragma once

struct ReportObject;

// Toggles query mode of the control (with `redraw` nonzero the control is
// repainted). Returns 1 when it toggled, 0 when query mode is not allowed.
// Query mode needs the control's criteria block, which only the query-mode
// requests make; without it query mode is not allowed and nothing changes.
int gfQueryModeSwap(ReportObject* report, int redraw);
