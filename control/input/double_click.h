// The left button's double click: the host hears which object and row were
// double-clicked; unless it takes the click, an OLE column opens its item
// and the current cell acts on its edit style.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

struct ReportObject;

// WM_LBUTTONDBLCLK at client point `point`. Always 0; the hit-test results
// are cleared at the end.
int32_t gfWinLButtonDblClk(ReportObject* report, POINT point);
