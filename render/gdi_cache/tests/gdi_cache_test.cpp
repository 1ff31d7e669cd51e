// Tests of font descriptions and the GDI cache over compiled reports: the
// point-size height under zoom, entries shared by equal fonts and compared
// field by field, an expression height looked up per row, brush, pen and
// background rules, freeing the cache, and the line helpers' guards.
#include <gtest/gtest.h>

#include <cstring>

#include "model/records/object_record.h"
#include "render/gdi_cache/cache_reset.h"
#include "render/gdi_cache/gdi_cache.h"
#include "render/gdi_cache/paint_select.h"
#include "render/paint_context.h"
#include "render/paint_helpers/line_helpers.h"
#include "render/tests/raster_fixture.h"
#include "render/tests/report_fixture.h"
#include "render/text/font_description.h"

namespace {

// Exercises font, brush, pen and background selection on small reports compiled from source text.
// A test fetches an object's record by name, passes it with a context on a 120 by 60 raster DC to
// the selection functions, and then inspects the report's cache lists, the record or the DC
// itself. GoogleTest builds a new fixture for each TEST_F, so DC and context state does not pass
// between those tests. The logical font comparison needs no report, and the LineHelpers tests use
// no fixture.
class GdiCacheTest : public ReportTest {
 protected:
  FontSpec* fontOf(ReportObject* report, const char* name) {
    // The cast is valid only if the name belongs to a text object, since nothing here checks the
    // kind.
    return reinterpret_cast<TextObject*>(object(report, name))->font;
  }
  int fontEntries(ReportObject* report) {
    int count = 0;
    // Counts entries whatever their reference count, so ones that no record uses any more are
    // included.
    for (FontCacheEntry* e = report->fontCache; e != nullptr; e = e->next) ++count;
    return count;
  }
  RasterDC raster{120, 60};
  // Must be declared after raster: members are initialised in declaration order, and this one
  // needs the DC.
  PaintContext pc = gfPaintNewContext(raster.dc());
};

// The height goes between the quotes unchanged, so it can be a constant or a constant followed by
// ~t and an expression. Extra attributes must bring their own leading space.
std::string text(const char* name, const char* height, const char* extra = "", const char* face = "Arial") {
  return std::string("text(name=") + name + " band=detail x=\"1\" y=\"1\" height=\"20\" width=\"100\" text=\"A\"" +
         " font.face=\"" + face + "\" font.height=\"" + height + "\" font.family=\"2\" font.pitch=\"2\"" + extra +
         ")\r\n";
}

TEST_F(GdiCacheTest, PointHeightFollowsResolutionAndZoom) {
  ReportObject* report = compiled("detail(height=80)\r\n" + text("a", "-10") + text("b", "-10~t-12 + 2"));
  report->zoom = 150;
  LOGFONT font{};
  EXPECT_EQ(gfCtlCreateFont(report, fontOf(report, "a"), &font, raster.dc()), 0);
  EXPECT_EQ(font.lfHeight, -19);  // -MulDiv(10, 96, 72) = -13, × 150 / 100
  EXPECT_STREQ(font.lfFaceName, "Arial");
  EXPECT_EQ(font.lfPitchAndFamily, FF_SWISS | VARIABLE_PITCH);
  // The expression -12 + 2 also gives -10, so the height matches the constant's; only the return
  // value tells that it came from an expression.
  EXPECT_EQ(gfCtlCreateFont(report, fontOf(report, "b"), &font, raster.dc()), 1);
  EXPECT_EQ(font.lfHeight, -19);
  report->stateFlags |= STATE_PRINT_PREVIEW;
  report->previewZoom = 50;
  // Both zooms apply, one after the other, each cutting off the fraction: -13 × 150 / 100 = -19,
  // then -19 × 50 / 100 = -9.
  EXPECT_EQ(gfFontPointHeight(report, 10, 96), -9);
}

TEST_F(GdiCacheTest, EqualFontsShareOneEntry) {
  ReportObject* report = compiled("detail(height=80)\r\n" + text("a", "-10", "", TEST_FONT_FACE) +
                                  text("b", "-10~t-12 + 2", "", TEST_FONT_FACE));
  // The records must be different objects, or the shared entry below would prove nothing.
  ASSERT_NE(fontOf(report, "a"), fontOf(report, "b"));
  EXPECT_EQ(gfPaintSelectFont(report, fontOf(report, "a"), &pc, 0), 1);
  EXPECT_EQ(gfPaintSelectFont(report, fontOf(report, "b"), &pc, 0), 1);
  EXPECT_EQ(fontEntries(report), 1);
  EXPECT_EQ(fontOf(report, "a")->cachedFont, fontOf(report, "b")->cachedFont);
  // One reference for each of the two records.
  EXPECT_EQ(report->fontCache->refCount, 2);
  EXPECT_NE(report->fontCache->screenFont, 0);
  EXPECT_EQ(report->fontCache->lineHeight, 13);  // -MulDiv(10, 96, 72): a cell of 13 pixels
}

TEST_F(GdiCacheTest, LogicalFontsCompareByFieldNotByByte) {
  LOGFONT a{};
  LOGFONT b{};
  std::strcpy(a.lfFaceName, "Arial");
  // Filling the array first leaves x bytes behind the copied name, so a byte-by-byte comparison
  // would find the fonts different.
  std::memset(b.lfFaceName, 'x', LF_FACESIZE);
  std::strcpy(b.lfFaceName, "Arial");  // stale bytes after the NUL
  EXPECT_TRUE(gfPaintLogFontsEqual(a, b));
  // A single differing field is enough to make the keys unequal.
  b.lfWeight = 700;
  EXPECT_FALSE(gfPaintLogFontsEqual(a, b));
}

TEST_F(GdiCacheTest, ExpressionHeightIsLookedUpPerRow) {
  ReportObject* report = compiled("detail(height=80)\r\n" + text("a", "-10~tif(getrow() = 2, -12, -10)"));
  FontSpec* font = fontOf(report, "a");
  report->evalRow = 0;
  gfPaintSelectFont(report, font, &pc, 0);
  FontCacheEntry* first = font->cachedFont;
  // evalRow counts from 0 and getrow() from 1, so this is the row where the expression gives -12
  // and a second entry is needed.
  report->evalRow = 1;
  gfPaintSelectFont(report, font, &pc, 0);
  FontCacheEntry* second = font->cachedFont;
  EXPECT_NE(first, second);
  report->evalRow = 0;
  gfPaintSelectFont(report, font, &pc, 0);
  EXPECT_EQ(font->cachedFont, first);  // the existing entry is reused
  EXPECT_EQ(fontEntries(report), 2);
  // The first entry's count went 1, 0, 1 as the record left and came back; the second ended at 0
  // yet stays in the list.
  EXPECT_EQ(first->refCount, 1);
  EXPECT_EQ(second->refCount, 0);
}

TEST_F(GdiCacheTest, BackgroundModeRules) {
  struct Case {
    const char* mode;
    const char* colour;
    int16_t expected;
  } cases[] = {
      {"1", "255", 1},
      {"2", "536870912", 1},  // a transparent colour wins over the mode
      {"2", "255", 0},
      {"5", "255", 0},
      {"0", "255", 0},
      {"0", nullptr, 0},        // an explicit mode 0 stays opaque
      {nullptr, "255", 0},      // a colour alone is painted
      {nullptr, nullptr, 1},    // no background attributes: the band shows through
  };
  for (const Case& c : cases) {
    std::string attributes;
    if (c.mode != nullptr) attributes += std::string(" background.mode=\"") + c.mode + "\"";
    if (c.colour != nullptr) attributes += std::string(" background.color=\"") + c.colour + "\"";
    ReportObject* report = compiled("detail(height=80)\r\n" + text("a", "-10", attributes.c_str()));
    // A new context for each case keeps the mode remembered from the previous case from
    // suppressing the SetBkMode call.
    PaintContext fresh = gfPaintNewContext(raster.dc());
    gfPaintSetBackground(report, &reinterpret_cast<TextObject*>(object(report, "a"))->background, &fresh);
    EXPECT_EQ(fresh.bkMode, c.expected) << attributes;
    // Checks the DC as well as the context, since the two hold the mode in different encodings.
    EXPECT_EQ(GetBkMode(raster.dc()), c.expected == 1 ? TRANSPARENT : OPAQUE) << attributes;
  }
}

TEST_F(GdiCacheTest, HollowBrushAndThinNullPen) {
  ReportObject* report = compiled(
      "detail(height=80)\r\nrectangle(name=r band=detail x=\"1\" y=\"1\" height=\"10\" width=\"10\" "
      "brush.hatch=\"7\" brush.color=\"0\" pen.style=\"5\" pen.width=\"0\" pen.color=\"255\" "
      "background.mode=\"1\" background.color=\"0\")\r\n");
  auto* shape = &reinterpret_cast<RectangleObject*>(object(report, "r"))->shape;
  gfPaintSelectBrush(report, &shape->brush, &pc);
  // SelectObject returns the object it replaces, so putting in a white brush reveals which brush
  // was selected.
  EXPECT_EQ(SelectObject(raster.dc(), GetStockObject(WHITE_BRUSH)), GetStockObject(NULL_BRUSH));
  // Hatch 7 has a cache entry, but no brush was created for it.
  EXPECT_EQ(report->brushCache->brush, 0);
  gfPaintSelectPen(report, &shape->pen, &pc);
  LOGPEN pen{};
  ASSERT_NE(report->penCache->pen, 0);
  GetObject(report->penCache->pen, sizeof(pen), &pen);
  EXPECT_EQ(pen.lopnStyle, static_cast<UINT>(PS_NULL));
  // The attribute says 0; the pen is created with a width of one pixel.
  EXPECT_EQ(pen.lopnWidth.x, 1);
}

TEST_F(GdiCacheTest, FreeingKeepsDisplayFontsWhenAsked) {
  ReportObject* report = compiled("detail(height=80)\r\n" + text("a", "-10"));
  gfPaintSelectFont(report, fontOf(report, "a"), &pc, 0);
  FontCacheEntry* entry = report->fontCache;
  // Takes the cached font out of the DC, because it cannot be deleted properly while still
  // selected.
  SelectObject(raster.dc(), GetStockObject(SYSTEM_FONT));
  // Selecting on the raster DC filled only the screen slot, so a printer font is planted by hand
  // to show which slot is emptied.
  entry->printerFont = CreateFont(-10, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, TEST_FONT_FACE);
  gfPaintFreeGdiCache(report, 1);
  EXPECT_NE(entry->screenFont, 0);
  EXPECT_EQ(entry->printerFont, 0);
  gfPaintFreeGdiCache(report, 0);
  EXPECT_EQ(entry->screenFont, 0);
  gfPaintResetObjectCaches(report);
  // With the record marked dynamic, the next selection evaluates its attributes again instead of
  // trusting the kept entry.
  EXPECT_EQ(fontOf(report, "a")->dynamic, 1);
}

TEST(LineHelpers, PatternRectIsOnePixelAcrossTheLine) {
  // Equal x coordinates mean a vertical line, so the width becomes 1 and the height is the
  // distance from 0 to 100.
  const DRAWPATRECT vertical = gfGridLinePatternRect(5, 0, 5, 100);
  EXPECT_EQ(vertical.ptSize.x, 1);
  EXPECT_EQ(vertical.ptSize.y, 100);
  const DRAWPATRECT horizontal = gfGridLinePatternRect(0, 5, 100, 5);
  EXPECT_EQ(horizontal.ptSize.x, 100);
  EXPECT_EQ(horizontal.ptSize.y, 1);
  EXPECT_EQ(horizontal.wStyle, 0);
}

TEST(LineHelpers, FocusRectangleIsNeverDrawnReadOnly) {
  ReportObject report{};
  const RECT rect{2, 2, 20, 20};
  RasterDC readOnly(40, 40);
  report.stateFlags = STATE_READONLY;
  gfDrawFocusRect(&report, readOnly.dc(), &rect);
  EXPECT_EQ(readOnly.inkRows(), 0);
  // The editable case proves that the rectangle does leave ink, so the zero above comes from the
  // read-only flag. Its own DC keeps the two results apart.
  RasterDC editable(40, 40);
  report.stateFlags = 0;
  gfDrawFocusRect(&report, editable.dc(), &rect);
  EXPECT_GT(editable.inkRows(), 0);
}

}  // namespace
