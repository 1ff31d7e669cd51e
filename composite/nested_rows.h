// The per-row states of nested child reports: for every parent row a block
// of child lists by band kind, each list holding one state per nested object
// with the rows that the shared child instance shows for that parent row;
// and the bracket that swaps a row's state into the child and out again.
#pragma once

#include <cstdint>

#include "model/records/table_record.h"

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

// One parent row's state of one nested object.
struct NestedRowState {
  ReportObject* child;  // the child instance showing the object; null until made
  RowBuffer primary;    // the row's primary buffer of the child
  PageRecord* pageTable;
  int32_t pageCount;
  int32_t parentRow;
  RowBuffer deleted;
  RowBuffer filtered;
  ObjectRecord* object;  // the nested report object
  int32_t accumulatedHeight;
  int32_t x;
  int32_t screenY;
  int32_t y;
  int32_t lastPage;
  int32_t parentPageRef;
  int16_t bandCode;
  uint16_t flags;
};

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

// Makes the state of nested object `objectIndex` (its number - 1) for parent
// row `row` current in its child instance: the state's buffers are swapped
// into the child's table and the child's nesting count goes up. Returns the
// child, or null when the row holds no such instance or the child is entered
// for another parent row (then nothing was entered). Every successful entry
// is paired with gfLeaveNestedRow.
ReportObject* gfEnterNestedRow(ReportObject* report, int16_t objectIndex, int32_t row, const BandRecord* band,
                               ObjectRecord* object);

// Ends one entry: the nesting count goes down, and at 0 the child's borrowed
// buffers are cleared. Nothing is copied back.
void gfLeaveNestedRow(ReportObject* child);

// For an entered nested child: clears the page table, page count, last page
// and accumulated height of its current parent row's state.
void gfNestResetRowState(ReportObject* child);

// Copies the buffers of the entered child `child` back into the state of its
// parent row, so that rows a message added, removed or sorted while the
// child was entered stay with that row once it is left. Nothing when the
// child is not entered or its row holds no state.
void gfNestSaveRowState(ReportObject* child);

// The path of nested objects from the top control down to `control`, which
// names a child's saved streams, written after `text`. A control that is no
// nested child answers `text` unchanged. `owner` is the control whose pool
// a longer text would come from.
char* gfNestObjectPath(ReportObject* control, char* text, ReportObject* owner);

// The same for the parent rows of the levels above `control`.
char* gfNestRowPath(ReportObject* control, char* text, ReportObject* owner);
