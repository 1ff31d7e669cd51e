// Finding the report control behind a window handle: the first window long
// of a control window points to its ReportObject.
#pragma once

#include "platform/win_types.h"

struct ReportObject;

// The ReportObject of `window` when the handle is a live window whose first
// window long points to a record beginning with the tag "zgf"; else null.
ReportObject* gfApiControlFromHwnd(HWND window);
