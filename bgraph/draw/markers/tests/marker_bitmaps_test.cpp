// Marker symbols and bitmaps: symbol numbering and names, the reference
// counted cache, and markers drawn centred and transparent on colour and
// monochrome devices, also through the marker primitive.
#include <gtest/gtest.h>

#include "bgraph/draw/attributes/attributes.h"
#include "bgraph/draw/attributes/selection.h"
#include "bgraph/draw/markers/marker_bitmaps.h"
#include "bgraph/draw/primitives/flat_primitives.h"
#include "bgraph/draw/tests/draw_fixture.h"
#include "engine/engine_module.h"
#include "platform/gdi/gdi_handles.h"
#include "platform/user/paint/stock_bitmaps.h"

namespace {

// Checks marker symbols from their numbers down to the pixels they leave. The fixture registers
// the engine module and keeps its instance, through which the tests look up names and bitmaps. The
// cache test counts references and live GDI objects around acquire and release. The drawing tests
// acquire an entry, draw it on a canvas, compare single pixels inside and outside the destination,
// and release the entry at the end.
TEST(MarkerSymbols, NumbersWrapIntoTheThirteenSymbols) {
  // 14 wraps to 1, 26 to 13 and 27 to 1, so a multiple of 13 gives 13 and not 0. Zero stays 0, and
  // the negative -3 gives 99.
  struct Case {
    int32_t n;
    int16_t symbol;
  } cases[] = {{14, 1}, {26, 13}, {27, 1}, {-3, 99}, {0, 0}, {13, 13}, {5, 5}};
  for (const Case& c : cases) EXPECT_EQ(bgrNormalizeSymbol(c.n), c.symbol) << c.n;
}

class Markers : public DrawFixture {
 protected:
  void SetUp() override {
    DrawFixture::SetUp();
    instance = gfEngineRegister();
  }
  HINSTANCE instance = 0;
};

TEST_F(Markers, NamesComeFromTheStringTableAndFindTheirSymbol) {
  EXPECT_STREQ(bgrMarkerBitmapName(instance, 8), "BGRSOLBX");
  EXPECT_STREQ(bgrMarkerBitmapName(instance, 13), "BGRSOLPL");
  // 0 and 14 lie just outside the valid range 1 to 13, one at each end.
  EXPECT_EQ(bgrMarkerBitmapName(instance, 0), nullptr);
  EXPECT_EQ(bgrMarkerBitmapName(instance, 14), nullptr);
  EXPECT_EQ(bgrMarkerSymbolFromName(instance, "BGRHOLCR"), 6);
  EXPECT_EQ(bgrMarkerSymbolFromName(instance, "bgrholcr"), 99) << "names compare byte for byte";
  for (int16_t symbol = 1; symbol <= BGR_MARKER_SYMBOLS; ++symbol) {
    HBITMAP bitmap = LoadBitmap(instance, bgrMarkerBitmapName(instance, symbol));
    ASSERT_NE(bitmap, 0) << symbol;
    BITMAP info{};
    GetObject(bitmap, sizeof info, &info);
    EXPECT_EQ(info.bmWidth, 32);
    // Bits per pixel times planes is the colour depth, so each symbol must be a 1-bit bitmap.
    EXPECT_EQ(info.bmBitsPixel * info.bmPlanes, 1);
    DeleteObject(bitmap);
  }
}

TEST_F(Markers, TheCacheSharesAnEntryPerNameUntilItsLastRelease) {
  // Taken before the first acquire, so the comparison at the end shows a bitmap that outlived its
  // entry.
  const std::size_t objects = gdiLiveObjectCount();
  BgrNamedBitmap* first = bgrNamedBitmapAcquire(instance, &context->bitmapCache, "BGRSOLBX", context);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(bgrNamedBitmapAcquire(instance, &context->bitmapCache, "BGRSOLBX", context), first);
  EXPECT_EQ(first->references, 2);
  BgrNamedBitmap* other = bgrNamedBitmapAcquire(instance, &context->bitmapCache, "bgrsolbx", context);
  ASSERT_NE(other, nullptr) << "the module's resource names ignore case, the cache does not";
  EXPECT_NE(other, first);
  // A failed acquire must leave no entry behind: the chain still holds just the two spellings.
  EXPECT_EQ(bgrNamedBitmapAcquire(instance, &context->bitmapCache, "NOSUCH", context), nullptr);
  EXPECT_EQ(chainLength(context->bitmapCache), 2);
  // Two acquires need two releases. The first leaves the entry in the chain with count 1, the
  // second removes it.
  EXPECT_EQ(bgrBitmapRelease(first), 1);
  EXPECT_EQ(bgrBitmapRelease(first), 0);
  EXPECT_EQ(chainLength(context->bitmapCache), 1);
  // The reference object takes over the count that the acquire gave; if it added its own, deleting
  // it would leave the entry in the cache.
  auto* held = shObjectNew<BgrBitmapRef>(heap, tag, other);
  held->shObjectDelete(SH_DELETE_FREE);
  EXPECT_EQ(context->bitmapCache, nullptr) << "a reference releases its entry";
  EXPECT_EQ(gdiLiveObjectCount(), objects) << "the bitmaps are deleted";
}

TEST_F(Markers, AMonochromeMarkerIsDrawnCentredInItsColourAndTransparent) {
  BgrNamedBitmap* box = bgrNamedBitmapAcquire(instance, &context->bitmapCache, "BGRSOLBX", context);
  ASSERT_NE(box, nullptr);
  RECT all{0, 0, 80, 60};
  FillRect(canvas.dc(), &all, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
  const COLORREF grey = canvas.at(0, 0);
  EXPECT_EQ(bgrDrawBitmapCentered(canvas.dc(), canvas.dc(), 40, 30, 32, 32, RGB(255, 0, 0), box), 0);
  EXPECT_EQ(canvas.at(40, 30), RGB(255, 0, 0)) << "the 0 bits take the colour";
  EXPECT_EQ(canvas.at(25, 15), grey) << "the 1 bits around the box leave the target";
  EXPECT_EQ(canvas.at(10, 30), grey) << "outside the destination";
  // 32 x 32 centred on (40, 30) spans 24 to 56 and 14 to 46. Equal counts there and on the whole
  // canvas mean no red fell outside.
  EXPECT_EQ(canvas.count(RGB(255, 0, 0), {24, 14, 56, 46}), canvas.count(RGB(255, 0, 0)));

  SetTextColor(canvas.dc(), RGB(0, 0, 255));
  bgrDrawBitmapCentered(canvas.dc(), canvas.dc(), 10, 10, 10, 10, 0xFFFFFFFFu, box);
  EXPECT_EQ(canvas.at(10, 10), RGB(0, 0, 255)) << "colour -1 is the reference's text colour";
  // The destination starts at 10 - 10 / 2 = 5, so column 4 is the last one outside and column 5
  // the first inside.
  EXPECT_EQ(canvas.at(4, 10), grey) << "left of the 10 x 10 destination";
  EXPECT_EQ(canvas.at(5, 10), RGB(0, 0, 255)) << "shrunk, the box edge reaches the first column";

  Canvas mono(40, 40, 1);
  bgrDrawBitmapCentered(mono.dc(), mono.dc(), 20, 20, 32, 32, RGB(255, 0, 0), box);
  EXPECT_EQ(mono.at(20, 20), RGB(0, 0, 0)) << "on a monochrome device the symbol is ANDed in black";
  // (5, 5) is inside the destination, which starts at 20 - 16 = 4, so this checks the bitmap's 1
  // bits and not untouched canvas.
  EXPECT_EQ(mono.at(5, 5), RGB(255, 255, 255));
  bgrBitmapRelease(box);
}

TEST_F(Markers, TheMarkerPrimitiveDrawsItsBitmapInThePartsColour) {
  BgrNamedBitmap* circle = bgrNamedBitmapAcquire(instance, &context->bitmapCache, "BGRSOLCR", context);
  ASSERT_NE(circle, nullptr);
  TestElement* owner = element(nullptr);
  // The null set makes the marker fall back to the part's foreground. 16 x 16 around (30, 30)
  // starts at 22, which makes (22, 22) its corner pixel.
  auto* marker = bgrAllocLike<BgrMarkerPrimitive>(context, owner, &context->primitiveList, 30, 30, 16, 16, circle,
                                                  BGR_SELECT_FORE, nullptr, static_cast<int16_t>(0), 10);
  BgrDcState state{};
  marker->draw(canvas.dc(), canvas.dc(), &state);
  EXPECT_EQ(canvas.at(30, 30), RGB(255, 0, 0)) << "the fixture part's foreground";
  EXPECT_EQ(canvas.at(22, 22), RGB(255, 255, 255)) << "the circle's corner stays";
  // The marker goes first because it holds a plain pointer to the entry; the reference released
  // next is the test's own.
  bgrDeleteObject(marker);
  bgrBitmapRelease(circle);
}

}  // namespace
