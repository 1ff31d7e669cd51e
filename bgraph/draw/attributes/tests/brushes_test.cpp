// Attribute brushes and their shared Windows objects: one cached record per
// colour and pattern, released when a colour changes, the monochrome
// fallback, copy-on-write attribute sets and the fills they select.
#include <gtest/gtest.h>

#include "bgraph/draw/attributes/brush.h"
#include "bgraph/draw/attributes/graph_color.h"
#include "bgraph/draw/attributes/part_attributes.h"
#include "bgraph/draw/attributes/selection.h"
#include "bgraph/draw/primitives/primitive.h"
#include "bgraph/draw/tests/draw_fixture.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/printer.h"

namespace {

// Checks the brushes on three levels: the counted records in the context's caches, the sets that
// parts share or own, and the pixels that fills leave on a canvas or printer. The tests compare
// handles, chain lengths and user counts to tell a reused Windows object from a new one. Brushes
// made through the helper are deleted at teardown, so a test may leave them holding records.
class Brushes : public DrawFixture {
 protected:
  BgrBrush* brush(uint32_t color, int32_t pattern = 0) {
    BgrBrush* made = bgrAllocLike<BgrBrush>(context, context, color, pattern);
    made_.push_back(made);
    return made;
  }
  // The brushes go first, because releasing their records changes the chains of the context.
  void TearDown() override {
    for (BgrBrush* b : made_) bgrDeleteObject(b);
    DrawFixture::TearDown();
  }
  // Records other than the fixture part's (which draws nothing here).
  int brushRecords() const { return chainLength(context->brushCache); }

