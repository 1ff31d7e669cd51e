// What the steps of one paint pass ask of the report and the context: the
// output device, whether the report is a child, whether a rectangle is to be
// repainted, and the x-range of the pane being painted.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

struct BandRecord;
struct ObjectRecord;
struct PaintContext;
struct ReportObject;

bool gfPaintForPrinter(const ReportObject* report);
bool gfPaintPreviewing(const ReportObject* report);
bool gfPaintToMetafile(const ReportObject* report);
bool gfPaintNestedChild(const ReportObject* report);
// A nested child or the drop-down child report of a column.
bool gfPaintChildInstance(const ReportObject* report);
// True when the print abort flag is set.
bool gfPaintAborted(const ReportObject* report);

// True when `rect` meets the context's update region; always during
// metafile output and when the context has no update region.
bool gfPaintMeetsUpdate(const ReportObject* report, const PaintContext* paintContext, const RECT& rect);

// The band's window rectangle with top and bottom moved by the top margin
// less the preview scroll, clamped to 16-bit window coordinates.
RECT gfPaintBandWindowRect(const ReportObject* report, const BandRecord* band);

// The x-range of a detail instance in the pane being painted: from the
// split bar to the client width in the right pane; in the left pane from 0
// to the split, or to the client width without one.
void gfPaintPaneRange(const ReportObject* report, const PaintContext* paintContext, int32_t* left,
                      int32_t* right);

// Paints the object chain from `firstObject` for evalRow: visible objects
// through the painters of their kinds, stopping when a print yield says so.
// With `skipSuppressed`, objects marked as repeating the row above are left
// out, except in query mode.
void gfPaintObjectChain(ReportObject* report, PaintContext* paintContext, ObjectRecord* firstObject,
                        bool skipSuppressed);
