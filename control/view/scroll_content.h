// Moving the window contents after a scroll: each band's pixels move with
// ScrollDC, layer objects and what cannot move are repainted, and the host
// hears of the new position.
#pragma once

#include <cstdint>

#include "control/notify/notify_codes.h"
#include "platform/win_types.h"

struct BandRecord;
struct ObjectRecord;
struct ReportObject;

// Moves the contents of pane `pane` (0 left, 1 right) by (dx, dy) pixels
// after the view moved to `newHPos` (horizontal moves) or `newVPos`
// (vertical moves): the visible rows follow a vertical move; while redraw
// is off nothing is painted. Rows that were visible before are
// `oldFirstRow` .. `oldLastRow`. The host hears GFN_HSCROLL (position in
// report units, pane 1 left or 2 right) or GFN_VSCROLL (position in report
// units) when it asked to.
void gfScrollContent(ReportObject* report, int32_t newHPos, int32_t newVPos, int32_t dx, int32_t dy, int pane,
                     int32_t oldFirstRow, int32_t oldLastRow);

// Scrolls one band's window rectangle on `dc` by (dx, dy) for pane `pane`,
// keeping layer objects out of the move, and invalidates what it uncovers.
// A band moves only along the axes it scrolls on; in print preview the whole
// client area moves.
void gfScrollBand(ReportObject* report, HDC dc, BandRecord* band, int32_t dx, int32_t dy, int pane);

// Selects on `dc` a clip region of `rect` less the rectangles (with their
// borders) of the foreground and background objects visible for `row` that
// overlap it. Nonzero when a region was selected (something was removed).
int16_t gfScrollClipLayersY(ReportObject* report, HDC dc, int32_t row, const RECT* rect);

// Selects an empty clip region on `dc` when some foreground or background
// object follows the horizontal scroll (object flag 0x0400), so that the
// band is repainted instead of moved. Nonzero when a region was selected.
int16_t gfScrollClipLayersX(ReportObject* report, HDC dc, const RECT* rect);

// Invalidates `object` in the current row in every pane; one that slides
// or autosizes invalidates the whole control. With `currentObject` nonzero
// the object is the current cell's and its border is repainted too.
void gfScrollInvalidateObject(ReportObject* report, ObjectRecord* object, int currentObject);
