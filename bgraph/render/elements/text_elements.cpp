// Building the text elements into the text primitives of the drawing
// context, and handing their clip polygons on.
#include "bgraph/render/elements/text_elements.h"

#include "bgraph/draw/context/draw_context.h"
#include "bgraph/draw/draw_objects.h"
#include "bgraph/draw/primitives/flat_primitives.h"
#include "bgraph/draw/primitives/text_primitives.h"
#include "bgraph/values/value.h"
#include "runtime/memory/pool_heap.h"

namespace {

// Whether a new text primitive (2D or 3D) was made and holds the element's
// clip polygon, when it has one.
template <typename Text>
bool madeWithClip(Text* text, const BgrTextElementBase* element) {
  // Checked first, so callers may pass the result of a failed allocation straight in.
  if (!text) return false;
  // Without a polygon there is nothing to copy, and the primitive is complete as it stands.
  if (element->clipCount < 1) return true;
  bgrTextSetClipPolygon(text, element->clipPolygon, element->clipCount);
  // The primitive makes its own copy; a null pointer here means that the copy failed, and the
  // build is then reported as failed.
  return text->clipPolygon != nullptr;
}

}  // namespace

// Takes over the value, which the destructor deletes. The alignment word is split into its halves:
// 0x00580000 gives 88 horizontally and 0 vertically.
BgrTextElementBase::BgrTextElementBase(PoolHeap* heap, uint32_t ownerTag, BgrPart* part, ShChainLink** list,
                                       BgrValue* value, uint32_t alignment, uint32_t code, BgrSeries* series,
                                       int32_t pointNumber, int32_t boxX, int32_t boxY, int32_t boxWidth,
                                       int32_t boxHeight, int16_t hidden, int32_t depthKey)
    : BgrElement(heap, ownerTag, part, list, code, series, pointNumber, nullptr, hidden, depthKey),
      value(value),
      horizontalAlign(static_cast<int16_t>(alignment >> 16)),
      verticalAlign(static_cast<int16_t>(alignment & 0xFFFF)),
      boxX(boxX),
      boxY(boxY),
      boxWidth(boxWidth),
      boxHeight(boxHeight) {}

BgrTextElementBase::~BgrTextElementBase() {
  // The primitives show the value; they go before it.
  bgrFreeElementPrimitives(this);
  // This frees only the element's array; the primitive's copy is a separate one.
  shPoolFree(heap, clipPolygon);
  bgrDeleteObject(value);
}

// The old array is freed before the new one is made, so `points` must not be the element's own
// clipPolygon.
int16_t BgrTextElementBase::setClipPolygon(const POINT* points, int32_t count) {
  shPoolFree(heap, clipPolygon);
  clipPolygon = count > 0 ? bgrCopyPoints(points, count, this) : nullptr;
  // The count follows the pointer, not the request, so clipCount is above 0 only while clipPolygon
  // is set. If copying 5 points fails, the element ends with null and 0.
  clipCount = clipPolygon ? count : 0;
  // Before a build there is no primitive to update; build() hands the stored polygon on through
  // madeWithClip().
  if (primitives) bgrTextSetClipPolygon(primitives, clipPolygon, clipCount);
  return count > 0 && !clipPolygon ? -1 : 0;
}

BgrTextElement::BgrTextElement(PoolHeap* heap, uint32_t ownerTag, BgrPart* part, ShChainLink** list,
                               BgrValue* value, int32_t x, int32_t y, uint32_t alignment, uint32_t code,
                               BgrSeries* series, int32_t pointNumber, int32_t boxX, int32_t boxY, int32_t boxWidth,
                               int32_t boxHeight, int16_t hidden, int32_t depthKey)
    : BgrTextElementBase(heap, ownerTag, part, list, value, alignment, code, series, pointNumber, boxX, boxY,
                         boxWidth, boxHeight, hidden, depthKey),
      x(x),
      y(y) {}

// Makes one BgrTextPrimitive in the context's primitive list from the element's current fields.
// The result comes from bgrEndElementBuild(), which learns whether the primitive and its clip copy
// were made and whether to draw now.
int16_t BgrTextElement::build(int16_t drawNow) {
  BgrDrawContext* context = bgrBeginElementBuild(this);
  // No context means there is nothing to build into, which is not an error.
  if (!context) return 0;
  // The primitive takes height before width, the reverse of the element's constructor. Both are
  // int32_t, so the compiler would not notice a swap.
  auto* text = bgrAllocLike<BgrTextPrimitive>(this, this, &context->primitiveList, x, y, boxX, boxY, boxHeight,
                                              boxWidth, value, horizontalAlign, verticalAlign, attributes, hidden,
                                              depthKey);
  return bgrEndElementBuild(this, madeWithClip(text, this), drawNow);
}

int16_t BgrTextElement::drawDirectly() {
  // The primitives pointer is null until a build, so the test also covers a call that comes too
  // early.
  if (primitives && !hidden) primitives->drawDirectly();
  return 0;
}

int16_t BgrTextElement::kind() { return BGR_ELEMENT_TEXT; }

BgrText3DElement::BgrText3DElement(PoolHeap* heap, uint32_t ownerTag, BgrPart* part, ShChainLink** list,
                                   BgrValue* value, int32_t x, int32_t y, int32_t z, uint32_t alignment,
                                   uint32_t code, BgrSeries* series, int32_t pointNumber, int32_t boxX, int32_t boxY,
                                   int32_t boxWidth, int32_t boxHeight, int16_t hidden, int32_t depthKey,
                                   int32_t offsetX, int32_t offsetY)
    : BgrTextElementBase(heap, ownerTag, part, list, value, alignment, code, series, pointNumber, boxX, boxY,
                         boxWidth, boxHeight, hidden, depthKey),
      anchor{x, y, z},
      offsetX(offsetX),
      offsetY(offsetY) {}

// Works like the 2D build, but passes the unprojected anchor and the screen offset to a BgrText3D.
int16_t BgrText3DElement::build(int16_t drawNow) {
  BgrDrawContext* context = bgrBeginElementBuild(this);
  if (!context) return 0;
  auto* text = bgrAllocLike<BgrText3D>(this, this, &context->primitiveList, anchor, boxX, boxY, boxHeight, boxWidth,
                                       offsetX, offsetY, value, horizontalAlign, verticalAlign, attributes, hidden,
                                       depthKey);
  // The 3D primitive holds its anchor through a pointer that can be null, so it is tested as well.
  // The order matters: text is tested before text->anchor is read, and a clip polygon is copied
  // only into a complete primitive.
  return bgrEndElementBuild(this, text && text->anchor && madeWithClip(text, this), drawNow);
}

int16_t BgrText3DElement::kind() { return BGR_ELEMENT_TEXT_3D; }
