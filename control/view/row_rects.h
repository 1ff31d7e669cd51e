// Where a shown row, one of its cells or a layer object stands in the
// control window.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

struct ObjectRecord;
struct ReportObject;

// The split bar's width in pixels: 5/4 of the frame width.
int32_t gfSplitBarWidth();

// 1 and in `rect` the window rectangle of `object` (a column or tableblob
// object) in primary row `row`, in the right pane when `rightPane` is
// nonzero; with `object` null the whole row: left 0, right the client
// width, a top more than 32767 pixels above the window becoming 0 and the
// bottom limited to 32767. 0 when the report has no rows, the row is not a
// visible row, or the object is of another kind. Sets evalRow to `row`
// when an object is given.
int16_t gfRowObjectRect(ReportObject* report, RECT* rect, int32_t row, ObjectRecord* object, int rightPane);

// Invalidates, with erasing, the whole rectangles of primary row `row` and
// of the row after it, those of them that are shown: a repeat-suppressed
// column of the next row may show or hide its value after a change.
void gfRowInvalidateWithNext(ReportObject* report, int32_t row);

// 1 and in `rect` the window rectangle of the column at tab position `tab`
// in row `row` (the first row of its n-up line), in the pane of the current
// cell, cut to that pane and cut by the foreground layer's objects so that
// the in-place edit never lies under one. 0 when the cell is not on screen
// or a layer object covers it (then right = left). Sets evalRow to the
// cell's row.
int16_t gfRowCellRect(ReportObject* report, RECT* rect, int32_t row, int16_t tab);

// The window rectangle of an object of the background or foreground layer
// in the left pane (a sizetodisplay object covers the client area).
void gfLayerObjectRect(ReportObject* report, ObjectRecord* object, RECT* rect);
