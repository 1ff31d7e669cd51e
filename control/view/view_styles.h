// The scroll codes a report control's bars send and the range every bar it
// drives runs over. The style bits that decide its bars are in
// control/window/control_style.h, the ids of its scroll children in
// control/window/scroll_children.h.
#pragma once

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
