// Where a shown row stands in the control window.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

struct ObjectRecord;
struct ReportObject;

// With `object` null: 1 and in `rect` the window rectangle of primary row
// `row`'s detail instance (left 0, right the client width, top the row's top
// in window coordinates, a top below -32767 becoming 0, bottom limited to
// 32767); 0 when the report has no rows or the row is not among the visible
// rows. The rectangles of single objects in a row are not given yet: 0 for
// any object. `pane` and `flag` are kept for those.
int16_t gfRowObjectRect(ReportObject* report, RECT* rect, int32_t row, ObjectRecord* object, int pane, int flag);
