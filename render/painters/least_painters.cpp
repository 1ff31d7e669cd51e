// Until the per-kind painters are built, every object draws nothing, so the
// paint pipeline's order, clipping and band fills can be built and tested.
#include "render/painters/painters.h"

void gfPaintTextObject(ReportObject*, PaintContext*, ObjectRecord*) {}
void gfPaintComputeObject(ReportObject*, PaintContext*, ObjectRecord*) {}
void gfPaintColumnObject(ReportObject*, PaintContext*, ObjectRecord*) {}
void gfPaintButtonObject(ReportObject*, PaintContext*, ObjectRecord*) {}
void gfPaintGroupBoxObject(ReportObject*, PaintContext*, ObjectRecord*) {}
void gfPaintBitmapObject(ReportObject*, PaintContext*, ObjectRecord*) {}
void gfPaintEllipseObject(ReportObject*, PaintContext*, ObjectRecord*) {}
void gfPaintRectangleObject(ReportObject*, PaintContext*, ObjectRecord*) {}
void gfPaintRoundRectangleObject(ReportObject*, PaintContext*, ObjectRecord*) {}
void gfPaintLineObject(ReportObject*, PaintContext*, ObjectRecord*) {}
void gfPaintTableBlobObject(ReportObject*, PaintContext*, ObjectRecord*) {}
void gfPaintGraphObject(ReportObject*, PaintContext*, ObjectRecord*) {}
void gfPaintOleObject(ReportObject*, PaintContext*, ObjectRecord*) {}
void gfPaintNestedReportObject(ReportObject*, PaintContext*, ObjectRecord*) {}
