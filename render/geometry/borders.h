// The nine border kinds: their thickness at the report's zoom and device
// resolution, the rectangles they grow, and their drawing. Every border lies
// wholly outside the object's rectangle, its innermost pixels adjacent.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

struct ObjectRecord;
struct PaintContext;
struct ReportObject;

enum BorderKind : int16_t {
  BORDER_NONE = 0,
  BORDER_SHADOW_BOX = 1,
  BORDER_BOX = 2,
  BORDER_RESIZE = 3,
  BORDER_UNDERLINE = 4,
  BORDER_LOWERED = 5,
  BORDER_RAISED = 6,
  BORDER_RAISED_LIGHT_OUTER = 7,
  BORDER_LOWERED_DARK_OUTER = 8,
};

// The thickness of a border on each side, device pixels.
struct BorderMetrics {
  int16_t left;
  int16_t top;
  int16_t right;
  int16_t bottom;
};

// Grows `windowRect` in place by the object's border for the current row, in
// unscaled screen pixels, to invalidate the object with its border. Kinds
// without a border attribute are left unchanged.
void gfLayoutBorderRect(ReportObject* report, ObjectRecord* object, RECT* windowRect);

// The metrics of `kind` at the report's zoom, preview zoom and (while
// printing) printer resolution, each thickness at least 1. `sizePair`, when
// not null, is an (x, y) pair scaled in place by the same factors, each at
// least 1, for any kind.
void gfDrawBorderMetrics(const ReportObject* report, int16_t kind, BorderMetrics* metrics, int16_t* sizePair);

// `rect` grown by the kind's metrics, each side clamped to -32767 ... 32767.
void gfDrawBorderOuterRect(const ReportObject* report, int16_t kind, const RECT* rect, RECT* outRect);

// Draws the border of `kind` around the window rectangle `rect` on pc's DC.
// A group box draws kinds 5 and 6 as etched and raised lines. `exclusion`,
// when not null, is a rectangle the box border does not paint over.
void gfDrawBorder(ReportObject* report, PaintContext* pc, ObjectRecord* object, const RECT* rect, int16_t kind,
                  const RECT* exclusion);

// The colour of ring `ring` of `rings` running from `outer` to `inner`, red,
// green and blue separately, the last ring exactly `inner`.
COLORREF gfBorderRingColour(COLORREF outer, COLORREF inner, int ring, int rings);
