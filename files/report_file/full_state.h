// Rebuilding a control's report from a serialized report storage (the flat
// image of a report file held in memory), keeping or dropping the new report
// by how its definition compares with the one the window shows.
#pragma once

#include <cstdint>

#include "platform/ole/ole_interfaces.h"
#include "platform/win_types.h"

struct OwnerContext;
struct ReportObject;

// Results of setFullState.
constexpr int32_t FULLSTATE_NEW_CONTROL = 3;    // the window had no control
constexpr int32_t FULLSTATE_NEW_DEFINITION = 2;  // other columns than the window's control
constexpr int32_t FULLSTATE_SAME_DEFINITION = 1;  // the new report was discarded

// Builds a report from the `length` bytes of `image` (gfLoadObjectFromStorage
// with `ownerContext`) and compares it with the control of `window`: 3 when
// the window has none (the new report without host routine and row-set
// list); 2 when the column count or a column type differs (date and
// datetime alike), and the new report takes over the old one's window
// style, state, mode and control flags, edit window and host routine; 1
// when the definitions agree, and the new report is destroyed again
// (*newControl null). *storage is the opened storage, the caller's to
// release. -1 with both outputs null when `window` is no window or the image
// does not open or hold a report.
int32_t setFullState(HWND window, const void* image, OwnerContext* ownerContext, uint32_t length, IStorage** storage,
                     ReportObject** newControl);
