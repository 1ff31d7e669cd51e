// WM_COMMAND reaching the control: the context menu's "Save Rows As..." and
// "Print...", and what its children report - typing in the in-place edit,
// a choice in the drop-down list, and row moves and edges in a drop-down
// child report.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

struct ReportObject;

// WM_COMMAND with `id` and notification `code` from `childWindow` (0 for a
// menu command). The Save-As result for command 20; 1 when a drop-down
// child report's edge moved the focus out of the control; else 0.
int32_t gfWinCommand(ReportObject* report, HWND childWindow, int id, int code);
