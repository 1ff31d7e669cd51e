// The nesting state of a report: in a nested child the link to its parent and
// to the top control, with the child's place inside the parent; in a top
// control that holds nested reports, the list and name table of its children.
// Subsystem 11 owns the record; layout reads the child's origin from it.
#pragma once

#include <cstdint>

#include "model/records/band_record.h"
#include "model/records/foreign_types.h"
#include "platform/win_types.h"

struct ObjectRecord;
struct ReportObject;

struct NestedLink {
  int32_t x;  // x of the child in the parent, pixels, while entered
  int32_t screenY;
  int32_t y;  // y of the nested object in the parent row, pixels, while entered
  int32_t parentRow;  // the parent row entered or being created
  int32_t pageValue;
  int32_t pageValue2;
  ReportObject* top;  // the control that is no nested child
  ReportObject* parent;  // the parent control; null in a top control
  int16_t headerHeight;
  int32_t accumulatedHeight;
  ObjectRecord* object;  // the nested object this child shows
  ShList* childList;  // top control only
  HDC layoutDC;  // top control only
  Rect16 objectRect;  // the child's place in the parent
  HashTable* nameTable;  // top control only
  int16_t nestCount;  // times entered, 0 = not entered
  int16_t bandCode;
  uint8_t flags;
};
