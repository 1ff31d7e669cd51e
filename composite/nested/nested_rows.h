// The per-row states of nested child reports: for every parent row a block
// of child lists by band kind, each list holding one state per nested object
// with the rows that the shared child instance shows for that parent row;
// the bracket that swaps a row's state into the child and out again, and the
// writers' copy back into the state.
#pragma once

#include <cstdint>

#include "model/records/table_record.h"
#include "render/nested_row_state.h"

struct BandRecord;
struct ObjectRecord;
struct ReportObject;

// Band codes of the slots of a NestedRowBlock.
constexpr int16_t NESTBAND_DETAIL = 1;
constexpr int16_t NESTBAND_HEADER = 2;
constexpr int16_t NESTBAND_FOOTER = 3;
constexpr int16_t NESTBAND_SUMMARY = 4;
constexpr int16_t NESTBAND_GROUP_HEADER = 5;
constexpr int16_t NESTBAND_GROUP_TRAILER = 6;
constexpr int16_t NESTBAND_BACKGROUND = 7;
constexpr int16_t NESTBAND_FOREGROUND = 8;

// The states of one band kind of one parent row, indexed by the nested
// object's number - 1.
struct NestedChildList {
  int32_t count;
  NestedRowState* states[];
};

// Per parent row: one child list per band kind, in slot order detail,
// header, footer, group header, group trailer, foreground, background,
// summary.
struct NestedRowBlock {
  NestedChildList* lists[8];
};

// The band code of `band` in `report`, 0 for a band that is none of the
// eight kinds.
int16_t gfNestBandCode(const ReportObject* report, const BandRecord* band);

// The child list of `band`'s kind for primary row `row` of `report`, through
// `list`: nonzero when the row has one. With `allocate` set, the row's block
// is made first when it has none. 0 when the report has no such row, the row
// has no block and none is to be made, or the band is none of the eight.
int gfNestedRowSlot(ReportObject* report, const BandRecord* band, int32_t row, NestedChildList** list,
                    int allocate);

// Stores `list` into the slot of `band`'s kind of row `row`'s block (made
// when missing) and returns the band code 1..8; 0 when the band is none of
// the eight or the row does not exist.
int16_t gfNestSetRowSlot(ReportObject* report, const BandRecord* band, int32_t row, NestedChildList* list);

// The state of nested object `objectIndex` (its number - 1) for parent row
// `row` in `band`'s list, without entering it; null when the row is -1 or
// the list is missing or too short.
NestedRowState* gfNestRowState(ReportObject* report, int16_t objectIndex, int32_t row, const BandRecord* band);

// Makes the state of nested object `objectIndex` for parent row `row`
// current in its child instance: the state's buffers and page data are
// swapped into the child and the child's nesting count goes up. Returns the
// child, or null when the row holds no such instance or the child is
// entered for another parent row (then nothing was entered). Every
// successful entry is paired with gfLeaveNestedRow.
ReportObject* gfEnterNestedRow(ReportObject* report, int16_t objectIndex, int32_t row, const BandRecord* band,
                               ObjectRecord* object);

// Ends one entry: the nesting count goes down, and at 0 the child's borrowed
// buffers and page data are cleared. Nothing is copied back: writers call
// gfNestSaveRowState first.
void gfLeaveNestedRow(ReportObject* child);

// From `control` upward, leaves every nested member whose nesting count is
// not 0, once each; for callers that may stop half-way through a chain.
void gfNestLeaveAll(ReportObject* control);

// Before an API call on nested member `member`: enters its parent row 0 of
// its nested object in its parent. 0, or -5 when that row has no child
// instance (nothing entered). The call ends with gfLeaveNestedRow.
int16_t gfNestEnterComposite(ReportObject* member);

// For an entered nested child: clears the page table, page count, last page
// and accumulated height of its current parent row's state.
void gfNestResetRowState(ReportObject* child);

// Copies the buffers of the entered child `child` back into the state of its
// current parent row, so that rows a message added, removed or sorted while
// the child was entered stay with that row once it is left; then the top
// control's children are marked for reload, it is laid out again, its
// visible rows and scroll bars follow and it is repainted. Nothing when the
// child is not entered or its row holds no state.
void gfNestSaveRowState(ReportObject* child);

// The same for the state of parent row `parentRow` of `table`'s rows, which
// the child need not be entered for: `table` is the child table whose
// buffers hold that row's rows.
void gfNestSaveRowStateAt(ReportObject* child, TableRecord* table, int32_t parentRow);

// Sets the reload mark on every state that has a child, of every nested
// object of `report`'s detail band, for every row.
void gfObjMarkNestedDirty(ReportObject* report);
