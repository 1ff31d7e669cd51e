// Check boxes and radio buttons recoloured to (fake) system colours, the
// DIB colour helpers, the centring arithmetic, the dialog hook, and the
// right-to-left wrappers without USER's functions.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/user/paint/paint.h"
#include "platform/user/paint/system_metrics.h"
#include "runtime/images/library_bitmaps.h"
#include "runtime/tests/pool_fixture.h"
#include "runtime/ui/dialog_placement.h"
#include "runtime/ui/dib_colors.h"
#include "runtime/ui/right_to_left.h"
#include "runtime/ui/ui_metrics.h"

namespace {

// Distinct colours for the elements the recolouring uses, restored afterwards.
class FakeSystemColors {
 public:
  // Saves each colour before overwriting it, so that the destructor can restore it even when an
  // ASSERT leaves the test early.
  FakeSystemColors() {
    const std::map<int, COLORREF> fake = {
        {COLOR_WINDOWFRAME, RGB(1, 1, 1)}, {COLOR_BTNSHADOW, RGB(2, 2, 2)},   {COLOR_BTNFACE, RGB(3, 3, 3)},
        {COLOR_BTNHIGHLIGHT, RGB(4, 4, 4)}, {COLOR_WINDOWTEXT, RGB(5, 5, 5)}, {COLOR_WINDOW, RGB(6, 6, 6)}};
    for (const auto& [element, color] : fake) {
      saved[element] = GetSysColor(element);
      SetSysColors(1, &element, &color);
    }
  }
  ~FakeSystemColors() {
    for (const auto& [element, color] : saved) SetSysColors(1, &element, &color);
  }

