// Attribute brushes and the Windows objects they draw with.
#include "bgraph/draw/attributes/brush.h"

#include "bgraph/draw/attributes/graph_color.h"
#include "bgraph/draw/draw_objects.h"

namespace {

// Turns a stored colour and pattern into Windows handles, which are fetched on first use and kept
// until something they depend on changes. The handle functions first resolve the colour through
// bgrBrushColor, which drops the held records if a system colour has moved, and then fetch a
// record only where none is held. Colour and monochrome records are kept apart, so one brush can
// serve both kinds of device.
constexpr int32_t kPenArrayStep = 4;

// The pen array counts from 1. Clearing it after the releases leaves no pointer to a record that
// may be gone.
void releasePens(ShPtrArray* pens) {
  if (!pens) return;
  for (int32_t i = 1; i <= pens->count; ++i) bgrReleasePenRecord(static_cast<BgrPenRecord*>(bgrArrayAt(i, pens)));
  shPtrArrayClear(pens);
}

}  // namespace

BgrBrush::BgrBrush(PoolHeap* heap, uint32_t ownerTag, BgrDrawContext* context, uint32_t color, int32_t pattern)
    : ShObject(heap, ownerTag), color(bgrResolveColor(color)), pattern(pattern), context(context), given(color) {
  colorPens = bgrAllocLike<ShPtrArray>(this, kPenArrayStep);
  monoPens = bgrAllocLike<ShPtrArray>(this, kPenArrayStep);
}

BgrBrush::~BgrBrush() {
  bgrReleaseBrushGdi(this);
  bgrDeleteObject(colorPens);
  bgrDeleteObject(monoPens);
}

// Nulling the pointers keeps a second call from giving back the same reference twice. The brush
// stays usable: the next handle request fetches new records.
int16_t bgrReleaseBrushGdi(BgrBrush* brush) {
  bgrReleaseBrushRecord(brush->colorBrush);
  bgrReleaseBrushRecord(brush->monoBrush);
  brush->colorBrush = nullptr;
  brush->monoBrush = nullptr;
  releasePens(brush->colorPens);
  releasePens(brush->monoPens);
  return 0;
}

uint32_t bgrBrushColor(BgrBrush* brush) {
  uint32_t now = bgrResolveColor(brush->given);
  if (now != brush->color) {
    brush->color = now;
    bgrReleaseBrushGdi(brush);
  }
  return now;
}

int16_t bgrSetBrushColor(uint32_t color, BgrBrush* brush) {
  uint32_t resolved = bgrResolveColor(color);
  // Stored before the early return, since two system colours can look the same now and differ
  // later; the brush must follow the newly named one.
  brush->given = color;
  if (resolved == brush->color) return 1;
  brush->color = resolved;
  bgrReleaseBrushGdi(brush);
  return 0;
}

void bgrSetBrushPattern(int32_t pattern, BgrBrush* brush) {
  if (brush->pattern == pattern) return;
  brush->pattern = pattern;
  bgrReleaseBrushGdi(brush);
}

HBRUSH bgrBrushHandle(BgrBrush* brush) {
  // Must come before the null test: it releases a record in an outdated colour, which makes the
  // test fetch a new one.
  uint32_t color = bgrBrushColor(brush);
  if (!brush->colorBrush && brush->context) {
    brush->colorBrush = bgrCacheBrush(brush->context, bgrColorRgb(color), brush->pattern);
  }
  return brush->colorBrush ? brush->colorBrush->brush : 0;
}

HBRUSH bgrBrushHandleFor(BgrBrush* brush, bool monochrome) {
  if (!monochrome) return bgrBrushHandle(brush);
  uint32_t color = bgrBrushColor(brush);
  if (!brush->monoBrush && brush->context) {
    // The colour is resolved but keeps its flag byte: a system colour that
    // is white now (the window colour of a report's background) is white.
    bool white = (color & BGR_COLOR_TRANSPARENT) || bgrColorRgb(color) == 0x00FFFFFFu;
    int32_t pattern = brush->pattern ? brush->pattern : bgrMonoPattern(color);
    brush->monoBrush = white ? bgrCacheBrush(brush->context, 0xFFFFFFu, 0) : bgrCacheBrush(brush->context, 0, pattern);
  }
  return brush->monoBrush ? brush->monoBrush->brush : 0;
}

HPEN bgrPenHandle(uint16_t style, bool monochrome, BgrBrush* brush) {
  // Resolved before the search, because the search compares the style word alone and relies on the
  // array holding no pens of an older colour.
  uint32_t color = bgrBrushColor(brush);
  ShPtrArray* pens = monochrome ? brush->monoPens : brush->colorPens;
  uint32_t penColor = monochrome ? 0 : bgrColorRgb(color);
  if (!pens || !brush->context) return 0;
  for (int32_t i = 1; i <= pens->count; ++i) {
    auto* record = static_cast<BgrPenRecord*>(bgrArrayAt(i, pens));
    if (record && record->style == style) return record->pen;
  }
  BgrPenRecord* record = bgrCachePen(brush->context, penColor, style);
  if (!record) return 0;
  // A pen that cannot be remembered would never be given back by bgrReleaseBrushGdi, so its
  // reference is returned here and the caller gets 0.
  if (!shPtrArrayInsert(record, 0, pens)) {
    bgrReleasePenRecord(record);
    return 0;
  }
  return record->pen;
}
