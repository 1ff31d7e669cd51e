// The window-style bits of a report control that decide its scroll bars, the
// scroll codes its bars send and the range every bar it drives runs over.
#pragma once

#include <cstdint>

// The control draws its own bars as child windows and can be split.
constexpr uint32_t GFCS_SPLIT_SCROLL = 0x0001;
// The view follows a dragged thumb instead of waiting for its release.
constexpr uint32_t GFCS_LIVE_SCROLL = 0x0002;
// A nested child report inside another control: never any scroll bars.
constexpr uint32_t GFCS_NESTED_CHILD = 0x0040;
// The report is laid out right to left: each pane stays at its maximum.
constexpr uint32_t GFCS_RIGHT_TO_LEFT = 0x0800;

// Child ids of the scroll children of a control with GFCS_SPLIT_SCROLL.
constexpr int GF_CHILD_LEFT_BAR = 1;
constexpr int GF_CHILD_RIGHT_BAR = 2;
constexpr int GF_CHILD_VERTICAL_BAR = 3;
constexpr int GF_CHILD_SPLIT_BOX = 4;
constexpr int GF_CHILD_SIZE_BOX = 5;

// The codes of WM_HSCROLL and WM_VSCROLL, and the engine's own code that
// goes to an absolute pixel position.
constexpr int GF_SCROLL_LINE_UP = 0;
constexpr int GF_SCROLL_LINE_DOWN = 1;
constexpr int GF_SCROLL_PAGE_UP = 2;
constexpr int GF_SCROLL_PAGE_DOWN = 3;
constexpr int GF_SCROLL_THUMB_POSITION = 4;
constexpr int GF_SCROLL_THUMB_TRACK = 5;
constexpr int GF_SCROLL_TOP = 6;
constexpr int GF_SCROLL_BOTTOM = 7;
constexpr int GF_SCROLL_END = 8;
constexpr int GF_SCROLL_TO_POSITION = 1000;

// Every bar the control drives runs over 0 .. this.
constexpr int GF_SCROLL_RANGE = 10000;
