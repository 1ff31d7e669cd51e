// The mouse moving over the control: abandoning a drag whose button is no
// longer down, telling the host, and letting the drag in progress follow
// the pointer.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

struct ReportObject;

// WM_MOUSEMOVE at client point `point` with the key flags `keyFlags`
// (MK_ bits). Returns the host's reply to GFN_MOUSEMOVE, 0 when it is not
// sent.
int32_t gfWinMouseMove(ReportObject* report, POINT point, WPARAM keyFlags);
