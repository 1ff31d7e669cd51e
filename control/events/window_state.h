// The control window's enabled, redraw and shown states: enabling passes on
// to every child, redraw off defers refreshes and layouts that redraw on
// performs, and hiding lets go of what painting keeps.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

struct ReportObject;

// WM_ENABLE: enables or disables every child window alike. Returns 0.
int32_t gfWinEnable(ReportObject* report, BOOL enable);

// WM_SETREDRAW after DefWindowProc, whose result it returns. Redraw off
// sets the redraw-off flag and holds layouts back; redraw on clears both,
// performs a pending aggregate refresh and, when a layout was held back,
// lays out again and recomputes the visible rows and scroll bars.
LRESULT gfWinSetRedraw(ReportObject* report, BOOL redraw);

// WM_SHOWWINDOW: hiding closes the drop-down list and frees the paint GDI
// cache; showing clears the redraw-off flag. Returns 0.
int32_t gfWinShowWindow(ReportObject* report, BOOL show);
