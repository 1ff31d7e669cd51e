// The scroll-bar children of a control whose scroll bars are its own child
// windows (style bit 0x0001): two horizontal bars (left and right pane), the
// split box, the vertical bar and the size-box filler.
#pragma once

struct ReportObject;

// Child ids of the scroll-bar children.
constexpr int GF_CHILD_HSCROLL_LEFT = 1;
constexpr int GF_CHILD_HSCROLL_RIGHT = 2;
constexpr int GF_CHILD_VSCROLL = 3;
constexpr int GF_CHILD_SPLIT_BOX = 4;
constexpr int GF_CHILD_SIZE_BOX = 5;

// The library's split cursor resource.
constexpr int GF_CURSOR_SPLIT = 4;

// Makes the children the style asks for and destroys the others. With style
// bit 0x0001 and WS_HSCROLL: the two horizontal bars, the split box and the
// split cursor, plus the vertical bar and the filler when WS_VSCROLL is set
// too (without it those two go). Otherwise all five go, with the split
// cursor, and the split position becomes 0. New children start hidden at
// (0, 0, 0, 0); the scroll-bar code places and shows them.
void gfWinMakeScrollChildren(ReportObject* report);
