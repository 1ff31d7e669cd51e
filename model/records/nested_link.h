// The nesting state of a report: in a nested child the link to its parent and
// to the top control, with the child's place inside the parent; in a top
// control that holds nested reports, the list and name table of its children.
// Composite reports fill the record in; rows, layout, painting and
// expressions read it, so it sits with the report's records.
#pragma once

#include <cstdint>

#include "model/records/band_record.h"
#include "model/records/foreign_types.h"
#include "model/records/report_object.h"
#include "platform/win_types.h"

struct ObjectRecord;
struct ReportObject;

// Bits of NestedLink::flags.
constexpr uint8_t NESTLINK_RECURSION = 0x02;      // top: recursion found, no further children
constexpr uint8_t NESTLINK_OWN_BUFFERS = 0x04;    // the child keeps its own filter and delete buffers
constexpr uint8_t NESTLINK_NO_RETRIEVAL = 0x10;   // top: nested retrieval is disabled
constexpr uint8_t NESTLINK_LEFT_VISIBLE = 0x20;   // the child's left edge lies in the visible range
constexpr uint8_t NESTLINK_PARENT_CHANGED = 0x40; // the parent's state changed during layout
constexpr uint8_t NESTLINK_PREVIEW_LAYOUT = 0x80; // the child lays out as in preview
constexpr uint8_t NESTLINK_NESTED_PRINTING = 0x08; // top: a print job lays its children out

// Bits of NestedLink::layoutMarks, read by the layout of the report's own
// nested objects.
constexpr uint8_t NESTMARK_NO_AUTOSIZE = 0x01;  // its nested objects take no autosize height
constexpr uint8_t NESTMARK_RECOMPUTE = 0x02;    // their children are laid out again, at every level below
constexpr uint8_t NESTMARK_REPOSITION = 0x04;   // their children are placed in the row again

struct NestedLink {
  int32_t x;  // x of the child in the parent, pixels, while entered
  int32_t screenY;
  int32_t y;  // y of the nested object in the parent row, pixels, while entered
  int32_t parentRow;  // the parent row entered or being created
  // In a control laying out its rows for its children: the layout y of the
  // row being laid out and its position inside the current page.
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
  // The y of the child's first header band and the bottom of its footer in
  // the parent's window, as the band geometry of the last paint placed them.
  int16_t firstHeaderY;
  int16_t footerBottom;
  // The parent row a child is being created for, -1 when none is.
  int32_t currentParentRow;
  // The child's height at its last layout, from its start in the parent
  // row (or from its first top when it starts on a new page) to its end.
  int32_t laidOutHeight;
  uint8_t layoutMarks;
};

// True for a nested child: a report whose nesting link names a parent.
inline bool gfNestIsChild(const ReportObject* report) {
  return report->nestedLink != nullptr && report->nestedLink->parent != nullptr;
}
