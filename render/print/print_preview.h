// Print preview: the printer's sheet scaled to the screen with its
// unprintable border and margins, optional rulers in inches or centimetres
// with margin markers, a zoom that may fit the window, and margins changed
// by dragging their markers, applied as Modify requests so that preview and
// print share one set of settings.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

struct PaintContext;
struct ReportObject;

// Codes of the margin marker under the pointer (ReportObject::resizeMode).
constexpr int16_t PREVIEW_MARKER_LEFT = 11;
constexpr int16_t PREVIEW_MARKER_RIGHT = 12;
constexpr int16_t PREVIEW_MARKER_TOP = 13;
constexpr int16_t PREVIEW_MARKER_BOTTOM = 14;

// Ruler thickness across x and y: 3/16 inch of the screen (18 pixels at 96
// dots per inch) with the rulers on and print margins allowed, else 0.
int16_t gfPrintPreviewRulerX(const ReportObject* report);
int16_t gfPrintPreviewRulerY(const ReportObject* report);

// True when the rulers measure in centimetres: units 3, or units other
// than 2 with WIN.INI [intl] iMeasure (default 1) other than 1.
bool gfPrintPreviewMetric(const ReportObject* report);

// Computes the preview page from the printer (the window's DC, with twice
// its height as the printable height, when there is none): printer
// resolutions, the sheet and its unprintable border in screen pixels, the
// printable height in printer pixels, the zoom when fitting, the drawn page
// size and the margins for drawing. Nothing outside print preview.
void gfPrintPreviewSetup(ReportObject* report);

// With the fit wish set: the largest zoom percentage at which the sheet and
// its rulers fit the client area in both directions (0, for 100 %, when it
// fits as it is).
void gfPrintPreviewZoomToFit(ReportObject* report);

// Draws the sheet, the margin frame, the rulers with their ticks and labels
// and the margin markers on the context's DC, scrolled like the pane being
// painted; the DC's pen, brush, font and background mode are restored.
void gfPrintPreviewRulers(ReportObject* report, PaintContext* paintContext);

// The cursor for window point `point`: 0 inside the printable area or over
// no marker; over a margin marker the margin cursor, with the marker's code
// in the report's resizeMode.
HCURSOR gfPrintPreviewHitTest(ReportObject* report, POINT point);

// The margin drag, driven by the control's mouse handling: begin on button
// down over a marker, track on each move (an XOR line across the client
// area), apply on button up (a Modify of the margin, limited to leave one
// pixel before the opposite margin; 0x919 to the host after it).
void gfPrintPreviewBeginMarginDrag(ReportObject* report, POINT point);
void gfPrintPreviewTrackMargin(ReportObject* report, int x, int y);
void gfPrintPreviewApplyMargin(ReportObject* report, POINT point);

// The Modify text the margin drag ends in for marker `marker` at window
// point `point` on a printer page of `pageWidth` x `pageHeight` screen
// pixels; empty for no marker. Exposed for the drag's arithmetic.
void gfPrintPreviewMarginText(ReportObject* report, int16_t marker, POINT point, int32_t pageWidth,
                              int32_t pageHeight, char* text, int size);
