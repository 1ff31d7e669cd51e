// The graph interface's entries for a graph's life and output: creating,
// copying and destroying it (in bgraph/model/graph/graph.h), rendering and
// painting it, the clipboard, importing and saving its data, resetting it,
// sample data, its type, hit tests and highlights, its label report and
// the default printer. Each takes the graph handle first and refuses a
// null one with -1.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

class BgrGraph;
struct BgrImportRequest;

// Renders into the cached bitmap, made compatible with `dc` when there is
// none: 0, -1 when no bitmap can be made.
int16_t bgrRenderGraphBitmap(BgrGraph* graph, HDC dc);

// Paints through the cached bitmap, rendering into it only after a change
// or a new size, with `dc` as both target and reference: 0.
int16_t bgrPaintGraphCached(BgrGraph* graph, HDC dc, int32_t x, int32_t y, int32_t width, int32_t height);

// Renders straight into `target` at (x, y), measuring on `reference`, as
// printing and metafiles need; the cached bitmap stays as it was: 0.
int16_t bgrPaintGraphDirect(BgrGraph* graph, HDC target, HDC reference, int32_t x, int32_t y, int32_t width,
                            int32_t height);

// The rendering onto the clipboard as a bitmap: 0, -1 when it could not be
// rendered, -2 when the clipboard could not be opened.
int16_t bgrApiCopyToClipboard(BgrGraph* graph);

// bgrSaveGraphData with the save type in the high word and the header flag
// (negative: a header line) in the low word.
int16_t bgrApiSaveGraphData(BgrGraph* graph, const char* fileName, uint32_t typeAndHeader);

// bgrImportGraphData; -4 for a null request.
int32_t bgrApiImportGraphData(BgrGraph* graph, BgrImportRequest* request);

// Resets by mode: 0 series and categories, 1 series, 2 points and
// categories, 3 points; -1 (nothing changed) for another mode.
int16_t bgrApiResetGraphData(BgrGraph* graph, int16_t what);

// Design-time sample data, plain or with numbered series (`three`: three
// of them, else one).
int16_t bgrApiSampleData(BgrGraph* graph);
int16_t bgrApiSampleDataSeries(BgrGraph* graph, int16_t three);

// Type 0..16 without sample data: 0; 1 when it is the type already; -1
// for another type.
int16_t bgrApiSetGraphType(BgrGraph* graph, int16_t type);

// The hit tests of the last rendering at `point`: the part code, series
// and point numbers (bgrSelectObjectAt), or the part code alone
// (bgrObjectAt).
int16_t bgrApiSelectObjectAt(BgrGraph* graph, POINT point, int16_t* partCode, int32_t* seriesNumber,
                             int32_t* pointNumber);
int16_t bgrApiObjectAt(BgrGraph* graph, POINT point, int16_t* partCode);

// Inverts the outline of object code `code`'s area (4 title .. 11 values
// axis labels) in `window`, offset by (dx, dy): 0; 12 draws nothing and
// answers 0; other codes -1.
int16_t bgrApiHighlightArea(BgrGraph* graph, HWND window, int32_t dx, int32_t dy, int16_t code);

// Gives the label report window (made when needed) to `newParent`, the
// graph no longer destroying it, its window into *out: 0, -1 when there is
// none. Owning it again makes the graph destroy it with itself or after
// its next rendering: 0.
int16_t bgrApiDetachLabelReport(BgrGraph* graph, HWND newParent, HWND* out);
int16_t bgrApiOwnLabelReport(BgrGraph* graph);

// A device context for the default printer, 0 when there is none.
HDC bgrApiPrinterDC();
