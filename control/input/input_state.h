// What the mouse and keyboard handlers share: the current column and the
// edit style it is edited with, its cell rectangle, the row count, the
// hit-test results they clear, and taking the in-place edit off the screen
// while a drag runs.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

struct ColumnObject;
struct ObjectRecord;
struct ReportObject;

// The column of the current cell, or null without one.
ColumnObject* gfInputCurrentColumn(ReportObject* report);

// The edit-style flags the current column is edited with: its edit slot's
// flags outside query mode, else the column's style word as the edit reads
// it (gfEditStyleWord: the query style in query mode, a word of 0 standing
// for the default style); 0 without a current column.
uint32_t gfInputCurrentStyle(ReportObject* report);

// The edit-style code (low byte) of gfInputCurrentStyle.
uint32_t gfInputCurrentStyleCode(ReportObject* report);

// True when the current column is a drop-down list or drop-down child
// report.
bool gfInputCurrentDropsDown(ReportObject* report);

// 1 and the window rectangle of the current cell in `rect`; 0 when it is not
// on the screen or there is none.
int16_t gfInputCurrentCellRect(ReportObject* report, RECT* rect);

// Rows in the primary buffer, 0 without a table.
int32_t gfInputRowCount(const ReportObject* report);

// Forgets what the last hit test found: the row under the pointer becomes
// -1, the object and the layer object under it none.
void gfInputClearHits(ReportObject* report);

// Suspends placing the in-place edit unless it already is: the edit is
// hidden and the last edit rectangle forgotten.
void gfInputSuspendEdit(ReportObject* report);

// True when the control is in print preview.
bool gfInputInPreview(const ReportObject* report);

// The column number a column or tableblob object shows (from 1), 0 for
// another object or none.
int16_t gfInputObjectColumn(const ObjectRecord* object);

// A new pool text naming `object` for a notification (with its column
// number when `onRow`, else column 0), set as the event text the
// notification frees.
char* gfInputEventName(ReportObject* report, ObjectRecord* object, bool onRow);

// A click at `point` on the current cell acts on its edit style: a check
// box cycles its value, radio buttons take the value under the point, a
// drop-down list or drop-down child report opens or closes its drop-down.
void gfInputEditStyleClick(ReportObject* report, POINT point);