  std::vector<BgrBrush*> made_;
};

// With no buffer, GetObject returns the size the object's data needs, and 0 for a handle that no
// longer names an object.
bool isGdiObject(HGDIOBJ object) { return GetObject(object, 0, nullptr) > 0; }

TEST_F(Brushes, BrushesOfOneColourShareOneWindowsBrushUntilTheLastLetsGo) {
  // Two separate brushes of equal colour and pattern, so sharing can only come from the context's
  // cache.
  BgrBrush* first = brush(RGB(10, 20, 30));
  BgrBrush* second = brush(RGB(10, 20, 30));
  HBRUSH handle = bgrBrushHandle(first);
  ASSERT_NE(handle, 0);
  EXPECT_EQ(bgrBrushHandle(second), handle);
  EXPECT_EQ(brushRecords(), 1);
  EXPECT_EQ(first->colorBrush->referenceCount, 2);
  EXPECT_EQ(bgrBrushHandle(first), handle) << "asking again takes no second reference";
  EXPECT_EQ(first->colorBrush->referenceCount, 2);

  // Takes the count from 2 to 1, so the Windows brush has to survive for the second holder.
  bgrReleaseBrushGdi(first);
  EXPECT_TRUE(isGdiObject(handle));
  EXPECT_EQ(second->colorBrush->referenceCount, 1);
  bgrReleaseBrushGdi(second);
  EXPECT_EQ(brushRecords(), 0);
  EXPECT_FALSE(isGdiObject(handle)) << "the last release deletes the Windows brush";

  BgrBrush* hatched = brush(RGB(10, 20, 30), 5);
  EXPECT_NE(bgrBrushHandle(hatched), 0);
  // The cache was empty before this brush, so the one record is the hatched one.
  EXPECT_EQ(brushRecords(), 1) << "another pattern is another record";
}

TEST_F(Brushes, SettingTheColourItHasChangesNothing) {
  BgrBrush* b = brush(RGB(1, 2, 3));
  HBRUSH handle = bgrBrushHandle(b);
  // Equal colours return before the release, so the record and its handle stay.
  EXPECT_EQ(bgrSetBrushColor(RGB(1, 2, 3), b), 1);
  EXPECT_EQ(bgrBrushHandle(b), handle);
  EXPECT_EQ(brushRecords(), 1);
  EXPECT_EQ(bgrSetBrushColor(RGB(4, 5, 6), b), 0);
  // No new record is made yet; that waits for the next handle request. This brush was the only
  // user, so its old handle is deleted as well.
  EXPECT_EQ(b->colorBrush, nullptr) << "the old records are released at once";
  EXPECT_FALSE(isGdiObject(handle));
  EXPECT_EQ(bgrSetBrushColor(RGB(4, 5, 6), b), 1);
}

TEST_F(Brushes, ChangedSystemColoursGiveNewBrushesAtTheNextDraw) {
  // Pins both system colours, so the expected values do not depend on the machine's settings.
  SystemColors colors{{COLOR_WINDOW, RGB(255, 255, 255)}, {COLOR_HIGHLIGHT, RGB(0, 0, 128)}};
  BgrBrush* window = brush(BGR_COLOR_WINDOW);
  // Names its system colour by the index in the low 16 bits, which resolving overwrites with the
  // colour value. Following a later change therefore depends on the value kept in `given`.
  BgrBrush* byIndex = brush(BGR_COLOR_SYSTEM | COLOR_HIGHLIGHT);
  bgrBrushHandle(window);
  bgrBrushHandle(byIndex);
  EXPECT_EQ(window->colorBrush->color, RGB(255, 255, 255));
  EXPECT_EQ(byIndex->colorBrush->color, RGB(0, 0, 128));

  colors.set(COLOR_WINDOW, RGB(200, 200, 0));
  colors.set(COLOR_HIGHLIGHT, RGB(0, 90, 0));
  // Asking for the handle is what notices the change: the colour is resolved again, the old record
  // is released and a new one is fetched.
  bgrBrushHandle(window);
  bgrBrushHandle(byIndex);
  EXPECT_EQ(window->colorBrush->color, RGB(200, 200, 0));
  // The flag byte stays in the brush's colour, while the record above holds the plain RGB value.
  EXPECT_EQ(bgrBrushColor(window), BGR_COLOR_WINDOW | RGB(200, 200, 0));
  EXPECT_EQ(byIndex->colorBrush->color, RGB(0, 90, 0)) << "a colour named by index keeps following its system colour";
  // Two records were made before the change and two after it, so a count of 2 shows that the first
  // pair was released.
  EXPECT_EQ(brushRecords(), 2) << "the old colours' records are gone";
}

TEST_F(Brushes, PensAreKeptPerStyleWordAndBlackForMonochrome) {
  BgrBrush* b = brush(RGB(0, 200, 0));
  HPEN thin = bgrPenHandle(PS_SOLID, false, b);
  // The high byte 3 is the width and the low byte is the dash style.
  HPEN wideDash = bgrPenHandle(0x0300 | PS_DASH, false, b);
  EXPECT_NE(thin, wideDash);
  // Found in the brush's own array by its style word, so no further reference is taken.
  EXPECT_EQ(bgrPenHandle(PS_SOLID, false, b), thin);
  LOGPEN log{};
  ASSERT_GT(GetObject(wideDash, sizeof log, &log), 0);
  EXPECT_EQ(log.lopnStyle, static_cast<UINT>(PS_DASH));
  EXPECT_EQ(log.lopnWidth.x, 3);
  EXPECT_EQ(log.lopnColor, RGB(0, 200, 0));
  HPEN mono = bgrPenHandle(PS_SOLID, true, b);
  ASSERT_GT(GetObject(mono, sizeof log, &log), 0);
  EXPECT_EQ(log.lopnColor, 0u);
  // The thin green, wide green and thin black pens. The first and last have the same style word
  // but differ in colour, so they cannot share a record.
  EXPECT_EQ(chainLength(context->penCache), 3);
  bgrReleaseBrushGdi(b);
  // One release empties the colour and the monochrome array, and this brush was the only user of
  // the three pens.
  EXPECT_EQ(chainLength(context->penCache), 0);
}

TEST_F(Brushes, MonochromeDevicesGetBlackHatchesAndWhiteForWhiteOrTransparent) {
  // The last two fields are what the cached record must hold: 0 is black ink, and 0xFFFFFF with
  // pattern 0 is solid white. Red is entry 1 of the default sequence and gets hatch 1 % 6 + 1 = 2;
  // grey is entry 0 and gets hatch 1. The transparent case shows that white wins over a pattern
  // that was set.
  struct Case {
    uint32_t color;
    int32_t pattern;
    uint32_t recordColor;
    int32_t recordPattern;
  } cases[] = {
      {RGB(255, 0, 0), 0, 0, 2},          // red is default colour 1
      {0x808080, 0, 0, 1},                // grey is default colour 0
      {RGB(255, 0, 0), 4, 0, 4},          // a set pattern is kept
      {0x00FFFFFF, 0, 0xFFFFFF, 0},       // white
      {0x20000000, 3, 0xFFFFFF, 0},       // transparent
  };
  for (const Case& c : cases) {
    BgrBrush* b = brush(c.color, c.pattern);
    // Passing true asks for the monochrome brush directly, so no monochrome device is needed here.
    ASSERT_NE(bgrBrushHandleFor(b, true), 0);
    EXPECT_EQ(b->monoBrush->color, c.recordColor) << std::hex << c.color;
    EXPECT_EQ(b->monoBrush->pattern, c.recordPattern) << std::hex << c.color;
  }
}

TEST(MonochromeDevice, IsToldByPlanesBitsAndColours) {
  PrinterSetup saved = printerSetup();
  printerSetup().color = DMCOLOR_MONOCHROME;
  // Created while the setup says monochrome. The setup is put back before the second context is
  // created, so the two differ only in that setting.
  HDC mono = CreateIC(PRINTER_DRIVER_NAME, PRINTER_DEVICE_NAME, "FILE:", nullptr);
  printerSetup() = saved;
  HDC colour = CreateIC(PRINTER_DRIVER_NAME, PRINTER_DEVICE_NAME, "FILE:", nullptr);
  // A memory canvas stands in as the third case, a colour surface that is not a printer.
  Canvas screenLike(4, 4);
  EXPECT_TRUE(bgrIsMonochrome(mono));
  EXPECT_FALSE(bgrIsMonochrome(colour));
  EXPECT_FALSE(bgrIsMonochrome(screenLike.dc()));
  DeleteDC(mono);
  DeleteDC(colour);
}

// A report's graph background is the window colour, a flagged colour that
// resolves to white: a monochrome printer prints it white, while a red fill
// beside it comes out as black hatching.
TEST_F(Brushes, AMonochromePrinterPrintsTheWindowColourBackgroundWhite) {
  // White is pinned because the outcome depends on what the window colour resolves to.
  SystemColors pinned{{COLOR_WINDOW, RGB(255, 255, 255)}};
  PrinterSetup saved = printerSetup();
  printerSetup().color = DMCOLOR_MONOCHROME;
  printerSetup().dpi = 100;
  HDC printer = CreateDC(PRINTER_DRIVER_NAME, PRINTER_DEVICE_NAME, "FILE:", nullptr);
  printerSetup() = saved;
  ASSERT_NE(printer, 0);
  ASSERT_TRUE(bgrIsMonochrome(printer));
  RECT page{0, 0, 80, 40};
  // Starts from a black page, so white pixels later prove that the fill painted them; on a blank
  // page a fill that drew nothing would pass as well.
  FillRect(printer, &page, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  // Points the context at the printer for this test; both fields go back to the canvas before the
  // printer context is deleted.
  context->reference = printer;
  context->target = printer;

  BgrAttributes* background =
      bgrAllocLike<BgrAttributes>(context, context, BGR_COLOR_WINDOW, BGR_COLOR_WINDOW, BGR_COLOR_WINDOW, 0);
  BgrAttributes* red = bgrAllocLike<BgrAttributes>(context, context, RGB(255, 0, 0), RGB(255, 0, 0), RGB(255, 0, 0), 0);
  // Two squares side by side, the left one for the window colour and the right one for red.
  const POINT left[] = {{0, 0}, {40, 0}, {40, 40}, {0, 40}};
  const POINT right[] = {{40, 0}, {80, 0}, {80, 40}, {40, 40}};
  BgrDcState state{};
  bgrFillPolygon(printer, printer, &state, left, 4, BGR_SELECT_FORE, background, nullptr);
  bgrFillPolygon(printer, printer, &state, right, 4, BGR_SELECT_FORE, red, nullptr);

  int black = 0, hatched = 0;
  // Stays two pixels inside each 40-pixel square to keep clear of outlines and the shared edge,
  // which leaves 36 by 36 pixels to count.
  for (int y = 2; y < 38; ++y) {
    for (int x = 2; x < 38; ++x) black += GetPixel(printer, x, y) == RGB(0, 0, 0);
    for (int x = 42; x < 78; ++x) hatched += GetPixel(printer, x, y) == RGB(0, 0, 0);
  }
  EXPECT_EQ(black, 0) << "the window-colour fill is white all over";
  EXPECT_GT(hatched, 0) << "the red fill is hatched in black";
  // A count equal to all 1296 pixels would mean solid black, so the two bounds together require a
  // hatch with gaps.
  EXPECT_LT(hatched, 36 * 36);
  bgrDeleteObject(background);
  bgrDeleteObject(red);
  // Put back before DeleteDC, so that the context does not keep a deleted device context.
  context->reference = canvas.dc();
  context->target = canvas.dc();
  DeleteDC(printer);
}

TEST_F(Brushes, WritingThroughASharingPartCopiesTheSetAndLeavesTheOwnersAlone) {
  // Built on the fixture part's set, which it shares without owning.
  TestPart* child = shObjectNew<TestPart>(heap, tag, static_cast<int16_t>(3), part->attributes);
  EXPECT_EQ(child->context, context);
  EXPECT_EQ(child->ownsAttributes, 0);

  // The first write through the child triggers the copy; the colour then goes into the copy, and 0
  // reports a change.
  EXPECT_EQ(bgrPartSetForeColor(RGB(9, 9, 9), child), 0);
  ASSERT_NE(child->attributes, part->attributes);
  EXPECT_EQ(child->ownsAttributes, 1);
  EXPECT_EQ(bgrBrushColor(part->attributes->fore), RGB(255, 0, 0)) << "the owner's set is untouched";
  EXPECT_EQ(bgrBrushColor(child->attributes->fore), RGB(9, 9, 9));
  EXPECT_EQ(bgrPartBackColor(child), RGB(0, 0, 255)) << "the copy keeps the other colours";
  // The child owns its set by now, so this writes in place and finds the colour already there.
  EXPECT_EQ(bgrPartSetForeColor(RGB(9, 9, 9), child), 1);

  // A second sharer, to show that setting a pattern makes the set private in the same way as
  // setting a colour.
  TestPart* other = shObjectNew<TestPart>(heap, tag, static_cast<int16_t>(3), part->attributes);
  EXPECT_EQ(bgrPartSetPattern(0, other), 1) << "an equal pattern reports unchanged";
  EXPECT_EQ(other->ownsAttributes, 1) << "but the set was made private first";
  EXPECT_EQ(bgrPartSetPattern(6, other), 0);
  EXPECT_EQ(bgrPartPattern(other), 6);
  // Looks at one brush directly, since the pattern has to reach the brushes and not only the set's
  // own field.
  EXPECT_EQ(other->attributes->shade->pattern, 6);
  EXPECT_EQ(bgrPartPattern(part), 0);

  // Going back to sharing deletes the private set, and with it pattern 6.
  EXPECT_EQ(bgrPartShareAttributes(other, part->attributes), 0);
  EXPECT_EQ(other->attributes, part->attributes);
  EXPECT_EQ(other->ownsAttributes, 0);
  EXPECT_EQ(bgrPartShareAttributes(other, nullptr), 1);
  // The part has had no set since the call above, so the setter returns before it tries to make a
  // copy.
  EXPECT_EQ(bgrPartSetBackColor(RGB(1, 1, 1), other), -1) << "no set, nothing to change";
  EXPECT_EQ(bgrPartBackColor(other), 0u);

  bgrDeleteObject(child);
  bgrDeleteObject(other);
}

TEST_F(Brushes, CopiedPartsCopyOwnedSetsAndKeepSharingShared) {
  // One part that owns its set (the fixture's) and one that shares it are each copied with and
  // without a new owner's set.
  TestPart* sharer = shObjectNew<TestPart>(heap, tag, static_cast<int16_t>(3), part->attributes);
  BgrAttributes* ownerSet = bgrAllocLike<BgrAttributes>(context, context, 0, 0, 0, 0);
  // In order: the owner copied, the sharer copied, the owner copied with a new set offered, and
  // the sharer copied with a new set offered.
  TestPart* copies[] = {
      shObjectNew<TestPart>(heap, tag, *part),
      shObjectNew<TestPart>(heap, tag, *sharer),
      shObjectNew<TestPart>(heap, tag, *part, ownerSet),
      shObjectNew<TestPart>(heap, tag, *sharer, ownerSet),
  };
  EXPECT_NE(copies[0]->attributes, part->attributes);
  EXPECT_EQ(copies[0]->ownsAttributes, 1);
  EXPECT_EQ(bgrBrushColor(copies[0]->attributes->shade), RGB(0, 128, 0));
  EXPECT_EQ(copies[1]->attributes, part->attributes);
  EXPECT_EQ(copies[1]->ownsAttributes, 0);
  EXPECT_NE(copies[2]->attributes, part->attributes);
  EXPECT_EQ(copies[2]->ownsAttributes, 1);
  // Red comes from the copied part and not from ownerSet, whose colours are black: an owner's copy
  // keeps its own colours even when another set is offered.
  EXPECT_EQ(bgrBrushColor(copies[2]->attributes->fore), RGB(255, 0, 0));
  EXPECT_EQ(copies[3]->attributes, ownerSet) << "a sharer shares its new owner's set";
  EXPECT_EQ(copies[3]->ownsAttributes, 0);

  BgrAttributes* own = copies[0]->attributes;
  // The pointer was saved above so that the next check can tell a change in place from a
  // replacement.
  bgrPartSetAttributes(copies[0], context, RGB(7, 7, 7), RGB(8, 8, 8), RGB(9, 9, 9), 2);
  EXPECT_EQ(copies[0]->attributes, own) << "an owned set is changed in place";
  EXPECT_EQ(bgrBrushColor(own->shade), RGB(9, 9, 9));
  EXPECT_EQ(own->back->pattern, 2);
  // This copy still shares the fixture part's set, so it has to receive a new set and leave the
  // shared one red.
  bgrPartSetAttributes(copies[1], context, RGB(7, 7, 7), 0, 0, 0);
  EXPECT_NE(copies[1]->attributes, part->attributes) << "a shared set is replaced by an own one";
  EXPECT_EQ(bgrBrushColor(part->attributes->fore), RGB(255, 0, 0));

  for (TestPart* copy : copies) bgrDeleteObject(copy);
  bgrDeleteObject(sharer);
  // Deleted last, because copies[3] borrows this set.
  bgrDeleteObject(ownerSet);
}

TEST_F(Brushes, PolygonFillsWithTheSelectorsBrushOutlinedInTheBackgroundColour) {
  const POINT square[] = {{10, 10}, {40, 10}, {40, 40}, {10, 40}};
  BgrDcState state{};
  // A mode and a colour that the fill itself does not use, so the later checks can tell whether
  // the old state was restored.
  SetBkMode(canvas.dc(), TRANSPARENT);
  SetBkColor(canvas.dc(), RGB(1, 2, 3));
  // With neither set nor element no brush can be chosen, so the canvas must keep its white.
  bgrFillPolygon(canvas.dc(), canvas.dc(), &state, square, 4, BGR_SELECT_FORE, nullptr, nullptr);
  EXPECT_EQ(canvas.at(25, 25), RGB(255, 255, 255)) << "without element or set nothing is drawn";

  TestElement* owner = element(nullptr);
  // The null set makes the fill fall back on the set of the element's part: red inside and blue
  // for the outline.
  bgrFillPolygon(canvas.dc(), canvas.dc(), &state, square, 4, BGR_SELECT_FORE, nullptr, owner);
  EXPECT_EQ(canvas.at(25, 25), RGB(255, 0, 0));
  // x = 10 is the left edge of the square, where the outline pen runs over the fill.
  EXPECT_EQ(canvas.at(10, 25), RGB(0, 0, 255)) << "outline";
  EXPECT_EQ(GetBkMode(canvas.dc()), TRANSPARENT) << "the DC state is put back";
  EXPECT_EQ(GetBkColor(canvas.dc()), RGB(1, 2, 3));

  bgrPartSetPattern(1, part);  // horizontal hatch
  // The shade is green and the background blue, so the hatch lines come from the background brush
  // and the gaps from the shade colour.
  bgrFillPolygon(canvas.dc(), canvas.dc(), &state, square, 4, BGR_SELECT_SHADE, nullptr, owner);
  int hatch = canvas.count(RGB(0, 0, 255), {12, 12, 39, 39});
  int gaps = canvas.count(RGB(0, 128, 0), {12, 12, 39, 39});
  EXPECT_GT(hatch, 0) << "hatch lines in the background colour";
  EXPECT_GT(gaps, hatch) << "gaps in the selector's colour";
  // The counted area runs from 12 to 38 both ways, 27 pixels each. A sum of 729 shows that no
  // third colour appears inside the outline.
  EXPECT_EQ(hatch + gaps, 27 * 27);
  // The valid selectors end at 2, so 3 finds no brush even though the element has a set.
  EXPECT_EQ(bgrSelectFill(canvas.dc(), canvas.dc(), &state, 3, nullptr, owner), -1);
}

TEST_F(Brushes, RectanglesFillWithTheBackgroundAndFrameWithTheForeground) {
  // Covers x from 50 to 69 and y from 10 to 19; the checks take the middle, two opposite corners
  // and the first pixel beyond the right edge.
  bgrFillFrameRect(canvas.dc(), canvas.dc(), 50, 10, 20, 10, 1, part->attributes);
  EXPECT_EQ(canvas.at(60, 15), RGB(0, 0, 255));
  EXPECT_EQ(canvas.at(50, 10), RGB(255, 0, 0));
  EXPECT_EQ(canvas.at(69, 19), RGB(255, 0, 0));
  EXPECT_EQ(canvas.at(70, 15), RGB(255, 255, 255)) << "right edge excluded";
  bgrFillGraphRect(canvas.dc(), canvas.dc(), 10, 10, 0, part->attributes);
  // The corner is where a frame would show first, so blue here means that only the fill was drawn.
  EXPECT_EQ(canvas.at(0, 0), RGB(0, 0, 255)) << "no frame";
}

}  // namespace
