// The left mouse button on the control: a press hit-tests the point, tells
// the host, moves the current cell or acts on the clicked cell's edit
// style, and starts the drag the point arms; the release ends the drag,
// runs a pressed button's action and tells the host.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

struct ReportObject;

// WM_LBUTTONDOWN at client point `point`, after the window procedure set
// the left-button-down flag. 1 when a click on a row of a grid report hit
// no column, else 0.
int16_t gfWinLButtonDown(ReportObject* report, POINT point);

// WM_LBUTTONUP at client point `point`, after the window procedure cleared
// the left-button-down flag. The non-zero reply of GFN_LBUTTONUP, else 0.
int32_t gfWinLButtonUp(ReportObject* report, POINT point);
