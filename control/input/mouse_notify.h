// Mouse notifications that tell the host where the pointer is: the point
// and the row under it, valid while the host handles the notification.
#pragma once

#include <cstdint>

struct ReportObject;

// Sets argument 1 to `x` and argument 2 to `y`, hit-tests the point against
// the rows so that the row and object under the pointer are known while the
// host asks for them, sets argument 3 to that row and sends `code`. The hit
// test is forgotten afterwards. Returns the host's reply.
int32_t gfWinMouseNotify(ReportObject* report, uint16_t code, int x, int y);
