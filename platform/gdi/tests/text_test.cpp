// Text: the fixed-metric faces' figures, extents with character extra and
// justification, alignment, opaque and clipped output, DrawText's layout,
// real faces through the substitution table, and font enumeration.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/tests/canvas.h"

namespace {

HFONT testFont(int height, int width = 0, int escapement = 0) {
  return CreateFont(height, width, escapement, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, TEST_FONT_FACE);
}

// A canvas with the test font selected.
struct TextCanvas : Canvas {
  TextCanvas(int width, int height, int fontHeight) : Canvas(width, height), font(testFont(fontHeight)) {
    previous = SelectObject(dc(), font);
  }
  ~TextCanvas() {
    SelectObject(dc(), previous);
    DeleteObject(font);
  }
  HFONT font;
  HGDIOBJ previous;
};

TEST(TestFont, FixedMetricsAndExtents) {
  TextCanvas canvas(10, 10, 20);
  TEXTMETRIC metrics{};
  ASSERT_TRUE(GetTextMetrics(canvas.dc(), &metrics));
  EXPECT_EQ(metrics.tmHeight, 20);
  EXPECT_EQ(metrics.tmAscent, 16);
  EXPECT_EQ(metrics.tmDescent, 4);
  EXPECT_EQ(metrics.tmInternalLeading, 0);
  EXPECT_EQ(metrics.tmExternalLeading, 0);
  EXPECT_EQ(metrics.tmAveCharWidth, 10);
  EXPECT_EQ(LOWORD(GetTextExtent(canvas.dc(), "Hello", 5)), 50);
  EXPECT_EQ(HIWORD(GetTextExtent(canvas.dc(), "Hello", 5)), 20);
  int widths[3] = {};
  ASSERT_TRUE(GetCharWidth(canvas.dc(), 'a', 'c', widths));
  EXPECT_EQ(widths[2], 10);
  char face[LF_FACESIZE] = {};
  GetTextFace(canvas.dc(), sizeof face, face);
  EXPECT_STREQ(face, TEST_FONT_FACE);
  HFONT narrow = testFont(-12, 5);
  SelectObject(canvas.dc(), narrow);
  GetTextMetrics(canvas.dc(), &metrics);
  EXPECT_EQ(metrics.tmHeight, 12);
  EXPECT_EQ(LOWORD(GetTextExtent(canvas.dc(), "abc", 3)), 15);
  SelectObject(canvas.dc(), canvas.font);
  DeleteObject(narrow);
}

TEST(TestFont, ExtentsFollowTheMappingMode) {
  TextCanvas canvas(10, 10, 40);
  SetMapMode(canvas.dc(), MM_ANISOTROPIC);
  SetWindowExt(canvas.dc(), 2, 2);
  SetViewportExt(canvas.dc(), 1, 1);  // two logical units a pixel: the 40-unit font is 20 pixels
  SIZE size{};
  GetTextExtentPoint(canvas.dc(), "ab", 2, &size);
  EXPECT_EQ(size.cx, 40);
  EXPECT_EQ(size.cy, 40);
}

// The raster faces measure as Windows 3.1's did at 96 dpi: their metrics,
// some telling widths, and the extent of the alphabet that dialog base
// units come from.
TEST(RasterFaces, MeasureAsWindowsDid) {
  struct Case {
    const char* face;
    int height;  // as CreateFont takes it; 0 for the stock System font
    int cell, ascent, internalLeading, average, widest, weight;
    int widthOfI, widthOfW, widthOfZero, widthOfBlank;
    int alphabet;  // "A".."Z" and "a".."z" together
  };
  const Case cases[] = {
      {"System", 0, 16, 13, 3, 7, 15, FW_BOLD, 4, 14, 8, 4, 429},
      {"MS Sans Serif", -11, 13, 11, 2, 5, 11, FW_NORMAL, 2, 11, 6, 3, 323},
      {"MS Sans Serif", 16, 16, 13, 3, 7, 14, FW_NORMAL, 3, 13, 7, 3, 405},
  };
  std::string alphabet;
  for (char c = 'A'; c <= 'Z'; ++c) alphabet += c;
  for (char c = 'a'; c <= 'z'; ++c) alphabet += c;
  HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  for (const Case& c : cases) {
    HFONT font = c.height ? CreateFont(c.height, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, c.face)
                          : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
    HGDIOBJ previous = SelectObject(screen, font);
    TEXTMETRIC metrics{};
    ASSERT_TRUE(GetTextMetrics(screen, &metrics));
    EXPECT_EQ(metrics.tmHeight, c.cell) << c.face;
    EXPECT_EQ(metrics.tmAscent, c.ascent) << c.face;
    EXPECT_EQ(metrics.tmInternalLeading, c.internalLeading) << c.face;
    EXPECT_EQ(metrics.tmAveCharWidth, c.average) << c.face;
    EXPECT_EQ(metrics.tmMaxCharWidth, c.widest) << c.face;
    EXPECT_EQ(metrics.tmWeight, c.weight) << c.face;
    EXPECT_TRUE(metrics.tmPitchAndFamily & TMPF_FIXED_PITCH) << c.face << " is proportional";
    int widths[4] = {};
    GetCharWidth(screen, 'i', 'i', &widths[0]);
    GetCharWidth(screen, 'W', 'W', &widths[1]);
    GetCharWidth(screen, '0', '0', &widths[2]);
    GetCharWidth(screen, ' ', ' ', &widths[3]);
    EXPECT_EQ(widths[0], c.widthOfI) << c.face;
    EXPECT_EQ(widths[1], c.widthOfW) << c.face;
    EXPECT_EQ(widths[2], c.widthOfZero) << c.face;
    EXPECT_EQ(widths[3], c.widthOfBlank) << c.face;
    EXPECT_EQ(LOWORD(GetTextExtent(screen, alphabet.c_str(), 52)), c.alphabet) << c.face;
    char face[LF_FACESIZE] = {};
    GetTextFace(screen, sizeof face, face);
    EXPECT_STREQ(face, c.face);
    SelectObject(screen, previous);
    if (c.height) DeleteObject(font);
  }
  DeleteDC(screen);
}

TEST(TextExtents, CharacterExtraAndJustification) {
  TextCanvas canvas(10, 10, 10);  // characters 5 wide
  SetTextCharacterExtra(canvas.dc(), 2);
  EXPECT_EQ(LOWORD(GetTextExtent(canvas.dc(), "abcd", 4)), 28);
  SetTextCharacterExtra(canvas.dc(), 0);
  SetTextJustification(canvas.dc(), 7, 2);  // 7 extra over the two blanks: 4 and 3
  EXPECT_EQ(LOWORD(GetTextExtent(canvas.dc(), "a b c", 5)), 25 + 7);
  SetTextJustification(canvas.dc(), 0, 0);
  EXPECT_EQ(LOWORD(GetTextExtent(canvas.dc(), "a b c", 5)), 25);
  // Tabs go to every eighth average character, or to the stops given.
  EXPECT_EQ(LOWORD(GetTabbedTextExtent(canvas.dc(), "a\tb", 3, 0, nullptr)), 45);
  const int stops[] = {12, 30};
  EXPECT_EQ(LOWORD(GetTabbedTextExtent(canvas.dc(), "a\tb\tc", 5, 2, stops)), 35);
}

TEST(TextOutput, AlignmentPlacesTheCell) {
  struct Case {
    UINT align;
    RECT expected;  // the cell of "ab" drawn at (30, 20) with a 10-pixel test font, opaque black background
  };
  const Case cases[] = {{TA_LEFT | TA_TOP, {30, 20, 40, 30}},
                        {TA_RIGHT | TA_TOP, {20, 20, 30, 30}},
                        {TA_CENTER | TA_TOP, {25, 20, 35, 30}},
                        {TA_LEFT | TA_BASELINE, {30, 12, 40, 22}},
                        {TA_LEFT | TA_BOTTOM, {30, 10, 40, 20}}};
  for (const Case& test : cases) {
    TextCanvas canvas(60, 40, 10);
    SetBkColor(canvas.dc(), RGB(0, 0, 0));
    SetTextAlign(canvas.dc(), test.align);
    TextOut(canvas.dc(), 30, 20, "ab", 2);
    RECT box = canvas.inkBounds();
    EXPECT_EQ(box.left, test.expected.left) << test.align;
    EXPECT_EQ(box.top, test.expected.top) << test.align;
    EXPECT_EQ(box.right, test.expected.right) << test.align;
    EXPECT_EQ(box.bottom, test.expected.bottom) << test.align;
  }
}

TEST(TextOutput, TransparentTextInksOnlyInsideItsCellsAndUpdatesThePosition) {
  TextCanvas canvas(60, 30, 20);
  SetBkMode(canvas.dc(), TRANSPARENT);
  SetTextAlign(canvas.dc(), TA_UPDATECP);
  MoveToEx(canvas.dc(), 5, 5, nullptr);
  TextOut(canvas.dc(), 0, 0, "XY", 2);
  RECT box = canvas.inkBounds();
  EXPECT_GE(box.left, 5);
  EXPECT_LE(box.right, 25);
  EXPECT_GE(box.top, 5);
  EXPECT_LE(box.bottom, 25);
  EXPECT_GT(canvas.inked(), 0);
  POINT position{};
  GetCurrentPositionEx(canvas.dc(), &position);
  EXPECT_EQ(position.x, 25);
}

TEST(TextOutput, ExtTextOutOpaqueAndClippedRectangles) {
  TextCanvas canvas(40, 20, 20);
  SetBkMode(canvas.dc(), TRANSPARENT);
  SetBkColor(canvas.dc(), RGB(255, 0, 0));
  RECT rect{2, 2, 12, 12};
  ExtTextOut(canvas.dc(), 0, 0, ETO_OPAQUE | ETO_CLIPPED, &rect, "WW", 2, nullptr);
  RECT box = canvas.inkBounds();
  EXPECT_EQ(box.left, 2);
  EXPECT_EQ(box.right, 12);
  EXPECT_EQ(box.bottom, 12);
  EXPECT_GT(canvas.count(RGB(255, 0, 0)), 0);
  // Explicit advances place the second character.
  TextCanvas spaced(60, 20, 10);
  SetBkColor(spaced.dc(), RGB(0, 0, 0));
  const int dx[] = {30, 5};
  ExtTextOut(spaced.dc(), 0, 0, 0, nullptr, "ab", 2, dx);
  EXPECT_EQ(spaced.inkBounds().right, 35);
}

TEST(TextOutput, RotatedTextRunsUpwards) {
  Canvas canvas(40, 60);
  HFONT rotated = testFont(10, 0, 900);
  SelectObject(canvas.dc(), rotated);
  SetBkMode(canvas.dc(), TRANSPARENT);
  TextOut(canvas.dc(), 10, 50, "WWWW", 4);
  RECT box = canvas.inkBounds();
  EXPECT_GT(box.bottom - box.top, box.right - box.left) << canvas.picture();
  EXPECT_LE(box.bottom, 51);
  // Opaque, the turned cells are filled: 20 long upwards, and the cell's top
  // (the reference point under TA_TOP) to the left.
  PatBlt(canvas.dc(), 0, 0, 40, 60, WHITENESS);
  SetBkMode(canvas.dc(), OPAQUE);
  SetBkColor(canvas.dc(), RGB(0, 0, 0));
  TextOut(canvas.dc(), 10, 50, "WWWW", 4);
  box = canvas.inkBounds();
  EXPECT_EQ(box.left, 10);
  EXPECT_EQ(box.right, 20);
  EXPECT_EQ(box.top, 30);
  EXPECT_EQ(box.bottom, 50);
  EXPECT_EQ(canvas.inked(), 200);
  SelectObject(canvas.dc(), GetStockObject(SYSTEM_FONT));
  DeleteObject(rotated);
}

// The underline of a blank in an 8,000-pixel font inks exactly its part of
// a small bitmap: the test face's ascent is 6,400, its underline 800 below
// the baseline and 500 thick.
TEST(TextOutput, HugeUnderlinesInkTheirPartInsideTheBitmap) {
  Canvas lined(48, 40);
  HFONT underlined = CreateFont(-8000, 0, 0, 0, FW_NORMAL, 0, 1, 0, ANSI_CHARSET, 0, 0, 0, 0, TEST_FONT_FACE);
  SelectObject(lined.dc(), underlined);
  SetBkMode(lined.dc(), TRANSPARENT);
  TextOut(lined.dc(), -100, -(6400 + 800 + 100), " ", 1);
  EXPECT_EQ(lined.inked(), 48 * 40);
  PatBlt(lined.dc(), 0, 0, 48, 40, WHITENESS);
  TextOut(lined.dc(), -100, -(6400 + 800 + 600), " ", 1);
  EXPECT_EQ(lined.inked(), 0) << "the line ends above the bitmap";
  SelectObject(lined.dc(), GetStockObject(SYSTEM_FONT));
  DeleteObject(underlined);
}

TEST(DrawTextLayout, SingleLineAlignmentAndVerticalCentre) {
  TextCanvas canvas(100, 40, 10);
  SetBkColor(canvas.dc(), RGB(0, 0, 0));
  RECT rect{0, 0, 100, 40};
  int height = DrawText(canvas.dc(), "abcd", -1, &rect, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
  EXPECT_EQ(height, 10);
  RECT box = canvas.inkBounds();
  EXPECT_EQ(box.left, 40);
  EXPECT_EQ(box.right, 60);
  EXPECT_EQ(box.top, 15);
  PatBlt(canvas.dc(), 0, 0, 100, 40, WHITENESS);
  DrawText(canvas.dc(), "abcd", 4, &rect, DT_SINGLELINE | DT_RIGHT | DT_BOTTOM);
  box = canvas.inkBounds();
  EXPECT_EQ(box.right, 100);
  EXPECT_EQ(box.bottom, 40);
}

TEST(DrawTextLayout, WordBreakAndCalcRect) {
  TextCanvas canvas(10, 10, 10);  // 5 pixels a character
  struct Case {
    const char* text;
    UINT format;
    int width;
    int lines;
    int widest;
  };
  const Case cases[] = {
      {"one two three", DT_WORDBREAK, 40, 2, 35},   // "one two" fits in 40; "three" goes below
      {"one two three", DT_WORDBREAK, 100, 1, 65},
      {"one\r\ntwo\nthree", 0, 100, 3, 25},
      {"one\r\ntwo", DT_SINGLELINE, 100, 1, 40},  // line breaks are characters on a single line
      {"extraordinarily", DT_WORDBREAK, 20, 1, 75},  // a word longer than the line stays whole
      {"a&bc", 0, 100, 1, 15},                        // the prefix character takes no room
      {"a&bc", DT_NOPREFIX, 100, 1, 20},
      {"", 0, 100, 1, 0},
      // Tabs move to the next stop, every eight average characters (40).
      {"a\tb", DT_EXPANDTABS, 100, 1, 45},
      {"abcdefghi\tx", DT_EXPANDTABS, 100, 1, 85},
      {"abcdefgh\tx", DT_EXPANDTABS, 100, 1, 85},  // a stop reached exactly moves on to the next
      {"a\tb\r\n\t\tcd", DT_EXPANDTABS, 100, 2, 90},
  };
  for (const Case& test : cases) {
    RECT rect{10, 20, 10 + test.width, 20};
    int height = DrawText(canvas.dc(), test.text, -1, &rect, test.format | DT_CALCRECT);
    EXPECT_EQ(height, 10 * test.lines) << test.text;
    EXPECT_EQ(rect.bottom, 20 + 10 * test.lines) << test.text;
    EXPECT_EQ(rect.right - rect.left, test.widest) << test.text;
  }
  EXPECT_EQ(canvas.inked(), 0) << "DT_CALCRECT draws nothing";
}

TEST(DrawTextLayout, ExpandedTabsDrawAtTheirStops) {
  TextCanvas canvas(100, 20, 10);
  SetBkColor(canvas.dc(), RGB(0, 0, 0));
  RECT rect{3, 0, 100, 10};
  DrawText(canvas.dc(), "a\tb", -1, &rect, DT_SINGLELINE | DT_EXPANDTABS);
  EXPECT_EQ(canvas.inkBounds().right, 3 + 45) << "the stops count from the line's start";
}

TEST(DrawTextLayout, ClipsToTheRectangleUnlessNoClip) {
  TextCanvas canvas(60, 20, 10);
  SetBkColor(canvas.dc(), RGB(0, 0, 0));
  RECT rect{0, 0, 12, 10};
  DrawText(canvas.dc(), "abcdef", -1, &rect, DT_SINGLELINE);
  EXPECT_EQ(canvas.inkBounds().right, 12);
  PatBlt(canvas.dc(), 0, 0, 60, 20, WHITENESS);
  DrawText(canvas.dc(), "abcdef", -1, &rect, DT_SINGLELINE | DT_NOCLIP);
  EXPECT_EQ(canvas.inkBounds().right, 30);
}

class InstalledFaces : public ::testing::Test {
 protected:
  void SetUp() override {
    screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    bool installed = false;
    EnumFonts(screen, "Arial", [](const LOGFONT*, const TEXTMETRIC*, int type, LPARAM data) {
      *reinterpret_cast<bool*>(data) = type == TRUETYPE_FONTTYPE;
      return 0;
    }, reinterpret_cast<LPARAM>(&installed));
    if (!installed) GTEST_SKIP() << "no metric-compatible face for Arial is installed (fonts-liberation)";
  }
  void TearDown() override { DeleteDC(screen); }
  HDC screen = 0;
};

TEST_F(InstalledFaces, ArialKeepsItsWindowsMetrics) {
  // Arial at a 16-pixel em on a 96 dpi screen: a cell of ascent and descent
  // from the face's Windows metrics, the em inside it, and Arial's average
  // width of 7 (which Windows derives from the lower-case letters).
  HFONT arial = CreateFont(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
  SelectObject(screen, arial);
  TEXTMETRIC metrics{};
  GetTextMetrics(screen, &metrics);
  EXPECT_EQ(metrics.tmHeight, metrics.tmAscent + metrics.tmDescent);
  EXPECT_EQ(metrics.tmHeight - metrics.tmInternalLeading, 16);
  EXPECT_EQ(metrics.tmDescent, 3);
  EXPECT_EQ(metrics.tmAveCharWidth, 7);
  EXPECT_TRUE(metrics.tmPitchAndFamily & TMPF_TRUETYPE);
  EXPECT_TRUE(metrics.tmPitchAndFamily & TMPF_FIXED_PITCH) << "the bit Windows sets for variable pitch";
  char face[LF_FACESIZE] = {};
  GetTextFace(screen, sizeof face, face);
  EXPECT_STREQ(face, "Arial");
  EXPECT_GT(LOWORD(GetTextExtent(screen, "WWW", 3)), LOWORD(GetTextExtent(screen, "iii", 3)));
  SelectObject(screen, GetStockObject(SYSTEM_FONT));
  DeleteObject(arial);
  HFONT courier = CreateFont(20, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Courier New");
  SelectObject(screen, courier);
  GetTextMetrics(screen, &metrics);
  EXPECT_EQ(metrics.tmHeight, 20) << "a positive height is the cell height";
  EXPECT_FALSE(metrics.tmPitchAndFamily & TMPF_FIXED_PITCH);
  EXPECT_EQ(LOWORD(GetTextExtent(screen, "WWW", 3)), LOWORD(GetTextExtent(screen, "iii", 3)));
  SelectObject(screen, GetStockObject(SYSTEM_FONT));
  DeleteObject(courier);
}

TEST_F(InstalledFaces, EnumFontsOffersFacesAndStyles) {
  std::vector<std::string> faces;
  EnumFonts(screen, nullptr, [](const LOGFONT* font, const TEXTMETRIC*, int, LPARAM data) {
    reinterpret_cast<std::vector<std::string>*>(data)->push_back(font->lfFaceName);
    return 1;
  }, reinterpret_cast<LPARAM>(&faces));
  for (const char* expected : {"Arial", "Times New Roman", "Courier New", "System", TEST_FONT_FACE})
    EXPECT_NE(std::find(faces.begin(), faces.end(), expected), faces.end()) << expected;
  int styles = 0;
  EnumFonts(screen, "Times New Roman", [](const LOGFONT*, const TEXTMETRIC*, int, LPARAM data) {
    ++*reinterpret_cast<int*>(data);
    return 1;
  }, reinterpret_cast<LPARAM>(&styles));
  EXPECT_EQ(styles, 4);
  int stopped = EnumFonts(screen, nullptr, [](const LOGFONT*, const TEXTMETRIC*, int, LPARAM) { return 0; }, 0);
  EXPECT_EQ(stopped, 0);
}

// Glyphs of fonts too large to keep whole are rasterised only where they
// meet the clip: a small bitmap at any offset shows exactly its crop of the
// same text drawn on a bitmap that holds it all, upright and turned with an
// underline.
TEST_F(InstalledFaces, LargeGlyphsDrawnInPartsMatchTheWhole) {
  for (int escapement : {0, 450}) {
    SCOPED_TRACE(escapement);
    HFONT font = CreateFont(-300, 0, escapement, escapement, FW_NORMAL, 0, escapement != 0, 0, ANSI_CHARSET, 0, 0,
                            0, 0, "Arial");
    Canvas whole(500, 500);
    SelectObject(whole.dc(), font);
    SetBkMode(whole.dc(), TRANSPARENT);
    TextOut(whole.dc(), 60, escapement == 0 ? 60 : 380, "Wg", 2);
    ASSERT_GT(whole.inked(), 10000);
    for (POINT offset : {POINT{90, 100}, POINT{200, 250}, POINT{300, 170}, POINT{61, 381}}) {
      Canvas part(48, 40);
      SelectObject(part.dc(), font);
      SetBkMode(part.dc(), TRANSPARENT);
      TextOut(part.dc(), 60 - offset.x, (escapement == 0 ? 60 : 380) - offset.y, "Wg", 2);
      int differing = 0;
      for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 48; ++x) differing += part.at(x, y) != whole.at(offset.x + x, offset.y + y) ? 1 : 0;
      EXPECT_EQ(differing, 0) << offset.x << "," << offset.y;
      SelectObject(part.dc(), GetStockObject(SYSTEM_FONT));
    }
    SelectObject(whole.dc(), GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
  }
}

// A 32,000-pixel glyph inks its part of a small bitmap, the same as the
// middle of a larger bitmap around it: the top of the left stroke of "W",
// ink below the cap line and none above it.
TEST_F(InstalledFaces, HugeGlyphsInkTheirPartOfTheBitmap) {
  HFONT font = CreateFont(-32000, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
  TEXTMETRIC metrics{};
  SelectObject(screen, font);
  GetTextMetrics(screen, &metrics);
  SelectObject(screen, GetStockObject(SYSTEM_FONT));
  const int capLine = metrics.tmAscent - 32000 * 1409 / 2048;  // the face's cap height
  Canvas part(48, 40), around(96, 80);
  for (Canvas* canvas : {&part, &around}) {
    const int margin = canvas == &part ? 0 : 24;
    SelectObject(canvas->dc(), font);
    SetBkMode(canvas->dc(), TRANSPARENT);
    TextOut(canvas->dc(), margin - 2000, margin * 40 / 48 - capLine + 20, "W", 1);
    SelectObject(canvas->dc(), GetStockObject(SYSTEM_FONT));
  }
  DeleteObject(font);
  EXPECT_GT(part.inked(), 48 * 5);
  EXPECT_LT(part.inked(), 48 * 35);
  int differing = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 48; ++x) differing += part.at(x, y) != around.at(x + 24, y + 20) ? 1 : 0;
  EXPECT_EQ(differing, 0);
}

TEST_F(InstalledFaces, UnderlineAndStrikeOutAddLines) {
  Canvas plain(80, 30), underlined(80, 30);
  for (Canvas* canvas : {&plain, &underlined}) {
    bool lines = canvas == &underlined;
    HFONT font = CreateFont(-16, 0, 0, 0, FW_NORMAL, 0, lines, lines, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    SelectObject(canvas->dc(), font);
    SetBkMode(canvas->dc(), TRANSPARENT);
    TextOut(canvas->dc(), 2, 2, "a a", 3);
    SelectObject(canvas->dc(), GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
  }
  EXPECT_GT(underlined.inked(), plain.inked() + 20);
}

}  // namespace
