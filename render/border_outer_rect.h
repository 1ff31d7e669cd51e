// The thickness of each border kind on each side, at the report's zoom and
// resolution, and an object's rectangle grown by its border: what a repaint
// must cover so that the border is drawn again with the object.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

struct ReportObject;

// Thickness of a border on each side, device pixels.
struct BorderMetrics {
  int16_t left;
  int16_t top;
  int16_t right;
  int16_t bottom;
};

// Border kinds: 1 shadow box, 2 box, 3 resize, 4 underline, 5 to 8 the
// raised and lowered kinds; any other code has no border.
// Fills `metrics` for `kind` under the zoom, the preview zoom and, while
// printing, the printer's resolution; every thickness a kind has is at least
// 1. `sizePair` (x, y), when not null, is scaled in place by the same
// factors, each at least 1.
void gfDrawBorderMetrics(const ReportObject* report, int kind, BorderMetrics* metrics, int16_t* sizePair);

// `rect` grown by the metrics of `kind`, each side clamped to -32767 ...
// 32767.
void gfDrawBorderOuterRect(const ReportObject* report, int kind, const RECT* rect, RECT* out);
