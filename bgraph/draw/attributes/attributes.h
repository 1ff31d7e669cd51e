// BgrAttributes: the attribute set of a graph part, three brushes (foreground,
// background, shade) sharing one fill pattern. Parts share sets with their
// owners and copy them on the first change (see part_attributes.h).
#pragma once

#include <cstdint>

#include "bgraph/draw/attributes/brush.h"
#include "runtime/objects/sh_object.h"

class BgrDrawContext;

// Which brush of a set a primitive fills or draws with.
constexpr int16_t BGR_SELECT_FORE = 0;
constexpr int16_t BGR_SELECT_BACK = 1;
constexpr int16_t BGR_SELECT_SHADE = 2;

class BgrAttributes : public ShObject {
 public:
  // A set with three new brushes of the colours, all in `pattern`.
  BgrAttributes(PoolHeap* heap, uint32_t ownerTag, BgrDrawContext* context, uint32_t fore, uint32_t back,
                uint32_t shade, int32_t pattern);
  // A copy of `source` for `context` (the source's own when null): three new
  // brushes of the source's colours, followed through the system colours as
  // the source's are, and its pattern.
  BgrAttributes(PoolHeap* heap, uint32_t ownerTag, BgrAttributes* source, BgrDrawContext* context);
  // Deletes the three brushes.
  ~BgrAttributes() override;

  BgrBrush* fore = nullptr;
  BgrBrush* back = nullptr;
  BgrBrush* shade = nullptr;
  int32_t pattern;
  BgrDrawContext* context;
};

// The brush of the selector (0 foreground, 1 background, 2 shade); null for
// another selector or a null set.
BgrBrush* bgrAttributesBrush(int16_t selector, BgrAttributes* set);

// Gives the set and its three brushes `pattern`: 1 when the set had it
// already, else 0.
int16_t bgrAttributesSetPattern(int32_t pattern, BgrAttributes* set);
