// The font of a column's cell as the in-place edit shows it.
#pragma once

#include "platform/win_types.h"

struct ColumnObject;
struct ReportObject;

struct EditFont {
  HFONT font;  // 0 when the column has none
  int height;  // of a line, pixels
};

// The column's font for the report's evaluation row, measured on the
// screen.
EditFont gfEditCellFont(ReportObject* report, ColumnObject* column);
