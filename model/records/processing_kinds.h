// The report's presentation styles: the values of ReportObject::processing.
#pragma once

#include <cstdint>

enum ProcessingKind : int16_t {
  PROCESSING_FREE_FORM = 0,
  PROCESSING_GRID = 1,
  PROCESSING_LABEL = 2,
  PROCESSING_AVAILABLE_WIDTH = 3,  // free form laid out to the width available
  PROCESSING_CROSSTAB = 4,
  PROCESSING_COMPOSITE = 5,
  PROCESSING_STYLE_6 = 6,  // no statement names it; widths and menus treat it as style 3
  PROCESSING_RICH_TEXT = 7,
};
