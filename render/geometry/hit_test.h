// The hit test: which band, row and object of the report lie under a point
// of the control window, and whether the point is on a row's resize edge.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

struct BandRecord;
struct ObjectRecord;
struct ReportObject;

// Within 8 pixels of a line counts as on it.
constexpr int HIT_LINE_SLACK = 8;

// Maps `point` (window pixels) to the object, row, band and band top under
// it; all four outputs are always written (row -1, the others null or 0 when
// none). Sets the report's evalRow to the row found. Returns 1 when an
// object is hit, -1 when none is but the point lies on the resize edge at
// the bottom of a detail row (with row.resize on), else 0. For a column of
// a report with several rows per detail line the row becomes the one the
// column shows, or -1 when that row does not exist.
int16_t gfLayoutHitTest(ReportObject* report, POINT point, ObjectRecord** object, int32_t* row, BandRecord** band,
                        int16_t* bandTop);

// The object of the chain ending at `lastObject` that lies under `point`,
// later objects first and group boxes only when nothing else is hit; objects
// are placed through `coordinateBand` at `docY`, in the right pane's columns
// when rightPane is set. Null when none.
ObjectRecord* gfLayoutHitTestBand(ReportObject* report, const BandRecord* coordinateBand, ObjectRecord* lastObject,
                                  POINT point, int rightPane, int32_t docY, int32_t row);

// The row a column with `rowOffset` shows in the detail line that holds
// `row`, with `rowsPerLine` rows a line; -1 past the last of `rowCount` rows.
int32_t gfLayoutNupRow(int32_t row, int32_t rowOffset, int32_t rowsPerLine, int32_t rowCount);
