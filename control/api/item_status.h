// The change status of rows and items by window handle: whether a row is
// new or modified, whether an item was changed (it has a saved original),
// setting either, and finding the next modified row of a buffer.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

// Item status values of column 0 (the row itself).
constexpr int16_t GF_ITEM_NOT_MODIFIED = 0;
constexpr int16_t GF_ITEM_MODIFIED = 1;
constexpr int16_t GF_ITEM_NEW = 2;
constexpr int16_t GF_ITEM_NEW_MODIFIED = 3;

// Column 0: the row's status (3 new and modified, 2 new, 1 modified, 0
// neither). Column c: 1 when the item counts as modified (a new row flagged
// modified whose value is not null; a loaded row with a saved original for
// the column), else 0.
int16_t gfApiGetItemStatus(HWND window, int32_t row, int16_t column, int16_t bufferNumber);

// Sets the status of the row (column 0: not modified, modified, new, new and
// modified) or of one item (column c: 0 drops its saved original, 1 saves
// the current value as the original). Nothing is repainted; query mode is
// not left. GF_API_BAD_ARGUMENT for another status.
int16_t gfApiSetItemStatus(HWND window, int32_t row, int16_t column, int16_t bufferNumber, int16_t status);

// The 1-based number of the first row after row `row` (0: from the first)
// of the buffer flagged modified; 0 when none is. GF_API_BAD_ARGUMENT in
// query mode, for a negative row or a buffer number outside 0..2.
int32_t gfApiGetNextModified(HWND window, int32_t row, int16_t bufferNumber);
