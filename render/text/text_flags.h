// The flags the report's own text routines take: the wrapped-text flags
// (the first four share DrawText's values) and the rotated-text anchors.
#pragma once

#include <cstdint>

constexpr uint16_t GFDT_CENTER = 0x0001;
constexpr uint16_t GFDT_RIGHT = 0x0002;
constexpr uint16_t GFDT_WORDBREAK = 0x0010;  // lines always break at blanks
constexpr uint16_t GFDT_NOCLIP = 0x0100;     // no bottom limit
constexpr uint16_t GFDT_CALCRECT = 0x0400;   // measure only, no bottom limit
constexpr uint16_t GFDT_NOPREFIX = 0x0800;   // ampersands are never interpreted
constexpr uint16_t GFDT_JUSTIFY = 0x1000;

constexpr uint16_t GFRT_TOP = 0x0001;  // vertical placement codes; their offset is not used
constexpr uint16_t GFRT_VCENTER = 0x0010;
constexpr uint16_t GFRT_BOTTOM = 0x0020;
constexpr uint16_t GFRT_LINE_LEFT = 0x0002;
constexpr uint16_t GFRT_LINE_CENTER = 0x0004;
constexpr uint16_t GFRT_LINE_RIGHT = 0x0008;
constexpr uint16_t GFRT_PIVOT_X_CENTER = 0x0040;
constexpr uint16_t GFRT_PIVOT_X_LEFT = 0x0080;
constexpr uint16_t GFRT_PIVOT_X_RIGHT = 0x0100;
constexpr uint16_t GFRT_PIVOT_Y_BOTTOM = 0x0200;
constexpr uint16_t GFRT_PIVOT_Y_CENTER = 0x0400;
constexpr uint16_t GFRT_PIVOT_Y_TOP = 0x0800;
constexpr uint16_t GFRT_SHRINK = 0x1000;
