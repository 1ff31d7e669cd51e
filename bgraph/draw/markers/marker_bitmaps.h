// The graph's marker symbols and their bitmaps: the numbering of symbols
// and the names of their bitmap resources, a reference-counted cache of
// named bitmaps kept in a drawing context's bitmap list, and drawing a
// cached bitmap centred on a point, a monochrome one transparent in a
// chosen colour.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gdi/gdi.h"
#include "platform/kernel/module_resources.h"
#include "platform/user/paint/module_bitmaps.h"
#include "runtime/objects/sh_chain_link.h"

constexpr int16_t BGR_MARKER_SYMBOLS = 13;
constexpr int16_t BGR_SYMBOL_NONE = 0;
constexpr int16_t BGR_SYMBOL_BY_NAME = 77;  // a bitmap chosen by its resource name
constexpr int16_t BGR_SYMBOL_SERIES = 88;   // a point's: the series' marker
constexpr int16_t BGR_SYMBOL_INVALID = 99;
constexpr unsigned BGR_STR_MARKER_NAMES = 2500;  // + symbol: the bitmap's name

// The marker pictures (symbols 1 to 13 in order) and the strings naming
// them, for the module that carries the graph.
extern const BitmapResource bgrMarkerBitmaps[BGR_MARKER_SYMBOLS];
extern const StringResource bgrMarkerStringTable[];
extern const std::size_t bgrMarkerStringTableCount;

// One entry of the bitmap cache: the loaded bitmap (owned), its BITMAP
// record, its name and the number of its holders.
class BgrNamedBitmap : public ShChainLink {
 public:
  BgrNamedBitmap(PoolHeap* heap, uint32_t ownerTag, ShChainLink** cache);
  // Deletes the bitmap and frees the name.
  ~BgrNamedBitmap() override;

  int32_t references = 0;
  HBITMAP bitmap = 0;
  BITMAP header{};
  char* name = nullptr;
};

// A holder's reference to a cache entry; destroying it releases the entry.
class BgrBitmapRef : public ShObject {
 public:
  BgrBitmapRef(PoolHeap* heap, uint32_t ownerTag, BgrNamedBitmap* entry) : ShObject(heap, ownerTag), entry(entry) {}
  ~BgrBitmapRef() override;

  BgrNamedBitmap* entry;
};

// The bitmap name of symbol 1..13 (string 2500 + symbol) in one shared
// buffer; null for other symbols or a missing string.
const char* bgrMarkerBitmapName(HINSTANCE instance, int16_t symbol);

// A symbol from any number: negative 99, 0 itself, above 13 wrapped into
// 1..13, so that series n gets marker ((n - 1) mod 13) + 1.
int16_t bgrNormalizeSymbol(int32_t n);

// The symbol whose bitmap name equals `name` byte for byte; 99 for none.
int16_t bgrMarkerSymbolFromName(HINSTANCE instance, const char* name);

// The cache entry of `name` in `cache` (exact compare) with one reference
// more; else a new entry at the list's front made in `owner`'s heap and tag,
// its bitmap loaded from the module, with one reference. Null when the
// bitmap cannot be loaded or memory runs out.
BgrNamedBitmap* bgrNamedBitmapAcquire(HINSTANCE instance, ShChainLink** cache, const char* name,
                                      const ShObject* owner);

// One reference more, for a holder that releases it later; returns the
// entry (null is ignored).
BgrNamedBitmap* bgrNamedBitmapHold(BgrNamedBitmap* entry);

// One reference less; the last one destroys the entry. The references
// left.
int32_t bgrBitmapRelease(BgrNamedBitmap* entry);

// The bitmap an entry holds; 0 for none.
inline HBITMAP bgrNamedBitmapHandle(const BgrNamedBitmap* entry) { return entry ? entry->bitmap : 0; }

// Stretches the entry's bitmap into width x height centred on (x, y) of
// `target`. A monochrome bitmap on a colour device (as `reference` tells)
// is drawn transparent: its 0 bits in `color` (its low 24 bits; -1 takes
// `reference`'s text colour), its 1 bits leaving the target as it was;
// colour bitmaps are copied, monochrome ones on monochrome devices ANDed.
// 0.
int16_t bgrDrawBitmapCentered(HDC reference, HDC target, int32_t x, int32_t y, int32_t width, int32_t height,
                              uint32_t color, const BgrNamedBitmap* entry);
