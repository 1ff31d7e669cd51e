// Row selection in a drop-down child report, asked of the child through its
// row-selection message: the control's row-selection operation answers it
// once that is wired, and until then the message changes nothing.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

// Deselects every row of child control `child`.
void gfEditDeselectRows(HWND child);

// Deselects every row of `child`, then selects `row` (from 1).
void gfEditSelectOnlyRow(HWND child, int32_t row);
