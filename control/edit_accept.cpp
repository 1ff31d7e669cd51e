// Pending edit text and the edit's cell.
#include "control/current_cell_least.h"
#include "control/edit_accept.h"


int gfAcceptText(ReportObject* /*report*/, const char* /*text*/) { return 1; }

void gfEditMoveToCell(ReportObject* report, int32_t row, int16_t column) { gfSetCurrentCell(report, row, column, 0); }
