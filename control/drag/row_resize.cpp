// The row-height drag's least form: begun, followed and ended without
// changing a height.
#include "control/drag/row_resize.h"

#include "control/helpers/mouse_cursor.h"
#include "model/records/report_object.h"

void gfRowResizeBegin(ReportObject*, POINT, int32_t) {}

void gfRowResizeTrack(ReportObject*, int, int) {}

void gfRowResizeEnd(ReportObject* report, int, int) { report->resizeMode = RESIZE_NONE; }
