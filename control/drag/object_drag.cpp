// The object drag's least form: begun, followed and ended without moving
// anything.
#include "control/drag/object_drag.h"

#include "control/helpers/mouse_cursor.h"
#include "model/records/report_object.h"

void gfObjDragBegin(ReportObject*, POINT, int32_t) {}

void gfObjDragTrack(ReportObject*, int, int) {}

void gfObjDragEnd(ReportObject* report) { report->resizeMode = RESIZE_NONE; }
