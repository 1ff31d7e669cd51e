// Cell-range selection: rectangular ranges of cells (a span of rows times a
// set of column and compute objects) chosen with the mouse while the
// report's selected.mouse option is on, or set as text. A plain press
// starts over, Ctrl adds a range, Shift extends the last one; selected
// cells are painted white on black.
//
// Both corners of a range are kept in one origin, the detail strip (where a
// detail object's rectangle stands for its row): the client y less the
// detail band's window top, plus the vertical scroll position. A drag that
// stays inside one detail row therefore meets only the objects of that row
// that lie between the two y positions.
//
// The `selected` text is "first/last/name[/name...]" per range (rows from 1,
// in the order dragged, so a bottom-up drag gives the larger row first),
// ranges joined by ";". An unnamed column object is written "#<column
// number>", any other unnamed object "no name".
#pragma once

#include "platform/win_types.h"

struct PaintContext;
struct ObjectRecord;
struct ReportObject;

// A press at client point `point`: Shift (without Ctrl) over an existing
// selection extends the last range; otherwise, unless Ctrl is down, the
// selection is cleared, and a new range starts at the point (its row: the
// row under the point, else the first visible row) and gathers its first
// objects. Always 1.
int gfSelMouseDown(ReportObject* report, POINT point);

// Moves the other corner of the last range to client point `point` and
// gathers the objects of the range again, repainting what left and joined
// it. Nothing without a selection.
void gfSelExtendRange(ReportObject* report, POINT point);

// The end of a drag: the selection is cleared when no range holds an
// object, else tidied (gfSelNormalizeRanges).
void gfSelMouseUp(ReportObject* report);

// Removes every range, repaints their cells and the current cell's frame.
// Nothing without a selection.
void gfSelClearRanges(ReportObject* report);

// Drops ranges without objects (the selection goes when none is left),
// merges ranges over the same rows into the first of them, and lists each
// range's objects once, ordered by x.
void gfSelNormalizeRanges(ReportObject* report);

// Takes `object` out of every range before the object is freed; ranges
// left without objects go, and the selection with the last of them.
void gfSelForgetObject(ReportObject* report, ObjectRecord* object);

// While a cell of `object` is painted for the report's evaluation row:
// when a range holds that cell, white text on an opaque black background.
void gfSelCellColors(ReportObject* report, PaintContext* paintContext, ObjectRecord* object);

// Sets the whole selection from `text` (the `selected` form above; blanks
// may stand before a range). Null or "" clears the selection. Returns 1 when
// the text was taken, 0 when it does not parse: a row number of more than 12
// digits or outside 1..row count, a name of more than 41 characters or of no
// object of the report, or a separator not followed by what it must be (a
// letter after the second row's "/" and after a name's "/", a digit after
// ";"); the old selection then stays.
int gfSelSetRanges(ReportObject* report, const char* text);

// The `selected` text of the ranges that hold objects, in a new piece of the
// report's pool that the caller frees ("" without a selection).
char* selectedText(ReportObject* report);

// The `selected.data` text: for each range and each of its rows (first to
// last) one line of its objects' values in list order, joined by tabs,
// lines joined by CR LF. A column gives its display text, a compute object
// its value as text, other objects an empty field; rows no longer in the
// table give no line. A new piece of the report's pool that the caller
// frees ("" without a selection).
char* selectedData(ReportObject* report);
