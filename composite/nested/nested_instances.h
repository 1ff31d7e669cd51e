// Making, reusing and resetting the child instances of nested report
// objects. Each nested object owns one child instance, a hidden control
// shared by all parent rows; each parent row's state holds that row's rows,
// which creation loads (saved nested data, or a retrieval with the
// arguments the parent row gives) and leaves in the state.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

struct NestedRowState;
struct ObjectRecord;
struct ReportObject;
struct TableRecord;

// Creates or reuses the child of nested report `object` for parent row
// `row` of `report` and fills the row's state. With `retrieve` set the row's
// rows are loaded: from the top control's saved nested data when it has
// some, otherwise by retrieval through the top's transaction. `dc`, when
// given, is used for the geometry. Returns 1 when the row has a child
// afterwards, 0 otherwise; a failure is shown once (messages 14037, 14039,
// 14105 to 14108) and marks the state or the top so that it is not tried
// again for every row. Once recursion was found in a top control no child
// is created in it any more.
int gfCreateNestedInstance(ReportObject* report, ObjectRecord* object, int32_t row, int retrieve, HDC dc);

// Enters `child` for `row` (nesting count 1), places it, and when `isNew`
// lets it take the top control's zoom, preview and print settings; then
// copies the rows of `childTable` into `state`. The caller leaves the child.
void gfNestInitRowState(ReportObject* report, ReportObject* child, ObjectRecord* object, NestedRowState* state,
                        int isNew, TableRecord* childTable, int32_t row, HDC dc);

// Resets the cached GDI objects of the child that the owner row of nested
// object `object` holds.
void gfNestResetChildCache(ReportObject* report, ObjectRecord* object);

// After nested object `object` changed (`remove` 0) or while it is being
// destroyed (`remove` 1): the rows of every parent row's state are freed
// through the child, the child instance is destroyed with its window, and
// each state is taken out of its list (remove) or emptied for the next
// layout, which makes the child again without retrieving for its first row.
void gfObjResetNestedInstances(ReportObject* report, ObjectRecord* object, int remove);
