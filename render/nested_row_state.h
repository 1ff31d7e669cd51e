// One parent row's state of one nested child report: the child instance,
// its buffers and page data for that row, and where layout placed it. The
// composite reports keep and fill these states; layout reads them and marks
// them for reload, so the record sits in the painting layer below both.
#pragma once

#include <cstdint>

#include "model/records/table_record.h"

struct ObjectRecord;
struct PageRecord;
struct ReportObject;

// Bits of NestedRowState::flags.
constexpr uint16_t NESTSTATE_REFUSED = 0x0200;      // crosstab with arguments outside a composite, or rich text
constexpr uint16_t NESTSTATE_LOAD_FAILED = 0x0400;  // the child definition could not be had
constexpr uint16_t NESTSTATE_NO_RETRIEVE = 0x0800;  // the next creation retrieves nothing
constexpr uint16_t NESTSTATE_HAD_ROWS = 0x1000;     // the child had rows when it was made
constexpr uint16_t NESTSTATE_NO_CRITERIA = 0x4000;  // criteria could not be applied
constexpr uint16_t NESTSTATE_RELOAD = 0x8000;       // layout rebuilds the row's child
// A state with one of these makes every later creation for its object fail.
constexpr uint16_t NESTSTATE_ERRORS = NESTSTATE_NO_CRITERIA | NESTSTATE_LOAD_FAILED | NESTSTATE_REFUSED;

// One parent row's state of one nested object. The row buffers carry their
// counters beside the row array, so they are saved and restored whole.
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
