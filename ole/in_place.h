// The report control's side of in-place activation of OLE objects, in its
// least form until the control reaches its sites' data objects: the control
// finds no in-place active object, so clicks outside one and deactivation
// find nothing, and opening a row's item has no server to open it in.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

struct ObjectRecord;
struct ReportObject;

// True when an object is in-place active in `report` and client point
// `point` lies outside its window; always false in the least form.
bool ztoleClickOutsideInPlace(ReportObject* report, POINT point);

// Deactivates the in-place object of the control `window` (`noRetry`
// non-zero: no retry is posted while its server is busy; the low word of
// `closeWindow` names a window to close afterwards). 1 when it was
// deactivated; 0 when the control has no in-place object, which is always
// so in the least form.
int16_t ztoleDeactivateInPlace(HWND window, int16_t noRetry, LPARAM closeWindow);

// Opens the OLE item of primary row `row` (from 0) in column `column` of
// `object` in its server: nothing for query mode's criteria or when the
// pending text is refused; otherwise the window is brought up to date. No
// server is registered in the least form, so nothing opens.
void ztoleOpenColumnItem(ReportObject* report, ObjectRecord* object, int32_t row, int16_t column);