 private:
  std::map<int, COLORREF> saved;
};

// Reads one pixel through a memory DC. The previous object is selected back before the DC goes,
// which leaves the bitmap free for the next edit or for DeleteObject.
COLORREF pixelOf(HBITMAP bitmap, int x, int y) {
  HDC memory = CreateCompatibleDC(0);
  HGDIOBJ previous = SelectObject(memory, bitmap);
  COLORREF pixel = GetPixel(memory, x, y);
  SelectObject(memory, previous);
  DeleteDC(memory);
  return pixel;
}

class UiTest : public PoolTest {};

// Loads a recoloured picture for each row and probes one pixel of it. The fake colours all differ,
// so a standard colour mapped to the wrong system colour shows up as a wrong pixel.
TEST_F(UiTest, CheckBoxesAndRadioButtonsTakeTheSystemColours) {
  // Must be in place before the pictures are loaded, because shLoadSysColorBitmap reads the system
  // colours on each call.
  FakeSystemColors fake;
  // shLoadSysColorBitmap would do this by itself; the direct call lets the metrics be checked
  // before any picture is loaded.
  shInitUiMetrics();
  EXPECT_EQ(shUiMetrics().newLook, 0) << "no small icons here: the old look";
  EXPECT_EQ(shUiMetrics().cellWidth, 13);
  // The pictures: a black frame (0), grey shading (7) at the bottom and
  // right, a white inside (f) and a red mark (9).
  struct Case {
    int kind;
    // Only 1 and 2 make a difference in the recolouring, and only for red, yellow and white.
    int style;
    // TRUE loads the set picture of the kind, FALSE the clear one; it also takes part in the
    // choice for red and yellow.
    BOOL variant;
    int x, y;
    COLORREF expected;
    const char* what;
  } cases[] = {
      {SH_PICTURE_CHECK_BOX, 0, TRUE, 0, 0, RGB(1, 1, 1), "black becomes the window frame"},
      {SH_PICTURE_CHECK_BOX, 0, TRUE, 5, 11, RGB(2, 2, 2), "grey becomes the button shadow"},
      {SH_PICTURE_CHECK_BOX, 0, TRUE, 2, 5, RGB(6, 6, 6), "white becomes the window"},
      {SH_PICTURE_CHECK_BOX, 0, TRUE, 6, 6, RGB(6, 6, 6), "red with the variant, style 0: the window"},
      {SH_PICTURE_CHECK_BOX, 1, TRUE, 6, 6, RGB(5, 5, 5), "red in style 1: the window text"},
      {SH_PICTURE_CHECK_BOX, 2, TRUE, 6, 6, RGB(2, 2, 2), "red in style 2: the button shadow"},
      {SH_PICTURE_CHECK_BOX, 2, TRUE, 2, 5, RGB(6, 6, 6), "white in style 2, old look: the window"},
      {SH_PICTURE_RADIO_BUTTON, 0, TRUE, 0, 0, RGB(3, 3, 3), "silver becomes the button face"},
      {SH_PICTURE_RADIO_BUTTON, 0, FALSE, 6, 0, RGB(1, 1, 1), "radio frame"},
      {SH_PICTURE_CHECK_BOX, 0, FALSE, 6, 6, RGB(6, 6, 6), "a clear box is white inside"},
  };
  for (const Case& c : cases) {
    // The device context and the two WORD arguments are ignored by the function, so zeros will do.
    HBITMAP bitmap = shLoadSysColorBitmap(0, c.kind, c.style, 0, 0, c.variant);
    ASSERT_NE(bitmap, 0) << c.what;
    EXPECT_EQ(pixelOf(bitmap, c.x, c.y), c.expected) << c.what;
    DeleteObject(bitmap);
  }
  // A kind that is neither picture is refused with 0 before anything is loaded.
  EXPECT_EQ(shLoadSysColorBitmap(0, 3, 0, 0, 0, TRUE), 0);
}

// Runs each colour-table function on a library picture and reads pixels back: those of a changed
// entry must have the new colour, and those of another entry the old one.
TEST_F(UiTest, ColourTableEditsRecolourEveryPixelOfAnEntry) {
  FakeSystemColors fake;
  HBITMAP bitmap = shLoadLibraryBitmap(SH_BITMAP_RADIO_GREY);  // silver outside, grey frame, yellow inside
  // Confirms the starting colour, so that the change seen below can only come from the edit.
  ASSERT_EQ(pixelOf(bitmap, 0, 0), RGB(192, 192, 192));
  shBitmapToSysColors(heap, tag, bitmap);
  // Silver is 192, or 0xC0, which shBitmapToSysColors turns into the button face, faked here as 3,
  // 3, 3.
  EXPECT_EQ(pixelOf(bitmap, 0, 0), RGB(3, 3, 3));
  EXPECT_EQ(pixelOf(bitmap, 4, 0), RGB(2, 2, 2));
  DeleteObject(bitmap);
  // Each edit on a fresh picture: an entry no longer standard reads back as its nearest.
  bitmap = shLoadLibraryBitmap(SH_BITMAP_RADIO_GREY);
  shDibReplaceColor(heap, tag, bitmap, 11, RGB(9, 8, 7));  // yellow's entry
  EXPECT_EQ(pixelOf(bitmap, 6, 1), RGB(9, 8, 7));
  EXPECT_EQ(pixelOf(bitmap, 0, 0), RGB(192, 192, 192)) << "other entries stay";
  DeleteObject(bitmap);
  bitmap = shLoadLibraryBitmap(SH_BITMAP_RADIO_GREY);
  shDibSysColorEntry(heap, tag, bitmap, 11, COLOR_WINDOWTEXT);
  EXPECT_EQ(pixelOf(bitmap, 6, 1), RGB(5, 5, 5));
  DeleteObject(bitmap);
  bitmap = shLoadLibraryBitmap(SH_BITMAP_RADIO_GREY);
  const COLORREF from[] = {RGB(255, 255, 0), RGB(128, 128, 128)};
  const COLORREF to[] = {RGB(100, 0, 0), RGB(0, 100, 0)};
  shDibMapColors(heap, tag, bitmap, from, to, 2);
  EXPECT_EQ(pixelOf(bitmap, 6, 1), RGB(100, 0, 0));
  EXPECT_EQ(pixelOf(bitmap, 4, 0), RGB(0, 100, 0));
  DeleteObject(bitmap);
  // Each edit takes two pool pieces, one for the header with the table and one for the bits, and
  // has to give both back.
  EXPECT_EQ(livePieces(), 0u) << "work buffers freed";
}

// Covers both vertical rules and their boundary without needing a window. The third row traces as
// x = 320 - 150 = 170 and y = 160 - 25 = 135. The last row shows that positions are not clamped:
// 240 - 350 = -110.
TEST(DialogPlacementTest, CentringArithmetic) {
  struct Case {
    int width, height, screenWidth, screenHeight, x, y;
  } cases[] = {
      {300, 500, 1024, 768, 362, 131},  // under 3/4 of the height: a third down less a quarter
      {300, 576, 1024, 768, 362, 96},   // exactly 3/4: centred down
      {301, 101, 640, 480, 170, 135},   // integer division throughout
      {800, 700, 640, 480, -80, -110},  // larger than the screen
  };
  for (const Case& c : cases) {
    POINT place = shCenteredPosition(c.width, c.height, c.screenWidth, c.screenHeight);
    EXPECT_EQ(place.x, c.x) << c.width << "x" << c.height;
    EXPECT_EQ(place.y, c.y) << c.width << "x" << c.height;
  }
}

// A global, because a ShDialogHook is a plain function pointer and cannot carry state of its own.
std::string gHookCalls;
// Logs phase and parent, then returns the parent unchanged so that the dialog's owner stays the
// same. A call with phase 0 and parent 0 adds "0:0 ".
HWND hookParent(int phase, HWND parent) {
  gHookCalls += std::to_string(phase) + ":" + std::to_string(parent) + " ";
  return parent;
}

TEST(DialogPlacementTest, TheHookSurroundsTheDialog) {
  ShDialogHook previous = shSetDialogHook(hookParent);
  gHookCalls.clear();
  // The template does not exist, so DialogBoxParam fails with -1 and no dialog waits for input.
  // The log then shows that phase 1 follows even a failed dialog.
  EXPECT_EQ(shDialogBoxParam(0, "NO SUCH TEMPLATE", 0, nullptr, 0), -1);
  EXPECT_EQ(gHookCalls, "0:0 1:0 ");
  // The hook is shared by the whole module, so it is put back for tests that run later.
  shSetDialogHook(previous);
}

TEST(RightToLeftTest, WithoutUsersFunctionsThePlainBehaviourHolds) {
  EXPECT_FALSE(shIsCharHebrew(0xE0));
  EXPECT_FALSE(shIsCharArabic(0xC7));
  EXPECT_EQ(shSetKeyboardLanguage(1), 0);
  EXPECT_EQ(shMakeMenuRtoL(1), 0);
  HDC memory = CreateCompatibleDC(0);
  HBITMAP bitmap = CreateBitmap(200, 20, 1, 24, nullptr);
  HGDIOBJ previous = SelectObject(memory, bitmap);
  RECT all{0, 0, 200, 20};
  // CreateBitmap got no bits, which leaves the contents undefined; the white fill gives the ink
  // search a known background.
  FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  RECT text{0, 0, 200, 20};
  // A count of -1 makes DrawText find the length from the NUL. DT_RIGHT differs from the default
  // left alignment, so ink on the right shows that the format was passed on.
  shDrawTextRtoL(memory, "Wide", -1, &text, DT_SINGLELINE | DT_RIGHT);
  // Any pixel that is not white counts as ink, and x = 100 divides the 200-wide bitmap into
  // halves.
  bool inkOnTheRight = false, inkOnTheLeft = false;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 200; ++x)
      if (GetPixel(memory, x, y) != RGB(255, 255, 255)) (x >= 100 ? inkOnTheRight : inkOnTheLeft) = true;
  EXPECT_TRUE(inkOnTheRight) << "drawn by DrawText with the same format";
  EXPECT_FALSE(inkOnTheLeft);
  // The bitmap has to leave the DC first, since DeleteObject fails on a bitmap that is still
  // selected.
  SelectObject(memory, previous);
  DeleteDC(memory);
  DeleteObject(bitmap);
}

}  // namespace
