// Placing the current cell's edit over the visible part of the cell while
// the control paints, hiding it out of the client area, and the small
// window operations the cursor moves use.
#pragma once

#include <cstdint>

struct PaintContext;
struct ReportObject;

// After the report is painted: puts the edit (and its drop-down) over the
// visible part of the current cell and shows it, or hides it when no edit
// is wanted or the cell is not visible. 0, or -1 when it hid the edit.
int16_t gfEditPlace(ReportObject* report, PaintContext* paintContext);

// Hides the edit and the current cell's drop-down; the edit goes to
// (-width, -height), out of the client area. Nothing for a headless control.
void gfEditHide(ReportObject* report);

// Takes the edit off the cell: it is hidden, forgets where it was, and is
// shown again at the next placement.
void gfEditTakeOff(ReportObject* report);

// Takes `slotIndex` as the current slot: the old edit is hidden and the
// next placement shows the new one.
void gfEditSwitchSlot(ReportObject* report, int16_t slotIndex);

// Switches redraw of the edit and its child windows; switching it on
// repaints them.
void gfEditSetRedraw(ReportObject* report, int on);

// Selects all of the text of an edit that asks for it (autoselect, an
// editable drop-down), else puts the caret at the start.
void gfEditAutoSelect(ReportObject* report);

// Gives the current typing edit the text limit `limit`.
void gfEditSetLimit(ReportObject* report, int limit);

// The drop-down heights: a list of `count` entries (shown as 1 to 8), and a
// child report whose `lines` rows are shown (0: its default).
int gfEditListHeight(int fontHeight, int count);
int gfEditChildHeight(ReportObject* child, int lines, int fontHeight);
