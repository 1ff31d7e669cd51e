// Freeing the nested child report instances that the rows of a report hold:
// every row's child states by band, their rows, and the child windows.
#pragma once

#include <cstdint>

struct ObjectRecord;
struct ReportObject;
struct ShList;

// For a control that holds nested report objects and has its nesting record:
// frees the record's child list and name table, then for every primary row
// the child states of every band's objects and the row's NestedRowBlock;
// last, destroys the window of every child instance (which frees the
// instance). Nothing for any other control.
void tblFreeNestedRows(ReportObject* report);

// Frees the child states that primary row `row` holds for the objects of the
// band whose object chain starts at `objects`: each child's rows for that row
// are freed (unless the child shows another control's rows); a state whose
// child instance must still be destroyed goes to `collected`, the others are
// freed. Then the band's child list goes and its slot is cleared, once no
// state of another band of the same kind is left in it.
void tblFreeNestedObjectRow(ReportObject* report, ObjectRecord* objects, int32_t row, ShList* collected);

// Destroys the window of every child instance of the collected states (as
// tblFreeNestedObjectRow collects them), each once, and frees the states and
// the list.
void tblDestroyCollectedChildren(ReportObject* report, ShList* collected);
