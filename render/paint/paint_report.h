// The paint pipeline: a laid-out report drawn into one device context (a
// window's memory DC, a printer page, the preview page, a metafile or a
// nested child's place in its parent), band by band and row by row, each
// band instance clipped to its place and pane, each object drawn by the
// painter of its kind.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

struct BandRecord;
struct ObjectRecord;
struct PaintContext;
struct ReportObject;

// The code a paint unwinds with when the control window was destroyed while
// gfPaintYield let messages run.
constexpr int GF_UNWIND_PAINT_CONTROL_GONE = 1536;

// Paints the whole report into the context: the background layer, the
// header levels, the detail area, the footer and the foreground layer, each
// band only when it exists, stopping between bands when the report's print
// abort flag is set. Nothing at all while that flag is set on entry, and
// nothing for a crosstab report without rows and without a crosstab
// definition. The band regions are made for the pass and deleted after it
// (not in preview, whose bands place themselves, nor in a nested child,
// which uses its parent's). Unwinds with GF_UNWIND_PAINT_CONTROL_GONE to the
// catch point current on entry when the control dies during a print yield.
void gfPaintReport(ReportObject* report, PaintContext* paintContext);

// Paints the detail area: for every visible row (in steps of the rows per
// detail line) its group headers outer level first, the detail band with
// the selection fill on the screen, the row indicator and its group
// trailers inner level first; after the instance holding the buffer's last
// row, the summary when its band holds objects. Nothing without rows.
void gfPaintDetailArea(ReportObject* report, PaintContext* paintContext);

// Paints one page band for the row in evalRow: its colour and its objects,
// unless its window rectangle misses the update region (always in a
// crosstab report and during metafile output).
void gfPaintBandObjects(ReportObject* report, PaintContext* paintContext, BandRecord* band);

// Sets evalRow to `row` and paints the object chain from `firstObject` (the
// objects of one band instance) inside a slide pass of its band, each
// visible object through the painter of its kind. A null chain paints
// nothing.
void gfPaintObject(ReportObject* report, PaintContext* paintContext, int32_t row, ObjectRecord* firstObject);

// Fills the context's clip region with the band's colour for evalRow, or
// with the highlight colour when `selected` is 1. Only on the screen; a
// band without a colour or a transparent colour fills nothing.
void gfPaintBandBackground(ReportObject* report, PaintContext* paintContext, BandRecord* band, int selected);

// Fills the summary band's colour behind the summary instance at the
// context's bandY, from one pixel above it to one pixel below, over the
// pane. Only on the screen.
void gfPaintSummaryBackground(ReportObject* report, PaintContext* paintContext);

// Draws the row indicator of the current row: the indicator bitmap at its
// offsets, or with the input focus the focus rectangle from the pixel line
// above the row. Only on the screen.
void gfPaintRowFocus(ReportObject* report, PaintContext* paintContext);

// Lets queued messages run during a print job. Returns 1 when the paint
// must stop (the print abort flag is set, or a WM_QUIT was seen, which is
// posted again), else 0; the report's catch buffer and evalRow are as they
// were. When the control window died meanwhile it does not return: it
// unwinds to the catch point current on entry with
// GF_UNWIND_PAINT_CONTROL_GONE (or returns 1 when there is none).
int16_t gfPaintYield(ReportObject* report);

// Invalidates, without erasing, the window below the last row down to the
// bottom of the client area, when the summary band holds objects and there
// are rows (rows were inserted and the summary moves down).
void gfPaintInvalidateBelowRows(ReportObject* report);

// True while `report` is still the live report of `window` (always for a
// report drawn without a window).
bool gfPaintControlAlive(const ReportObject* report, HWND window);

// The print abort flag of one print job: cleared when the job starts and
// again when it ends, also when the job unwinds, so that a cancelled job
// leaves no report that refuses to paint.
class PrintJobAbortScope {
 public:
  explicit PrintJobAbortScope(ReportObject* report);
  ~PrintJobAbortScope();
  PrintJobAbortScope(const PrintJobAbortScope&) = delete;
  PrintJobAbortScope& operator=(const PrintJobAbortScope&) = delete;

 private:
  ReportObject* report_;
  HWND window_;
};
