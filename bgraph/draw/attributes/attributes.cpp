// Attribute sets: construction, copying and the fill pattern.
#include "bgraph/draw/attributes/attributes.h"

#include "bgraph/draw/draw_objects.h"

// Builds three brushes that belong to the set and are deleted with it. The copying constructor
// delegates to the first one with the source's unresolved colours, so a copy shares no brush with
// its source. Later pattern changes go through bgrAttributesSetPattern, which stores the pattern
// in the set and hands it on to the brushes.
BgrAttributes::BgrAttributes(PoolHeap* heap, uint32_t ownerTag, BgrDrawContext* context, uint32_t fore,
                             uint32_t back, uint32_t shade, int32_t pattern)
    : ShObject(heap, ownerTag), pattern(pattern), context(context) {
  this->fore = bgrAllocLike<BgrBrush>(this, context, fore, pattern);
  this->back = bgrAllocLike<BgrBrush>(this, context, back, pattern);
  this->shade = bgrAllocLike<BgrBrush>(this, context, shade, pattern);
}

// Passes `given` rather than `color`, because a resolved colour has lost the index of the system
// colour it named.
BgrAttributes::BgrAttributes(PoolHeap* heap, uint32_t ownerTag, BgrAttributes* source, BgrDrawContext* context)
    : BgrAttributes(heap, ownerTag, context ? context : source->context, source->fore->given, source->back->given,
                    source->shade->given, source->pattern) {}

BgrAttributes::~BgrAttributes() {
  bgrDeleteObject(fore);
  bgrDeleteObject(back);
  bgrDeleteObject(shade);
}

BgrBrush* bgrAttributesBrush(int16_t selector, BgrAttributes* set) {
  if (!set) return nullptr;
  switch (selector) {
    case BGR_SELECT_FORE: return set->fore;
    case BGR_SELECT_BACK: return set->back;
    case BGR_SELECT_SHADE: return set->shade;
    default: return nullptr;
  }
}

int16_t bgrAttributesSetPattern(int32_t pattern, BgrAttributes* set) {
  // Returning before the loop lets the brushes keep their Windows records.
  if (set->pattern == pattern) return 1;
  for (BgrBrush* brush : {set->fore, set->back, set->shade}) {
    if (brush) bgrSetBrushPattern(pattern, brush);
  }
  set->pattern = pattern;
  return 0;
}
