// Clicks on the current drop-down cell, which open and close its list, and
// placing the list again when the cell moved. The list and edit windows are
// those that serve the current cell (gfEditCurrent): the column's edit slot,
// or on the query sort row the sort list and the query field.
#pragma once

#include "platform/win_types.h"

struct ReportObject;

// A click at `point` (client coordinates) while a drop-down cell is current:
// inside the cell it toggles its list (with allowedit only on the
// SM_CXVSCROLL wide arrow end; the rest is the edit's), outside it hides a
// visible list; (-1, -1) lies outside every cell. Nothing happens without a
// current cell with a drop-down style and a list, in a read-only report, in
// print preview, or with showlist.
void gfEditStyleDropDownClick(ReportObject* report, POINT point);

// Places the current cell's list next to the cell again, keeping its
// height, after the control moved or scrolled; with allowedit the cell is
// taken at least `minimumHeight` high. Does nothing while the cell is off
// the screen or has no drop-down list.
void gfEditStyleRepositionDropDown(ReportObject* report, int minimumHeight);
