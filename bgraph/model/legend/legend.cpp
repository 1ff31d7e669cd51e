// The legend part: its position and own text part.
#include "bgraph/model/legend/legend.h"

#include "bgraph/draw/draw_objects.h"
#include "bgraph/text/text_part.h"

// Gives each legend a text part of its own, copied from a model or source legend or made with
// defaults, so that its destructor can delete it without touching another legend's.
BgrLegend::BgrLegend(PoolHeap* heap, uint32_t ownerTag, BgrAttributes* graphAttributes, const BgrTextPart* model)
    : BgrPart(heap, ownerTag, graphAttributes) {
  textPart = model ? bgrAllocLike<BgrTextPart>(this, *model) : bgrAllocLike<BgrTextPart>(this, static_cast<BgrPart*>(this));
}

BgrLegend::BgrLegend(PoolHeap* heap, uint32_t ownerTag, const BgrLegend& source, BgrAttributes* graphAttributes)
    : BgrPart(heap, ownerTag, source, graphAttributes), position(source.position) {
  // A source without a text part leaves the copy's null.
  if (source.textPart) textPart = bgrAllocLike<BgrTextPart>(this, *source.textPart, static_cast<BgrPart*>(this));
}

BgrLegend::~BgrLegend() { bgrDeleteObject(textPart); }
