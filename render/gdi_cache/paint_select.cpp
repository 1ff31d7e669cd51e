// Brush, pen, background and text-colour selection through the paint
// context, and the mapping mode every engine DC is put in.
#include "render/gdi_cache/paint_select.h"

#include "expr/eval/attribute_eval.h"
#include "model/records/nested_link.h"
#include "model/util/color_values.h"
#include "render/gdi_cache/cache_entries.h"
#include "render/paint_context.h"

namespace {

// Selects brushes and pens from lists kept on the report, and sets background and text colours on
// the DC. A select call evaluates the record's attributes, finds or appends the entry with those
// values, counts the reference and makes the GDI object at first use. A record without expressions
// keeps its entry and skips evaluation on later calls. The paint context remembers what was last
// set so that repeated calls can return early, which requires its fields to stay in step with the
// DC.
constexpr uint32_t TRANSPARENT_COLOUR = 0x20000000;
// Also the first value past the hatch table, so it serves as the table's upper bound.
constexpr int16_t SOLID_HATCH = 6;

// Only an attribute with an expression tree can change between rows; a record without one may keep
// its cache entry.
bool isExpression(const CompiledExpr* root) { return root != nullptr && root->tree != nullptr; }

// GDI hatch styles of brush.hatch values 0 to 5.
constexpr int kHatchStyles[] = {HS_HORIZONTAL, HS_BDIAGONAL, HS_VERTICAL, HS_CROSS, HS_FDIAGONAL, HS_DIAGCROSS};

// GDI pen styles of pen.style values 0 to 6.
constexpr int kPenStyles[] = {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT, PS_NULL, PS_INSIDEFRAME};

// The mask clears the high byte, which GDI would read as a palette flag and not as part of the
// colour.
HBRUSH makeBrush(int16_t hatch, COLORREF colour) {
  if (hatch >= 0 && hatch < SOLID_HATCH) return CreateHatchBrush(kHatchStyles[hatch], colour & 0x00FFFFFF);
  return hatch == SOLID_HATCH ? CreateSolidBrush(colour & 0x00FFFFFF) : 0;
}

}  // namespace

void gfPaintReleaseFont(FontSpec* record) {
  // Only the count drops; the entry and its GDI object stay for other records. Clearing the
  // pointer afterwards makes a second release harmless to the count.
  if (record->cachedFont != nullptr) --record->cachedFont->refCount;
  record->cachedFont = nullptr;
}

void gfPaintReleaseBrush(BrushSpec* record) {
  if (record->cachedBrush != nullptr) --record->cachedBrush->refCount;
  record->cachedBrush = nullptr;
}

void gfPaintReleasePen(PenSpec* record) {
  if (record->cachedPen != nullptr) --record->cachedPen->refCount;
  record->cachedPen = nullptr;
}

ReportObject* gfPaintBrushPenOwner(ReportObject* report) {
  const NestedLink* link = report->nestedLink;
  return link != nullptr && link->top != nullptr ? link->top : report;
}

void gfPaintSelectBrush(ReportObject* report, BrushSpec* record, PaintContext* pc) {
  // From here on both the attribute evaluation and the list search use the owner, so a nested
  // child shares its top control's entries.
  report = gfPaintBrushPenOwner(report);
  BrushCacheEntry* entry = record->cachedBrush;
  if (entry != nullptr && !record->dynamic) {
    if (entry == pc->brush) return;
  } else {
    gfPaintReleaseBrush(record);
    const auto hatch = static_cast<int16_t>(gfEvalInteger(report, record->hatch));
    const COLORREF colour = gfModelColorToRGB(static_cast<uint32_t>(gfEvalInteger(report, record->color)));
    record->dynamic = isExpression(record->hatch) || isExpression(record->color) ? 1 : 0;
    // Walking by the address of each link lets a new entry be appended at the tail, with no
    // special case for an empty list.
    BrushCacheEntry** link = &report->brushCache;
    while (*link != nullptr && !((*link)->colour == colour && (*link)->hatch == hatch)) link = &(*link)->next;
    if (*link == nullptr) {
      *link = gfPaintNewCacheEntry<BrushCacheEntry>(report);
      (*link)->colour = colour;
      (*link)->hatch = hatch;
    }
    entry = *link;
    ++entry->refCount;
    record->cachedBrush = entry;
  }
  // Values such as 7 get an entry too, but its brush stays 0 because the stock brush is selected
  // in its place.
  if (entry->hatch < 0 || entry->hatch > SOLID_HATCH) {
    SelectObject(pc->hdc, GetStockObject(NULL_BRUSH));
  } else {
    if (entry->brush == 0) entry->brush = makeBrush(entry->hatch, entry->colour);
    SelectObject(pc->hdc, entry->brush);
  }
  pc->brush = entry;
}

