// Pending edit text.
#include "control/edit_accept.h"

int gfAcceptText(ReportObject* /*report*/, const char* /*text*/) { return 1; }
