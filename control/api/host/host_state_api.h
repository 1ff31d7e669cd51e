// The host's side of the control's notifications through the window-handle
// API: the event arguments it reads and the reply it gives while a
// notification is in progress, the notifications it wants, the libraries
// the control searches, and the control's record itself.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

struct ReportObject;

// The six event-argument slots of the notification being sent (all 0
// outside one); null for a window that is no control.
intptr_t* gfApiGetEventArgs(HWND window);

// Sets the reply that the notification in progress returns to the control.
// 0, or -5 for a window that is no control.
int32_t gfApiSetReply(HWND window, int32_t reply);

// Replaces the control's notification masks: `mask` the 32-bit mask, the
// low word of `masks` mask A and its high word mask B. 0, or -5.
int32_t gfApiSetNotifyMask(HWND window, uint32_t mask, uint32_t masks);

// Replaces the libraries the control's drop-down children, nested reports
// and library look-ups search with a copy of the `count` `names` in the
// report's pool (names as given, for they are files here); the old list is
// freed. 0, or -5 for a null report or names, a record that is no report,
// a nested member, or a pool that refuses the copy.
int32_t gfApiSetLibraryList(ReportObject* report, const char* const* names, int16_t count);

// The control's record; null for a window that is no control or a nested
// member.
ReportObject* gfApiGetReportObject(HWND window);
