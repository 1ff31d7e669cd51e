// The background the in-place edit of a column is painted with.
#pragma once

#include "platform/win_types.h"

struct ColumnObject;
struct ReportObject;

// The column's background colour as RGB: its own when its background is
// opaque and not the window colour, else the control's background.
COLORREF gfEditBackColor(ReportObject* report, ColumnObject* column);

// A new solid brush of gfEditBackColor; the caller deletes it.
HBRUSH gfEditBackBrush(ReportObject* report, ColumnObject* column);
