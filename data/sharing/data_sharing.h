// Rows shared between controls: a primary control owns the rows and keeps
// the windows of its secondaries in its table's share list; every row has one
// view state per sharing control. These are the share operations the row
// store calls when rows are added or all replaced.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

struct ReportObject;

// The window a share-list item names.
inline HWND gfShareListWindow(void* item) { return static_cast<HWND>(reinterpret_cast<uintptr_t>(item)); }

// After primary row `row` was appended to `primary`: every secondary of the
// share list takes the primary buffer's count, capacity and array, and the
// row gets a view state for the secondary's view (in the primary's pool),
// placed after the previous row in that view.
void gfShareAddRow(ReportObject* primary, int32_t row);

// After the rows of `control` changed as a whole: every secondary of its
// share list takes the primary, filter and delete buffers of the control's
// table again and is repainted whole.
void gfShareRefreshViews(ReportObject* control);
