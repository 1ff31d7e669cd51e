// Characters typed into the control itself: while the in-place edit is
// hidden (after a scroll, say) a keystroke brings the current cell back and
// is replayed into its edit; a space clicks the current row or cycles a
// check box; other characters are tried as mnemonics.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

struct ReportObject;

// WM_CHAR of `character` with the key data `keyData`. 1 when the character
// was handed to the edit or taken as a mnemonic, else 0.
int16_t gfWinChar(ReportObject* report, char character, LPARAM keyData);
