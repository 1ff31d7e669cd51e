// Marker symbols, the named bitmap cache and centred transparent drawing.
#include "bgraph/draw/markers/marker_bitmaps.h"

#include <cstring>

#include "platform/kernel/module_table.h"
#include "platform/user/paint/stock_bitmaps.h"
#include "runtime/text/text_helpers.h"

// Marker symbols lead to bitmap names through string resources, and names lead to loaded bitmaps
// through a cache shared by its holders. An acquired entry carries one reference for the caller,
// holding adds another, and the release that uses up the last one deletes bitmap, name and entry.
// Drawing only borrows an entry and selects its bitmap into a temporary memory device context.
const StringResource bgrMarkerStringTable[] = {
    {BGR_STR_MARKER_NAMES + 1, "BGRHOLBX"},  {BGR_STR_MARKER_NAMES + 2, "BGRSOLX"},
    {BGR_STR_MARKER_NAMES + 3, "BGRSOLST"},  {BGR_STR_MARKER_NAMES + 4, "BGRHOLUP"},
    {BGR_STR_MARKER_NAMES + 5, "BGRHOLDN"},  {BGR_STR_MARKER_NAMES + 6, "BGRHOLCR"},
    {BGR_STR_MARKER_NAMES + 7, "BGRHOLDM"},  {BGR_STR_MARKER_NAMES + 8, "BGRSOLBX"},
    {BGR_STR_MARKER_NAMES + 9, "BGRSOLDN"},  {BGR_STR_MARKER_NAMES + 10, "BGRSOLUP"},
    {BGR_STR_MARKER_NAMES + 11, "BGRSOLDM"}, {BGR_STR_MARKER_NAMES + 12, "BGRSOLCR"},
    {BGR_STR_MARKER_NAMES + 13, "BGRSOLPL"},
};

const std::size_t bgrMarkerStringTableCount = sizeof bgrMarkerStringTable / sizeof bgrMarkerStringTable[0];

namespace {

bool isMonochrome(int planes, int bitsPerPixel) { return planes * bitsPerPixel == 1; }

}  // namespace

BgrNamedBitmap::BgrNamedBitmap(PoolHeap* heap, uint32_t ownerTag, ShChainLink** cache)
    : ShChainLink(heap, ownerTag, cache, false) {}

BgrNamedBitmap::~BgrNamedBitmap() {
  if (bitmap) DeleteObject(bitmap);
  shPoolFree(heap, name);
}

BgrBitmapRef::~BgrBitmapRef() {
  if (entry) bgrBitmapRelease(entry);
}

const char* bgrMarkerBitmapName(HINSTANCE instance, int16_t symbol) {
  // Each successful call overwrites the name returned before, so a caller must use or copy it
  // before asking for the next.
  static char name[15];
  if (symbol < 1 || symbol > BGR_MARKER_SYMBOLS) return nullptr;
  if (LoadString(instance, BGR_STR_MARKER_NAMES + static_cast<unsigned>(symbol), name, sizeof name) <= 0) {
    return nullptr;
  }
  return name;
}

int16_t bgrNormalizeSymbol(int32_t n) {
  if (n < 0) return BGR_SYMBOL_INVALID;
  if (n <= BGR_MARKER_SYMBOLS) return static_cast<int16_t>(n);
  // Shifting by one keeps 13 from becoming 0: 14 gives 1, 26 gives 13 and 27 gives 1 again.
  return static_cast<int16_t>((n - 1) % BGR_MARKER_SYMBOLS + 1);
}

int16_t bgrMarkerSymbolFromName(HINSTANCE instance, const char* name) {
  if (!name) return BGR_SYMBOL_INVALID;
  for (int16_t symbol = 1; symbol <= BGR_MARKER_SYMBOLS; ++symbol) {
    const char* known = bgrMarkerBitmapName(instance, symbol);
    if (known && std::strcmp(known, name) == 0) return bgrNormalizeSymbol(symbol);
  }
  return BGR_SYMBOL_INVALID;
}

