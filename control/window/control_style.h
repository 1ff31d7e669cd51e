// Bits of a report control's window style. The low word holds the control's
// own options; the ReportObject keeps the whole 32-bit style as the window
// was created with it, and these bits are tested against that copy.
#pragma once

#include <cstdint>

// The scroll bars are child windows of the control (split panes); creation
// adds WS_HSCROLL.
constexpr uint32_t GFCS_SCROLL_CHILDREN = 0x0001;

// The view follows a dragged scroll thumb.
constexpr uint32_t GFCS_LIVE_SCROLL = 0x0002;

// The current row is shown by selecting it; mouse selection is off.
constexpr uint32_t GFCS_ROW_HIGHLIGHT = 0x0004;

// The control serves as the drop-down child report of another control's
// column; its window carries the owner's window in the property "gfprop".
// It is never activated by a click and shows no message boxes of its own.
constexpr uint32_t GFCS_DROPDOWN_CHILD = 0x0010;

// With GFCS_DROPDOWN_CHILD: the control stays visible when the left button
// is released.
constexpr uint32_t GFCS_DROPDOWN_KEEP_OPEN = 0x0020;

// The control of a nested report instance: never activated by a click,
// never scroll bars, no mouse selection.
constexpr uint32_t GFCS_NESTED_INSTANCE = 0x0040;

// The creation parameter is ignored: the report is always built from the
// window title.
constexpr uint32_t GFCS_REPORT_FROM_TITLE = 0x0080;

// The control leaves print margins out of print jobs and shows no preview
// rulers.
constexpr uint32_t GFCS_NO_PRINT_MARGINS = 0x0100;

// Cursor movement never scrolls the report horizontally to show the
// current cell.
constexpr uint32_t GFCS_NO_HORIZONTAL_FOLLOW = 0x0200;

// Headless control: window messages other than WM_CREATE, WM_DESTROY and
// WM_SIZE go straight to DefWindowProc, notifications go only to the host
// routine, and creation neither refreshes scroll bars nor sets a first
// current cell.
constexpr uint32_t GFCS_HEADLESS = 0x0400;

// Right-to-left reading: the window gets the extended styles below.
constexpr uint32_t GFCS_RIGHT_TO_LEFT = 0x0800;
constexpr uint32_t GFCS_RIGHT_TO_LEFT_EXSTYLE = 0x3000;
