// The drawing context's shared pen and brush records.
#include "bgraph/draw/attributes/gdi_cache.h"

#include "bgraph/draw/context/draw_context.h"
#include "bgraph/draw/draw_objects.h"
#include "platform/gdi/gdi.h"

// Keeps counted records in two chains that start in the drawing context. A lookup walks the chain
// for an exact match and adds a user, or makes a record that links itself into the chain with a
// count of 1. Each successful lookup must be paired with one release.
BgrBrushRecord::BgrBrushRecord(PoolHeap* heap, uint32_t ownerTag, ShChainLink** cache, uint32_t color,
                               int32_t pattern)
    : ShChainLink(heap, ownerTag, cache, false), color(color), pattern(pattern) {
  // Pattern 0 is taken by solid, so hatch styles are shifted by one: pattern 1 gives style 0
  // (horizontal) and pattern 6 gives style 5.
  brush = pattern == 0 ? CreateSolidBrush(color) : CreateHatchBrush(pattern - 1, color);
}

BgrBrushRecord::~BgrBrushRecord() {
  if (brush) DeleteObject(brush);
}

BgrPenRecord::BgrPenRecord(PoolHeap* heap, uint32_t ownerTag, ShChainLink** cache, uint32_t color,
                           uint16_t style)
    : ShChainLink(heap, ownerTag, cache, false), color(color), style(style) {
  // The word 0x0301, for example, gives style 1 (dashed) and width 3.
  pen = CreatePen(style & 0xFF, style >> 8, color);
}

BgrPenRecord::~BgrPenRecord() {
  if (pen) DeleteObject(pen);
}

BgrBrushRecord* bgrCacheBrush(BgrDrawContext* context, uint32_t color, int32_t pattern) {
  for (ShChainLink* link = context->brushCache; link; link = link->next) {
    auto* record = static_cast<BgrBrushRecord*>(link);
    if (record->color == color && record->pattern == pattern) {
      ++record->referenceCount;
      return record;
    }
  }
  auto* record = bgrAllocLike<BgrBrushRecord>(context, &context->brushCache, color, pattern);
  if (record) record->referenceCount = 1;
  return record;
}

BgrPenRecord* bgrCachePen(BgrDrawContext* context, uint32_t color, uint16_t style) {
  for (ShChainLink* link = context->penCache; link; link = link->next) {
    auto* record = static_cast<BgrPenRecord*>(link);
    if (record->color == color && record->style == style) {
      ++record->referenceCount;
      return record;
    }
  }
  auto* record = bgrAllocLike<BgrPenRecord>(context, &context->penCache, color, style);
  // The constructor leaves the count at 0, so the first user is counted here. A record is kept
  // even when its pen is 0.
  if (record) record->referenceCount = 1;
  return record;
}

void bgrReleaseBrushRecord(BgrBrushRecord* record) {
  if (record && --record->referenceCount <= 0) bgrDeleteObject(record);
}

void bgrReleasePenRecord(BgrPenRecord* record) {
  if (record && --record->referenceCount <= 0) bgrDeleteObject(record);
}

// Ignores the user counts, so a brush must not use or release a record it still holds after this.
// Each deletion unlinks the head of the chain, which moves the loop on.
int32_t bgrFreeContextGdi(BgrDrawContext* context) {
  while (context->brushCache) bgrDeleteObject(context->brushCache);
  while (context->penCache) bgrDeleteObject(context->penCache);
  return 0;
}
