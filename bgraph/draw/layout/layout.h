// BgrLayout, where a graph's layout puts its areas: ten areas (0 title,
// 1 legend, 2 chart, 3 to 5 the axis titles, 6 horizontal axis labels,
// 7 vertical axis labels, 8 depth axis labels, 9 the plot), each a
// rectangle given by x, y, width and height in graph pixels. A new layout
// has every entry 0.
#pragma once

#include <cstdint>

#include "runtime/objects/sh_object.h"

constexpr int BGR_LAYOUT_AREAS = 10;

class BgrLayout : public ShObject {
 public:
  using ShObject::ShObject;

  int32_t x[BGR_LAYOUT_AREAS] = {};
  int32_t y[BGR_LAYOUT_AREAS] = {};
  int32_t width[BGR_LAYOUT_AREAS] = {};
  int32_t height[BGR_LAYOUT_AREAS] = {};
};