BgrNamedBitmap* bgrNamedBitmapAcquire(HINSTANCE instance, ShChainLink** cache, const char* name,
                                      const ShObject* owner) {
  if (!name || !cache || !owner) return nullptr;
  for (ShChainLink* link = *cache; link; link = link->next) {
    auto* entry = static_cast<BgrNamedBitmap*>(link);
    if (entry->name && std::strcmp(entry->name, name) == 0) return bgrNamedBitmapHold(entry);
  }
  // The constructor already links the entry into the cache, so the failure path below must delete
  // it, or a later search would meet an unfinished entry.
  auto* entry = shObjectNew<BgrNamedBitmap>(owner->heap, owner->ownerTag, cache);
  if (!entry) return nullptr;
  entry->bitmap = LoadBitmap(instance, name);
  entry->name = entry->bitmap ? shStrDup(owner->heap, name, owner->ownerTag) : nullptr;
  if (!entry->bitmap || !entry->name || GetObject(entry->bitmap, sizeof entry->header, &entry->header) <= 0) {
    entry->shObjectDelete(SH_DELETE_FREE);
    return nullptr;
  }
  entry->references = 1;
  return entry;
}

BgrNamedBitmap* bgrNamedBitmapHold(BgrNamedBitmap* entry) {
  if (entry) ++entry->references;
  return entry;
}

int32_t bgrBitmapRelease(BgrNamedBitmap* entry) {
  if (!entry) return 0;
  // The count falls before the test, so a holder must not use the entry after its release unless
  // it holds another reference.
  if (--entry->references > 0) return entry->references;
  entry->shObjectDelete(SH_DELETE_FREE);
  return 0;
}

int16_t bgrDrawBitmapCentered(HDC reference, HDC target, int32_t x, int32_t y, int32_t width, int32_t height,
                              uint32_t color, const BgrNamedBitmap* entry) {
  if (!entry || !entry->bitmap) return 0;
  HDC memory = CreateCompatibleDC(reference);
  if (!memory) return 0;
  HGDIOBJ previous = SelectObject(memory, entry->bitmap);
  // The halves are cut to whole pixels: a width of 9 centred on x 20 starts at 16 and covers 16 to
  // 24.
  const int left = x - width / 2, top = y - height / 2;
  const int sourceWidth = entry->header.bmWidth, sourceHeight = entry->header.bmHeight;
  const bool monochromeBitmap = isMonochrome(entry->header.bmPlanes, entry->header.bmBitsPixel);
  const bool colourDevice =
      !isMonochrome(GetDeviceCaps(reference, PLANES), GetDeviceCaps(reference, BITSPIXEL));
  if (monochromeBitmap && colourDevice) {
    // All bits set means the text colour of `reference`; otherwise the high byte is dropped,
    // leaving a plain RGB value.
    const COLORREF ink = color == 0xFFFFFFFFu ? GetTextColor(reference) : (color & 0x00FFFFFFu);
    const COLORREF oldText = SetTextColor(target, RGB(0, 0, 0));
    const COLORREF oldBack = SetBkColor(target, RGB(255, 255, 255));
    // Blitting from a monochrome bitmap turns 0 bits into the text colour and 1 bits into the
    // background colour. With black and white set, ANDing blackens the target under 0 bits and
    // keeps it under 1 bits.
    StretchBlt(target, left, top, width, height, memory, 0, 0, sourceWidth, sourceHeight, SRCAND);
    SetTextColor(target, ink);
    SetBkColor(target, RGB(0, 0, 0));
    // Now 0 bits carry the ink and 1 bits are black, so ORing fills the blackened pixels. A target
    // pixel 0x123456 under a 0 bit goes to 0 and then to the ink; under a 1 bit it stays 0x123456.
    StretchBlt(target, left, top, width, height, memory, 0, 0, sourceWidth, sourceHeight, SRCPAINT);
    SetTextColor(target, oldText);
    SetBkColor(target, oldBack);
  } else {
    // On a monochrome device `color` plays no part: ANDing clears the target under 0 bits and
    // leaves it under 1 bits.
    StretchBlt(target, left, top, width, height, memory, 0, 0, sourceWidth, sourceHeight,
               monochromeBitmap ? SRCAND : SRCCOPY);
  }
  // The cached bitmap must leave the memory context before that is deleted, since it outlives this
  // call and can be selected into only one context at a time.
  SelectObject(memory, previous);
  DeleteDC(memory);
  return 0;
}
