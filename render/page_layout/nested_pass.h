// The layout of a nested child inside its parent's band: where its rows
// start in the top control's layout space, how much room a page gives them,
// and the height the child takes in its parent row once its rows are laid
// out. The child's row positions are layout y of the top control, so that
// its pages fall on the top's sheets.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

struct ReportObject;

// What a nested child's pass starts from, fixed before its first row.
struct NestedPassStart {
  int32_t pageSpace;  // detail space of one page
  int32_t rowHeight;  // row height before the first row
  int64_t y;          // layout y of the first row's line
  int32_t p;          // position of that line inside its page
  int32_t top;        // a row starting at p <= top is the first on its page
  int32_t sheetOffset;  // sheets of the top before the child's first page
  int64_t firstTop;     // the child's first top when it starts on a page of its own, else -1
  int64_t parentY;      // the parent's current y
  int32_t startY;       // the nested object's y in the parent row
  int32_t headers;      // the child's header bands
  int32_t footer;       // the child's footer band
  int32_t ancestorHeaders;  // header bands of the nested ancestors
  int32_t ancestorFooters;  // footer bands of the nested ancestors
  bool earlierAtDepth;      // another instance at the same depth lies above
};

// Fills `start` for nested child `child` from its parent's published y and
// in-page position, the nested object and the child's bands. `pageSpace`
// and `rowHeight` are what the report's own device gives; `dc` measures the
// nested object's stacked top when the child starts on a new page.
void gfLayoutNestedStart(ReportObject* child, HDC dc, bool preview, int32_t pageSpace, int32_t rowHeight,
                         NestedPassStart* start);

// Ends the pass of `child` at layout y `y` and in-page position `p`: adds
// the footer (and `summary`, the summary height the last row left out),
// or, for a composite top without trail_footer, pushes the end to the foot
// of the page. Returns the child's laid-out height, also kept in its link.
int32_t gfLayoutNestedFinish(ReportObject* child, const NestedPassStart& start, int64_t y, int32_t p,
                             int32_t summary);
