// Telling the host that the current row or item changes, and following the
// current row when rows move under it.
#pragma once

#include <cstdint>

struct ReportObject;

// Notification codes of row and item focus.
constexpr uint16_t GFN_ROWFOCUSCHANGED = 0x700;
constexpr uint16_t GFN_ITEMFOCUSCHANGING = 0x802;

// Asks the host whether the item focus may move from the current row to
// `row` (0-based) in `column`: the rows counted from 1 go into the first two
// event slots. The host's answer: nonzero refuses.
int32_t gfNotifyItemFocus(ReportObject* report, int32_t row, int32_t column);

// Makes primary row `row` current after `previous` was: the table's current
// row follows and the window is repainted.
void gfRowChangeCurrent(ReportObject* report, int32_t row, int32_t previous);
