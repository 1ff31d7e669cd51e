// The one-pixel lines and the focus rectangle that the painters, the grid
// lines and the control window share.
#pragma once

#include <cstdint>

#include "platform/gdi/gdi.h"

struct ReportObject;

// A dotted horizontal line when y1 = y2, else a vertical one, in black dots
// on the window colour (white dots on a black window); while printing a solid
// line of the dot colour.
void gfDrawDottedLine(ReportObject* report, HDC hdc, int x1, int y1, int x2, int y2);

// A one-pixel grid line in `colour`; with usePattern 1 a black rule through
// the printer's DRAWPATTERNRECT escape, one pixel wide for a vertical line
// and one high for a horizontal one.
void gfDrawGridLine(ReportObject* report, HDC hdc, int x1, int y1, int x2, int y2, COLORREF colour, int usePattern);

// The record DRAWPATTERNRECT gets for a grid line from (x1, y1) to (x2, y2).
DRAWPATRECT gfGridLinePatternRect(int x1, int y1, int x2, int y2);

// A focus rectangle in black on white, except in print preview, in a
// READONLY report, while printing and during metafile output.
void gfDrawFocusRect(ReportObject* report, HDC hdc, const RECT* rect);
