// Copy-on-write attribute sets of graph parts.
#include "bgraph/draw/attributes/part_attributes.h"

#include "bgraph/draw/attributes/attributes.h"
#include "bgraph/draw/attributes/brush.h"
#include "bgraph/draw/attributes/graph_color.h"
#include "bgraph/draw/context/part.h"
#include "bgraph/draw/draw_objects.h"

namespace {

// Makes the part's set private and sets the colour of one of its brushes.
int16_t setPartColor(uint32_t color, BgrPart* part, BgrBrush* BgrAttributes::*which) {
  if (!part->attributes) return -1;
  // Has to precede the write, which would otherwise change the set for its owner and the other
  // parts sharing it. The call replaces part->attributes, so the pointer is read again below.
  if (!part->ownsAttributes) bgrPartOwnAttributes(part->attributes, part);
  return bgrSetBrushColor(color, part->attributes->*which);
}

}  // namespace

int16_t bgrPartOwnAttributes(BgrAttributes* set, BgrPart* part) {
  if (!set) return 0;
  if (!part->ownsAttributes) {
    BgrAttributes* copy = bgrAllocLike<BgrAttributes>(part, set, set->context);
    if (!copy) return 0;
    part->attributes = copy;
    part->ownsAttributes = 1;
    return 0;
  }
  BgrAttributes* own = part->attributes;
  // Taking over its own set would change nothing.
  if (own == set) return 0;
  // Copies the colours as they were set, so flagged system colours go on following the system
  // after the copy.
  bgrSetBrushColor(set->fore->given, own->fore);
  bgrSetBrushColor(set->back->given, own->back);
  bgrSetBrushColor(set->shade->given, own->shade);
  bgrAttributesSetPattern(set->pattern, own);
  return 0;
}

// Since an owned set is deleted first, `set` must not be the part's own. The part only borrows the
// new set, which has to outlive the sharing. With a null set the part keeps its previous context.
int16_t bgrPartShareAttributes(BgrPart* part, BgrAttributes* set) {
  if (part->ownsAttributes) bgrDeleteObject(part->attributes);
  part->attributes = set;
  part->ownsAttributes = 0;
  if (!set) return 1;
  part->context = set->context;
  return 0;
}

int16_t bgrPartSetAttributes(BgrPart* part, BgrDrawContext* context, uint32_t fore, uint32_t back, uint32_t shade,
                             int32_t pattern) {
  part->context = context;
  if (part->ownsAttributes && part->attributes) {
    BgrAttributes* own = part->attributes;
    bgrSetBrushColor(fore, own->fore);
    bgrSetBrushColor(back, own->back);
    bgrSetBrushColor(shade, own->shade);
    bgrAttributesSetPattern(pattern, own);
    return 0;
  }
  // A set shared until now is only let go, not deleted, because it belongs to another owner. If
  // the allocation fails, the part ends up with no set and owns nothing.
  BgrAttributes* made = bgrAllocLike<BgrAttributes>(part, context, fore, back, shade, pattern);
  part->attributes = made;
  part->ownsAttributes = made ? 1 : 0;
  return 0;
}

int16_t bgrPartSetForeColor(uint32_t color, BgrPart* part) { return setPartColor(color, part, &BgrAttributes::fore); }

int16_t bgrPartSetBackColor(uint32_t color, BgrPart* part) { return setPartColor(color, part, &BgrAttributes::back); }

int16_t bgrPartSetShadeColor(uint32_t color, BgrPart* part) {
  return setPartColor(color, part, &BgrAttributes::shade);
}

int16_t bgrPartSetPattern(int32_t pattern, BgrPart* part) {
  if (!part->attributes) return -1;
  // Happens even when the pattern turns out to be equal, so a return of 1 can still leave the part
  // with a new private set.
  if (!part->ownsAttributes) bgrPartOwnAttributes(part->attributes, part);
  return bgrAttributesSetPattern(pattern, part->attributes);
}

// Not a pure read: if the system colour has changed, bgrBrushColor stores the new value and
// releases the brush's records.
uint32_t bgrPartBackColor(BgrPart* part) { return part->attributes ? bgrBrushColor(part->attributes->back) : 0; }

int32_t bgrPartPattern(BgrPart* part) { return part->attributes ? part->attributes->pattern : 0; }

int16_t bgrPartTakeColorsTransparent(BgrAttributes* set, BgrPart* part) {
  if (!set) return 1;
  bgrPartSetAttributes(part, set->context, bgrBrushColor(set->fore), bgrBrushColor(set->back),
                       bgrBrushColor(set->shade), set->pattern);
  // Comes second because the call above would overwrite the background. By now the part has its
  // own set, so the transparent background does not reach a set it shared before.
  bgrPartSetBackColor(BGR_COLOR_TRANSPARENT, part);
  return 0;
}
