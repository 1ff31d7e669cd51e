// BgrLegend, the part of a graph that names its series (or a pie's
// categories): where it stands and the text part its entries are written
// in. Its colours are the graph's.
#pragma once

#include <cstdint>

#include "bgraph/draw/context/part.h"

class BgrTextPart;

constexpr int16_t BGR_PART_KIND_LEGEND = 8;

// Legend positions.
constexpr int16_t BGR_LEGEND_NONE = 0;
constexpr int16_t BGR_LEGEND_LEFT = 1;
constexpr int16_t BGR_LEGEND_RIGHT = 2;
constexpr int16_t BGR_LEGEND_TOP = 3;
constexpr int16_t BGR_LEGEND_BOTTOM = 4;

class BgrLegend : public BgrPart {
 public:
  // A legend at the bottom sharing `graphAttributes`, with a text part of
  // its own copied from `model` (a default one when null).
  BgrLegend(PoolHeap* heap, uint32_t ownerTag, BgrAttributes* graphAttributes, const BgrTextPart* model);
  // A copy of `source` for a graph whose set is `graphAttributes`.
  BgrLegend(PoolHeap* heap, uint32_t ownerTag, const BgrLegend& source, BgrAttributes* graphAttributes);
  // Deletes its text part.
  ~BgrLegend() override;

  int16_t partKind() override { return BGR_PART_KIND_LEGEND; }

  int16_t position = BGR_LEGEND_BOTTOM;
  BgrTextPart* textPart = nullptr;
};
