// What layout and painting ask of the composite reports above them: the
// child instance of a nested report for one parent row (entered and left
// around each use), its height, layout and painting, the preview and print
// layouts handed down to the children, and the display texts of code-table
// items. The composite reports fill the table in (gfNestInstallRenderCalls),
// so this library links nothing above itself; until then a report has no
// nested children and code-table items show no text.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

struct BandRecord;
struct NestedRowState;
struct ObjectRecord;
struct PaintContext;
struct ReportObject;

struct RenderNestedCalls {
  // The child of nested object `objectIndex` for parent row `row`, made
  // current with that row's state; null when the row has none. Each child
  // returned is handed to leaveRow once.
  ReportObject* (*enterRow)(ReportObject* report, int16_t objectIndex, int32_t row, const BandRecord* band,
                            ObjectRecord* object) = [](ReportObject*, int16_t, int32_t, const BandRecord*,
                                                       ObjectRecord*) -> ReportObject* { return nullptr; };
  void (*leaveRow)(ReportObject* child) = [](ReportObject*) {};
  // The state of nested object `objectIndex` for parent row `row`, or null.
  NestedRowState* (*rowState)(ReportObject* report, int16_t objectIndex, int32_t row, const BandRecord* band) =
      [](ReportObject*, int16_t, int32_t, const BandRecord*) -> NestedRowState* { return nullptr; };
  // The pixels the child of (object, row) needs in its parent row, making
  // the child when `child` is null; -1 when no child could be made.
  int32_t (*childHeight)(ReportObject* parent, ReportObject* child, ObjectRecord* object, int32_t row, HDC dc) =
      [](ReportObject*, ReportObject*, ObjectRecord*, int32_t, HDC) -> int32_t { return -1; };
  // Lays the children of every nested object out for one row of a layout pass.
  void (*layoutRow)(ReportObject* report, int32_t row, int pageBoundary, HDC dc) =
      [](ReportObject*, int32_t, int, HDC) {};
  // Paints the child of nested `object` for `parentRow` inside `rect`; 1
  // when it was painted.
  int (*paintChild)(ReportObject* report, ObjectRecord* object, int32_t parentRow, const RECT* rect,
                    PaintContext* paintContext) = [](ReportObject*, ObjectRecord*, int32_t, const RECT*,
                                                     PaintContext*) { return 0; };
  // Object-walk callbacks (kind report) that hand preview on or off (an
  // int16_t at `argument`) and the printer's layout down to every child.
  // Both return 0.
  int (*setPreview)(ReportObject* report, ObjectRecord* object, void* argument) =
      [](ReportObject*, ObjectRecord*, void*) { return 0; };
  int (*setPrintLayout)(ReportObject* report, ObjectRecord* object, void* argument) =
      [](ReportObject*, ObjectRecord*, void*) { return 0; };
  // Nonzero when a composite report's member has one before it at its depth.
  int (*hasEarlierAtDepth)(ReportObject* member) = [](ReportObject*) { return 0; };
  // The display text of a code-table item into a buffer of `size` bytes.
  void (*itemDisplayText)(ReportObject* report, char* buffer, int size, int32_t row, int16_t column) =
      [](ReportObject*, char* buffer, int size, int32_t, int16_t) {
        if (size > 0) buffer[0] = '\0';
      };
};

// The one table layout and painting call through.
RenderNestedCalls& renderNestedCalls();
