// Text broken into lines at blanks inside a rectangle and drawn left-aligned,
// right-aligned, centred or justified, or only measured.
#pragma once

#include <cstdint>

#include "platform/gdi/gdi.h"

// Lays `text` out in lines of at most rect's width and, unless `flags` has
// GFDT_CALCRECT, draws each line. At most `count` characters are read (fewer
// when a NUL comes first); a negative count reads up to the NUL. Lines end
// at carriage returns and line feeds and otherwise before the word that
// would overflow; a word wider than the rectangle stands alone. Drawing
// stops after the first line that reaches rect.bottom (unless GFDT_NOCLIP or
// GFDT_CALCRECT lifts the limit). `clipRegion`, when not 0, is the caller's
// clip region: drawing is clipped to its intersection with rect and it is
// selected again afterwards. The DC's state is left as it was. Returns the
// height the lines take, from rect.top.
int16_t gfDrawTextWrapped(HDC hdc, const char* text, int count, const RECT* rect, uint16_t flags, HRGN clipRegion);
