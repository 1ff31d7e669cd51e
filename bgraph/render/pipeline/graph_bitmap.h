// Getting a rendered graph onto a device: the cached bitmap that holds the
// last rendering, the paint that copies it (rendering again only after a
// change or a resize), the direct rendering at a position, the stretched
// rendering, the bitmap as a drawing surface between paints, and the copy
// to the clipboard. A graph whose rendering is under way refuses them all.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

class BgrGraph;

// What the entries answer while a rendering of the same graph runs: they
// do nothing, so a paint arriving during a paint never re-enters it.
constexpr int16_t BGR_RENDER_BUSY = 1;

// Renders into the cached bitmap (made compatible with `reference` at the
// graph's size when there is none) and clears the changed flag: 0; -1,
// nothing rendered and the changed flag left, when no bitmap can be made.
int16_t bgrRenderToBitmap(HDC reference, BgrGraph* graph);

// Paints the graph at (x, y) of `target` at width x height, taking that
// size first (a new size drops the cached bitmap); renders into the cached
// bitmap when there is none or the graph changed, then copies it with one
// block transfer; without a bitmap renders straight into `target`. The
// hourglass shows meanwhile. Positions keep their full width, so negative
// and far positions land where asked. 0.
int16_t bgrPaintGraph(HDC target, HDC reference, int32_t x, int32_t y, int32_t width, int32_t height,
                      BgrGraph* graph);

// Renders straight into `target` with its origin moved to (x, y) at width
// x height, leaving the cached bitmap and the changed flag alone. 0.
int16_t bgrRenderGraphAt(HDC target, HDC reference, int32_t x, int32_t y, int32_t width, int32_t height,
                         BgrGraph* graph);

// Renders anew into a new cached bitmap at the graph's own size and
// stretches it into (x, y, width, height) of `target`. 0; -1 when no
// bitmap could be made.
int16_t bgrRenderStretched(HDC target, HDC reference, int32_t x, int32_t y, int32_t width, int32_t height,
                           BgrGraph* graph);

// Gives `destination` a new cached bitmap of its size, compatible with
// `dc`, holding `source`'s cached bitmap stretched to it; the destination
// stays marked changed. 0.
int16_t bgrStretchBitmapFrom(HDC dc, BgrGraph* source, BgrGraph* destination);

// Makes the cached bitmap the drawing context's reference and target, in
// a memory context compatible with the graph window's: 0; -1 without a
// cached bitmap. bgrEndBitmapDC deletes that memory context again; 0.
int16_t bgrBeginBitmapDC(BgrGraph* graph);
int16_t bgrEndBitmapDC(BgrGraph* graph);

// Puts a copy of the rendering on the clipboard as a bitmap for the graph
// window, rendering first when needed. 0; -1 when the rendering failed; -2
// when the clipboard could not be opened. A copy the clipboard did not take
// is deleted.
int16_t bgrCopyGraphToClipboard(BgrGraph* graph);
