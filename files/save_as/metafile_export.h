// The report as a picture: every row painted at once into a memory
// metafile of the size that holds them all, handed out as a METAFILEPICT,
// and Save-As type 13, which writes that picture as a placeable Windows
// metafile file (".wmf").
#pragma once

#include <cstdint>

#include "platform/win_types.h"

struct ReportObject;

// Paints the report of control `window` into a new memory metafile and
// returns a global block (GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE)
// holding its METAFILEPICT: MM_ANISOTROPIC, the picture's size in
// MM_HIMETRIC units and the metafile; 0 when the window is no live control
// or the picture cannot be made. The picture is the report's width (plus 8
// pixels) by the height of its bands and all its rows, or by the graph
// height gfMetafileGraphHeight gives, each at most 32767 pixels; a nonzero
// `size` with a nonzero height (the width in its high, the height in its
// low 16 bits) gives the size instead. The control's view (scroll
// positions, visible rows, split, layout and page table) is what it was
// when this returns, and the window is repainted.
HGLOBAL gfReportToMetafile(HWND window, DWORD size);

// The height in pixels a picture of the report takes from a graph sized to
// the display (a graph object with OBJFLAG_SIZETODISPLAY): that graph's
// height, the first such graph in object order; 0 when there is none.
int32_t gfMetafileGraphHeight(ReportObject* report);

// Writes the report of `report`'s window as a placeable metafile file: the
// 22-byte placeable header, then the metafile's bits. The file is written
// under a temporary name and replaces `fileName` only when complete.
// Returns the primary row count, or -1 when the picture cannot be made or
// the file cannot be written.
int32_t gfSaveAsMetafile(ReportObject* report, const char* fileName);
