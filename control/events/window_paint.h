// WM_PAINT of the report control: the report painted band by band into a
// memory bitmap of the client size and copied to the window in one BitBlt,
// the two panes of a split view, the pages side by side of a multi-page
// print preview, and the background fill the other handlers share.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

struct ReportObject;

// Paints the control. With `dc` 0 the paint runs between BeginPaint and
// EndPaint; with a DC the window's update rectangle is painted into that DC
// and the window validated. While the report is laid out for the printer
// page, or while the client area is empty, only the background is filled
// (and the window snapshot a print job took is shown); minimised with an
// icon only the icon is drawn. When the memory bitmap cannot be made the
// report is painted straight onto the window DC. Returns 0.
int32_t gfWinPaint(ReportObject* report, HDC dc);

// Fills `rect` (logical coordinates of `dc`) with the control background:
// nothing visible for a transparent background (bit 0x20000000), the
// button-face colour in print preview, else the report's colour. Returns 1.
int32_t gfWinFillBackground(ReportObject* report, HDC dc, const RECT* rect);
