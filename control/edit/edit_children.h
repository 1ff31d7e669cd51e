// Making and releasing a column's in-place edit children: the edit window
// over the current cell (an "edit", the edit-mask control or the static
// child of a drop-down that may not be typed in) and the list or child
// report that drops down below it, kept in a slot shared by columns whose
// windows would be the same.
#pragma once

#include <cstdint>

struct ObjectRecord;
struct ReportObject;

// Gives column object `object` its edit slot: with `recreate` nonzero the
// slot it has is released first (emptied and its windows destroyed when no
// other column uses it). Edit, check-box and radio columns share a slot with
// equal window styles, flags and background colour; every other column gets
// a slot of its own. The text of a released current edit is carried into
// the new one. Returns 1, or 0 for an object that is no column.
int16_t gfCreateEditChildren(ReportObject* report, ObjectRecord* object, int16_t recreate);

// Gives every column object of the report's column-object array its slot,
// as the report's control is set up.
void gfEditCreateAllChildren(ReportObject* report);

// Destroys every slot's windows and brush, as the control goes: each window
// once, however many columns shared it.
void gfEditDestroyChildren(ReportObject* report);
