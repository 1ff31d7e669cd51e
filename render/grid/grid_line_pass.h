// What the steps of a grid-line pass share: the line colour of the device
// and the drawing of one line when it meets the update region.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

struct PaintContext;
struct ReportObject;

// Black while printing; grey on the screen and in print preview.
COLORREF gfGridLineColour(const ReportObject* report);

// Draws the one-pixel line from (x1, y1) to (x2, y2), end excluded, when the
// rectangle one pixel around it meets the context's update region (always
// during metafile output); with usePattern 1 through the printer's pattern
// rectangle escape.
void gfGridLineIfVisible(ReportObject* report, PaintContext* paintContext, int32_t x1, int32_t y1, int32_t x2,
                         int32_t y2, COLORREF colour, int16_t usePattern);
