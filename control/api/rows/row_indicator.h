// The mark a control draws at its current row: none, a focus frame, the
// library's arrow picture on the control's background, or a bitmap of the
// host, at an offset from the row's top left corner.
#pragma once

#include <cstdint>

struct ReportObject;

// Indicator kinds below the bitmap handles of the host.
constexpr uint16_t GF_INDICATOR_NONE = 0;
constexpr uint16_t GF_INDICATOR_FOCUS_FRAME = 1;
constexpr uint16_t GF_INDICATOR_LIBRARY_BITMAP = 2;

// Sets the indicator of `report` to `kind` (GF_INDICATOR_ kinds, any other
// value a bitmap handle of the host, which stays the host's) at `offset`,
// x in its low word and y in its high word (-1 stands for 0, 0). The
// library's picture a previous kind 2 loaded is deleted. The whole window
// is repainted. 1, or -5 for a member of a nested report.
int16_t gfWinSetRowIndicator(ReportObject* report, int32_t offset, uint16_t kind);
