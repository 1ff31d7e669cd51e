// A text part's attributes as the graph's property interface exchanges
// them, and its label expression.
#pragma once

#include <cstdint>

#include "platform/gdi/gdi.h"

class BgrTextPart;

struct BgrTextAttributes {
  uint32_t reserved = 0;  // the property interface's own; never touched here
  uint32_t foreColor = 0;
  uint32_t backColor = 0;
  int16_t pattern = 0;
  int16_t autoSize = 0;
  int16_t alignment = 0;
  LOGFONT font;
  const char* formatText = nullptr;
  const char* labelExpression = nullptr;
};

// Fills `*attributes` from the part: alignment, auto-size, font (with
// height 0 when auto-sized, the height being the graph's then), the format
// and label texts (the empty text for none; they stay the part's), the
// resolved foreground and background colours and the fill pattern (0
// without attribute set). 0.
int bgrGetTextAttributes(BgrTextAttributes* attributes, const BgrTextPart* part);

// Sets the part from `*attributes`: alignment 1 or 2, any other value
// becoming 0; auto-size; font; the display format for `dataType` (0 keeps
// the part's) and the label expression; the colours and pattern in the
// part's own attribute set, made private first when shared. 0.
int bgrSetTextAttributes(const BgrTextAttributes* attributes, int16_t dataType, BgrTextPart* part);

// Sets the part's label expression: -1 for a null text; 1, doing nothing,
// for the part's own text; else 0.
int bgrSetLabelExpression(const char* expression, BgrTextPart* part);
