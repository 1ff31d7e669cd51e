// The per-kind painters: each draws one object of one band instance. The
// band and the instance's y are the paint context's `band` and `bandY`; the
// row is the report's `evalRow`. The paint pipeline picks the painter by
// the object's kind.
#pragma once

struct ObjectRecord;
struct PaintContext;
struct ReportObject;

// Objects that show text.
void gfPaintTextObject(ReportObject* report, PaintContext* paintContext, ObjectRecord* object);
void gfPaintComputeObject(ReportObject* report, PaintContext* paintContext, ObjectRecord* object);
void gfPaintColumnObject(ReportObject* report, PaintContext* paintContext, ObjectRecord* object);
void gfPaintButtonObject(ReportObject* report, PaintContext* paintContext, ObjectRecord* object);
void gfPaintGroupBoxObject(ReportObject* report, PaintContext* paintContext, ObjectRecord* object);

// Pictures, shapes and embedded objects.
void gfPaintBitmapObject(ReportObject* report, PaintContext* paintContext, ObjectRecord* object);
void gfPaintEllipseObject(ReportObject* report, PaintContext* paintContext, ObjectRecord* object);
void gfPaintRectangleObject(ReportObject* report, PaintContext* paintContext, ObjectRecord* object);
void gfPaintRoundRectangleObject(ReportObject* report, PaintContext* paintContext,
                                 ObjectRecord* object);
void gfPaintLineObject(ReportObject* report, PaintContext* paintContext, ObjectRecord* object);
void gfPaintTableBlobObject(ReportObject* report, PaintContext* paintContext, ObjectRecord* object);
void gfPaintGraphObject(ReportObject* report, PaintContext* paintContext, ObjectRecord* object);
void gfPaintOleObject(ReportObject* report, PaintContext* paintContext, ObjectRecord* object);
void gfPaintNestedReportObject(ReportObject* report, PaintContext* paintContext,
                               ObjectRecord* object);