void gfPaintSelectPen(ReportObject* report, PenSpec* record, PaintContext* pc) {
  report = gfPaintBrushPenOwner(report);
  PenCacheEntry* entry = record->cachedPen;
  if (entry != nullptr && !record->dynamic) {
    if (entry == pc->pen) return;
  } else {
    gfPaintReleasePen(record);
    const auto style = static_cast<int16_t>(gfEvalInteger(report, record->style));
    const auto width = static_cast<int16_t>(gfEvalInteger(report, record->width));
    const COLORREF colour = gfModelColorToRGB(static_cast<uint32_t>(gfEvalInteger(report, record->color)));
    // One expression among the three attributes is enough to force a new lookup on each selection.
    record->dynamic =
        isExpression(record->style) || isExpression(record->width) || isExpression(record->color) ? 1 : 0;
    PenCacheEntry** link = &report->penCache;
    // The width is compared as evaluated, so widths 0 and 1 make two entries although both draw
    // one pixel.
    while (*link != nullptr &&
           !((*link)->style == style && (*link)->width == width && (*link)->colour == colour)) {
      link = &(*link)->next;
    }
    if (*link == nullptr) {
      *link = gfPaintNewCacheEntry<PenCacheEntry>(report);
      (*link)->style = style;
      (*link)->width = width;
      (*link)->colour = colour;
    }
    entry = *link;
    ++entry->refCount;
    record->cachedPen = entry;
  }
  if (entry->pen == 0) {
    // Style 0 and values outside the table, such as 9, both end as PS_SOLID, so the table is never
    // read out of range.
    const int style = entry->style >= 1 && entry->style <= 6 ? kPenStyles[entry->style] : PS_SOLID;
    entry->pen = CreatePen(style, entry->width > 0 ? entry->width : 1, entry->colour & 0x00FFFFFF);
  }
  SelectObject(pc->hdc, entry->pen);
  pc->pen = entry;
}

bool gfPaintBackgroundIsTransparent(ReportObject* report, const BackgroundPair* background) {
  // Tested before any evaluation: with neither attribute given, the object is transparent, whereas
  // an explicit mode 0 goes on to the tests below.
  if (background->mode == nullptr && background->color == nullptr) return true;
  if (static_cast<int16_t>(gfEvalInteger(report, background->mode)) == 1) return true;
  // The flag overrides an opaque mode: mode 2 with colour 536870912, which is 0x20000000, is
  // transparent.
  return (static_cast<uint32_t>(gfEvalInteger(report, background->color)) & TRANSPARENT_COLOUR) != 0;
}

void gfPaintSetBackground(ReportObject* report, const BackgroundPair* background, PaintContext* pc) {
  auto colour = static_cast<uint32_t>(gfEvalInteger(report, background->color));
  // A flagged colour is kept unconverted; its upper byte is masked off only when it is handed to
  // GDI.
  if ((colour & TRANSPARENT_COLOUR) == 0) colour = gfModelColorToRGB(colour);
  const int16_t effective = gfPaintBackgroundIsTransparent(report, background) ? 1 : 0;
  if (effective != pc->bkMode) {
    pc->bkMode = effective;
    // The context stores 1 for transparent and 0 for opaque, which are not GDI's own constants,
    // hence the translation.
    const int gdiMode = effective == 1 ? TRANSPARENT : OPAQUE;
    SetBkMode(pc->hdc, gdiMode);
    if (pc->measureDC != 0 && gfPaintIsMetafile(pc->hdc)) SetBkMode(pc->measureDC, gdiMode);
  }
  if (static_cast<int32_t>(colour) != pc->bkColor) {
    pc->bkColor = static_cast<int32_t>(colour);
    SetBkColor(pc->hdc, colour & 0x00FFFFFF);
  }
}

void gfPaintSetTextColor(ReportObject*, uint32_t colour, PaintContext* pc) {
  if (static_cast<int32_t>(colour) == pc->textColor) return;
  SetTextColor(pc->hdc, gfModelColorToRGB(colour));
  // Stores the value before conversion, because the early return above compares unconverted
  // values.
  pc->textColor = static_cast<int32_t>(colour);
}

// In MM_TEXT one logical unit is one device pixel and y grows downwards.
void gfPaintSetMapMode(ReportObject*, HDC hdc) { SetMapMode(hdc, MM_TEXT); }
