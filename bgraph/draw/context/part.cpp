// Graph part bases: attribute sharing on construction and copying, clearing
// and the element chain lookups.
#include "bgraph/draw/context/part.h"

#include "bgraph/draw/attributes/attributes.h"
#include "bgraph/draw/context/shape.h"
#include "bgraph/draw/draw_objects.h"

// Sets up, copies and clears what graph parts have in common: a context, an attribute set and a
// chain of elements. ownsAttributes decides both how a copy gets its set and whether clearing
// deletes it. Elements are not copied, so a copy starts with an empty chain.
BgrPart::BgrPart(PoolHeap* heap, uint32_t ownerTag) : ShObject(heap, ownerTag) {}

BgrPart::BgrPart(PoolHeap* heap, uint32_t ownerTag, BgrAttributes* shared)
    : ShObject(heap, ownerTag), context(shared ? shared->context : nullptr), attributes(shared) {}

BgrPart::BgrPart(PoolHeap* heap, uint32_t ownerTag, const BgrPart& source)
    : ShObject(heap, ownerTag), context(source.context) {
  if (source.ownsAttributes && source.attributes) {
    attributes = bgrAllocLike<BgrAttributes>(this, source.attributes, source.attributes->context);
    // A failed allocation leaves the copy with no set and the flag at 0.
    ownsAttributes = attributes ? 1 : 0;
  } else {
    attributes = source.attributes;
  }
}

BgrPart::BgrPart(PoolHeap* heap, uint32_t ownerTag, const BgrPart& source, BgrAttributes* ownerSet)
    : ShObject(heap, ownerTag), context(ownerSet ? ownerSet->context : source.context) {
  if (source.ownsAttributes && source.attributes) {
    // Takes the context chosen in the initializer: the new owner's when ownerSet is given.
    attributes = bgrAllocLike<BgrAttributes>(this, source.attributes, context);
    ownsAttributes = attributes ? 1 : 0;
  } else {
    attributes = ownerSet;
  }
}

BgrPart::~BgrPart() { bgrPartClear(this); }

int32_t bgrPartClear(BgrPart* part) {
  if (part->ownsAttributes) bgrDeleteObject(part->attributes);
  // Dropping the pointer and the flag lets the destructor clear an already cleared part without a
  // second delete.
  part->attributes = nullptr;
  part->ownsAttributes = 0;
  return bgrPartClearElements(part);
}

int32_t bgrPartClearElements(BgrPart* part) {
  while (part->elements) bgrDeleteObject(part->elements);
  return 0;
}

BgrShape* bgrFindElement(int16_t code, BgrPart* part) {
  for (BgrShape* shape = part->elements; shape; shape = shape->nextInPart) {
    if (bgrShapeSelCode(shape) == code) return shape;
  }
  return nullptr;
}
