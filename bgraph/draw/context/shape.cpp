// Graph element bases: codes, the part's element chain and the element's
// primitives.
#include "bgraph/draw/context/shape.h"

#include "bgraph/draw/attributes/selection.h"
#include "bgraph/draw/context/display_list.h"
#include "bgraph/draw/context/draw_context.h"
#include "bgraph/draw/context/part.h"
#include "bgraph/draw/draw_objects.h"
#include "bgraph/draw/primitives/primitive.h"
#include "bgraph/draw/view3d/view_3d.h"

// Elements register themselves when constructed and deregister when destroyed, in two chains: the
// element list they are given and the singly linked chain of their part. The part also leads to
// the drawing context and supplies the kind that code 51 stands for. Primitives hang off the
// element that built them, and an immediate draw takes each one out of the draw lists, projects it
// and lists it again before drawing it.
BgrShape::BgrShape(PoolHeap* heap, uint32_t ownerTag, BgrPart* part, ShChainLink** elementList, uint32_t code,
                   int16_t hidden, int32_t depthKey)
    : ShChainLink(heap, ownerTag, nullptr, true),
      selectionCode(static_cast<int16_t>(code >> 16)),
      objectCode(static_cast<int16_t>(code & 0xFFFF)),
      part(part),
      hidden(hidden),
      depthKey(depthKey) {
  BgrDrawContext* context = part ? part->context : nullptr;
  // Only the context's own element list has a remembered end, so only there does the shape keep
  // `lastSlot`; with another list it stays null and the destructor has nothing to forget.
  if (context && elementList == &context->elementList) {
    lastSlot = &context->elementLast;
    bgrChainAppend(elementList, lastSlot, this);
  } else if (elementList) {
    shChainLinkAppend(elementList, this);
  }
  if (part) bgrAddToPart(this, part);
}

BgrShape::~BgrShape() {
  // Must come before the base class destroys the link, or the context would go on appending after
  // a destroyed element.
  if (lastSlot) bgrChainForget(lastSlot, this);
  bgrFreeElementPrimitives(this);
  if (part) bgrRemoveFromPart(this, part);
}

int16_t BgrShape::drawDirectly() { return 0; }

int16_t bgrShapeSelCode(BgrShape* shape) {
  if (shape->selectionCode == BGR_CODE_PART_KIND && shape->part) return shape->part->partKind();
  return shape->selectionCode;
}

int16_t bgrShapeObjCode(BgrShape* shape) {
  if (shape->objectCode == BGR_CODE_PART_KIND && shape->part) return shape->part->partKind();
  return shape->objectCode;
}

int16_t bgrAddToPart(BgrShape* element, BgrPart* part) {
  // Walking the address of the pointer lets an empty chain and a full one end alike: `slot` is
  // where the new tail is stored.
  BgrShape** slot = &part->elements;
  for (; *slot; slot = &(*slot)->nextInPart) {
    if (*slot == element) return 1;
  }
  element->nextInPart = nullptr;
  *slot = element;
  return 0;
}

int16_t bgrRemoveFromPart(BgrShape* element, BgrPart* part) {
  for (BgrShape** slot = &part->elements; *slot; slot = &(*slot)->nextInPart) {
    if (*slot == element) {
      *slot = element->nextInPart;
      element->nextInPart = nullptr;
      return 0;
    }
  }
  return 1;
}

// The loop ends only because a deleted primitive takes itself off the head of `primitives`.
int16_t bgrFreeElementPrimitives(BgrShape* element) {
  while (element->primitives) bgrDeleteObject(element->primitives);
  return 0;
}

int16_t bgrDrawElementPrimitives(BgrShape* element) {
  BgrDrawContext* context = element->part ? element->part->context : nullptr;
  if (!context) return 0;
  BgrDcState state{};
  for (BgrPrimitive* primitive = element->primitives; primitive; primitive = primitive->nextInElement) {
    // The old entry goes first, since new bounds may call for another place and a second entry
    // would draw and hit the primitive twice.
    bgrUnlinkPrimitive(primitive, context);
    if (context->view) primitive->prepare(context->view);
    // Listed by its new bounds, so that it keeps its place in the depth
    // order and the hit tests.
    if (bgrListPrimitive(primitive, context) != 0) continue;
    primitive->draw(context->reference, context->target, &state);
  }
  return 0;
}
