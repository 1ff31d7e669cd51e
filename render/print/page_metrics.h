// The print margins of a job in printer pixels.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

struct ReportObject;

// Sets marginLeftPx, marginTopPx, marginRightPx and marginBottomPx of
// `report` for the printer `hdc`, whose printable area is `printableWidth` x
// `printableHeight`: the report's print margins (a negative right or bottom
// margin gives the printable width or height from the left or top margin
// instead), less the printer's unprintable border on that side, each at
// least 0; a pair that leaves no room between them is dropped. All 0 for a
// control made without print margins. Measured at zoom 100.
void gfPrintPageMetrics(ReportObject* report, HDC hdc, int32_t printableHeight, int32_t printableWidth);
