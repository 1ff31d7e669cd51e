// Laying nested children out for their parent rows: the child's place (x, y
// and the screen y of preview) in the parent row, the height the child
// needs there, the parent layout's callback that makes and measures the
// children of each row, the page geometry a child takes from its top
// control, and the walks that carry preview, zoom and print settings down
// to every child at every level.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

struct BorderMetrics;
struct NestedRowState;
struct ObjectRecord;
struct ReportObject;

// The row the parent's layout pass hands to gfNestLayoutObject: the row
// laid out, whether a page starts at it, and the DC of the layout.
struct NestLayoutRow {
  int32_t row;
  int pageBoundary;
  HDC dc;
};

// Places `child` for parent row `row`: x is the object's x for the row (plus
// the parent's own x when the parent is nested), y its y after slide-up
// when it slides, else its y attribute; in preview screenY is y in screen
// pixels at the preview zoom, else y. Stored in `state`, the child's link
// and the name table entry the state registered.
void gfNestPlaceChild(ReportObject* parent, ReportObject* child, ObjectRecord* object, NestedRowState* state,
                      int32_t row, HDC dc);

// The pixels the child of (object, row) needs in its parent row: its laid
// out height plus the allowance of the object's border; -1 when no child
// could be made. Creates the child when `child` is null, keeps the child's
// new page table in the row's state and, for an object that autosizes its
// height, caches the result in the object's layout record.
int32_t gfNestChildHeight(ReportObject* parent, ReportObject* child, ObjectRecord* object, int32_t row, HDC dc);

// Callback of the parent's layout pass for nested object `object` and the
// row `rowInfo` (a NestLayoutRow) names: makes and measures the child when
// the object's band is drawn for that row. Always 0, so that a walk visits
// every nested object.
int gfNestLayoutObject(ReportObject* parent, ObjectRecord* object, void* rowInfo);

// Runs gfNestLayoutObject for every nested object of `report` for one row of
// its layout pass.
void gfNestLayoutRow(ReportObject* report, int32_t row, int pageBoundary, HDC dc);

// The border kind of nested `object` for the evaluation row, with its
// per-side widths in `border` (and the size pair in `sides`, may be null).
int16_t gfNestBorderMetrics(ReportObject* report, ObjectRecord* object, BorderMetrics* border, int16_t* sides);

// The pixels a border kind adds to a child's height.
int32_t gfNestBorderAllowance(int16_t kind);

// Copies the top control's page geometry into `child`: resolutions, page
// size, printable heights, positions, margins, paper settings and the zoom
// settings, with preview on (gfNestAdoptPreviewLayout) or printing on
// (gfNestAdoptPrintLayout).
void gfNestAdoptPreviewLayout(ReportObject* child);
void gfNestAdoptPrintLayout(ReportObject* child);

// Walk callbacks for forEachObject over nested objects (kind report): each
// applies to the child instance of every parent row and to the children of
// that child, and marks every row's state for reload. `argument` points to
// an int16_t: preview on (1) or off (0); the preview zoom; the zoom.
// gfNestSetPrintLayout takes no argument. All return 0.
int gfNestSetPreview(ReportObject* report, ObjectRecord* object, void* argument);
int gfNestSetPreviewZoom(ReportObject* report, ObjectRecord* object, void* argument);
int gfNestSetZoom(ReportObject* report, ObjectRecord* object, void* argument);
int gfNestSetPrintLayout(ReportObject* report, ObjectRecord* object, void* argument);
