// The window-handle entries of the row store: row ids of rows and rows of
// row ids in any buffer, the control's progress text and its band-height
// warning. A control that only views another control's rows answers from
// the rows' owner.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

struct PoolHeap;

// Message of gfApiGetBandHeightWarning.
constexpr unsigned GF_MSG_BANDS_EXCEED_PAGE = 14040;

// The row id of row `row` (1-based) of buffer `buffer` (0 primary, 1 delete,
// 2 filter) of the control of `window`. -1 when the row is outside 1 .. the
// buffer's count; -5 when the window has no control or no table, or the
// buffer number is not 0, 1 or 2.
int32_t gfApiGetRowIdFromRow(HWND window, int32_t row, int buffer);

// The 1-based row of buffer `buffer` holding row id `rowId`, or 0 when no row
// of that buffer holds it. -1 when the id is below 1 or above the table's
// row-id counter; -5 as for gfApiGetRowIdFromRow. Ids above half the counter
// are searched from the last row backwards.
int32_t gfApiFindRowFromRowId(HWND window, int32_t rowId, int buffer);

// A copy, in the control's pool, of the control's current progress text (an
// empty text when there is none); the caller frees it. Null when the window
// has no control.
char* gfApiGetStatusText(HWND window);

// When layout found the control's bands higher than the page, the text of
// message 14040 ("Height of bands exceeds page, increase paper size") in
// `heap` under `tag`, for the caller to free; otherwise null.
char* gfApiGetBandHeightWarning(HWND window, PoolHeap* heap, uint32_t tag);
