// Painting through windows, read back from what the windows show: DCs clip
// as the tree and the clipping styles say, BeginPaint clips to the update
// region and erases with the class brush, a window's DC ends only through
// ReleaseDC or EndPaint, ScrollWindow moves pixels, and the capture is what
// a PNG of the window holds.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/gdi/surface.h"
#include "platform/user/input/input.h"
#include "platform/user/paint/paint.h"
#include "platform/user/paint/system_metrics.h"
#include "platform/user/paint/window_picture.h"
#include "platform/user/rect.h"
#include "platform/user/tests/window_pictures.h"
#include "platform/user/windows/window.h"

namespace {

// Draws into short-lived windows through their DCs and their paint handlers, then compares single
// pixels with the colour that the clipping, erasing or scrolling rules call for. Creating a window
// or invalidating it only marks it for painting; taking a Shown brings the waiting paint out and
// freezes the pixels. The order of capture and drawing therefore decides what a test sees. Probes
// are counted from the window's top left corner. Each window is destroyed before its test ends, so
// no tree carries over into the next.
TEST(WindowPaintTest, DCsClipToTheTreeAndTheClippingStyles) {
  HWND top = makeTopWindow(paintClass(COLOR_WINDOW + 1), 0, 120, 100);
  HWND child = CreateWindow(paintClass(COLOR_HIGHLIGHT + 1), "", WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, top, 1, 0, nullptr);
  // Placed relative to the child, so it spans 40..80 in the top window while the child ends at 60:
  // (45, 45) shows it, and (65, 45) falls in the part cut off.
  CreateWindow(paintClass(0, GetStockObject(BLACK_BRUSH)), "", WS_CHILD | WS_VISIBLE, 30, 30, 40, 40, child, 2, 0, nullptr);
  Shown shown(top);
  EXPECT_EQ(shown.at(20, 20), kNavy) << "the class brush COLOR_HIGHLIGHT + 1";
  EXPECT_EQ(shown.at(45, 45), kBlack);
  EXPECT_EQ(shown.at(65, 45), kWhite) << "a grandchild is clipped by its parent's client area";
  DestroyWindow(top);

  // One way of filling: the styles of the two windows, whose DC does the fill, and the pixel that
  // tells whether the fill got there.
  struct Case {
    const char* what;
    DWORD parentStyle;
    DWORD lowerStyle;
    // Gives the lower child's class CS_PARENTDC.
    bool lowerParentDC;
    // Fills through the parent's DC when true, through the lower child's when false.
    bool drawInParent;
    // In the parent's coordinates: (20, 20) lies in the upper child only, (40, 40) in the overlap,
    // and (80, 80) outside both children.
    POINT probe;
    COLORREF expected;
  };
  // Two children overlap: the upper one (made first) at 10..50, the lower
  // one at 30..70. One DC fills everything it may touch with green.
  const Case cases[] = {
      {"a parent draws over its children", 0, 0, false, true, {20, 20}, kGreen},
      {"WS_CLIPCHILDREN keeps the children out", WS_CLIPCHILDREN, 0, false, true, {20, 20}, kNavy},
      {"a child draws over the sibling above it", 0, 0, false, false, {40, 40}, kGreen},
      {"WS_CLIPSIBLINGS keeps the siblings above out", 0, WS_CLIPSIBLINGS, false, false, {40, 40}, kNavy},
      {"a child's DC ends at its client area", 0, 0, false, false, {80, 80}, kWhite},
      {"CS_PARENTDC clips by the parent instead", 0, 0, true, false, {80, 80}, kGreen},
  };
  HBRUSH green = CreateSolidBrush(kGreen);
  for (const Case& c : cases) {
    // A new tree for each case, so that green left by one case can't satisfy the next.
    HWND parent = makeTopWindow(paintClass(COLOR_WINDOW + 1), c.parentStyle, 120, 100);
    CreateWindow(paintClass(COLOR_HIGHLIGHT + 1), "", WS_CHILD | WS_VISIBLE, 10, 10, 40, 40, parent, 1, 0, nullptr);
    const char* lowerClass = c.lowerParentDC ? paintClass(0, GetStockObject(BLACK_BRUSH), CS_PARENTDC)
                                             : paintClass(0, GetStockObject(BLACK_BRUSH));
    HWND lower = CreateWindow(lowerClass, "", WS_CHILD | WS_VISIBLE | c.lowerStyle, 30, 30, 40, 40, parent, 2, 0, nullptr);
    // Does the waiting paint now. Otherwise the Shown below would trigger it after the fill, and
    // the erase would cover the green.
    captureWindow(parent);
    HWND target = c.drawInParent ? parent : lower;
    HDC hdc = GetDC(target);
    // Starts at negative coordinates because the lower child's origin is at (30, 30): from there
    // it still covers -170..230 of the parent, so only the DC's clipping limits the fill.
    RECT everything{-200, -200, 200, 200};
    FillRect(hdc, &everything, green);
    EXPECT_EQ(ReleaseDC(target, hdc), 1);
    EXPECT_EQ(Shown(parent).at(c.probe.x, c.probe.y), c.expected) << c.what;
    DestroyWindow(parent);
  }
  DeleteObject(green);
}

// Follows the update region from invalidation through painting to empty, using a change of fill
// colour to tell newly painted pixels from older ones.
TEST(WindowPaintTest, BeginPaintClipsToTheUpdateRegionAndErases) {
  PaintRecord record;
  HWND top = makeTopWindow(recordingClass(&record, COLOR_HIGHLIGHT + 1), 0, 100, 100);
  // Set after the window is made, yet in time: the paint handler runs only when the window is
  // captured.
  record.fill = GetStockObject(BLACK_BRUSH);
  EXPECT_EQ(Shown(top).at(50, 50), kBlack);

  // The two rectangles don't touch, so together they need two rectangles (COMPLEXREGION), and
  // either one alone is a SIMPLEREGION.
  RECT first{10, 10, 30, 20};
  RECT second{50, 50, 60, 60};
  InvalidateRect(top, &first, FALSE);
  // GetUpdateRgn writes into a region that already exists, so an empty one is made to receive the
  // result.
  HRGN update = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetUpdateRgn(top, update, FALSE), SIMPLEREGION);
  InvalidateRect(top, &second, FALSE);
  EXPECT_EQ(GetUpdateRgn(top, update, FALSE), COMPLEXREGION);
  HRGN part = CreateRectRgnIndirect(&second);
  ValidateRgn(top, part);
  EXPECT_EQ(GetUpdateRgn(top, update, FALSE), SIMPLEREGION);
  RECT box;
  GetRgnBox(update, &box);
  EXPECT_TRUE(EqualRect(&box, &first));

  // White against the black painted before: (15, 15) is inside the invalid part, while (35, 15) is
  // five pixels past its right edge.
  record.fill = GetStockObject(WHITE_BRUSH);
  Shown painted(top);
  EXPECT_TRUE(EqualRect(&record.paintRect, &first));
  EXPECT_EQ(painted.at(15, 15), kWhite) << "the waiting part is painted";
  EXPECT_EQ(painted.at(5, 5), kBlack) << "the rest of the client area is left alone";
  EXPECT_EQ(painted.at(35, 15), kBlack);

  // With no fill, a new colour at (65, 65) can only come from the erase that the TRUE below asks
  // for.
  record.fill = 0;
  RECT erased{60, 60, 70, 70};
  InvalidateRect(top, &erased, TRUE);
  Shown afterErase(top);
  EXPECT_EQ(afterErase.at(65, 65), kNavy) << "DefWindowProc erased with the class brush";
  EXPECT_EQ(afterErase.at(75, 65), kBlack);
  // BeginPaint reports fErase only when the background is still to be erased; here the class brush
  // has done it.
  EXPECT_FALSE(record.fErase);
  EXPECT_EQ(GetUpdateRgn(top, update, FALSE), NULLREGION);
  DeleteObject(part);
  DeleteObject(update);
  DestroyWindow(top);
}

// Runs the same checks on a DC from each source: DeleteDC must refuse it and leave it usable, and
// the matching call must end it exactly once.
TEST(WindowPaintTest, AWindowsDCEndsOnlyWhenGivenBack) {
  struct Case {
    const char* what;
    // Only the BeginPaint case fills in `paint`; the same structure then goes to giveBack for
    // EndPaint.
    HDC (*acquire)(HWND hwnd, PAINTSTRUCT* paint);
    void (*giveBack)(HWND hwnd, HDC hdc, const PAINTSTRUCT* paint);
  };
  const Case cases[] = {
      {"GetDC", [](HWND hwnd, PAINTSTRUCT*) { return GetDC(hwnd); },
       [](HWND hwnd, HDC hdc, const PAINTSTRUCT*) { EXPECT_EQ(ReleaseDC(hwnd, hdc), 1); }},
      {"GetWindowDC", [](HWND hwnd, PAINTSTRUCT*) { return GetWindowDC(hwnd); },
       [](HWND hwnd, HDC hdc, const PAINTSTRUCT*) { EXPECT_EQ(ReleaseDC(hwnd, hdc), 1); }},
      {"GetDC of the screen", [](HWND, PAINTSTRUCT*) { return GetDC(0); },
       [](HWND, HDC hdc, const PAINTSTRUCT*) { EXPECT_EQ(ReleaseDC(0, hdc), 1); }},
      {"BeginPaint",
       [](HWND hwnd, PAINTSTRUCT* paint) {
         // BeginPaint clips to the update region, so the whole client area is invalidated to make
         // sure that (5, 5) can be drawn.
         InvalidateRect(hwnd, nullptr, FALSE);
         return BeginPaint(hwnd, paint);
       },
       [](HWND hwnd, HDC, const PAINTSTRUCT* paint) { EndPaint(hwnd, paint); }},
  };
  for (const Case& c : cases) {
    HWND top = makeTopWindow(paintClass(COLOR_WINDOW + 1), 0, 60, 40);
    PAINTSTRUCT paint{};
    HDC hdc = c.acquire(top, &paint);
    ASSERT_NE(hdc, 0) << c.what;
    COLORREF before = GetPixel(hdc, 5, 5);
    EXPECT_FALSE(DeleteDC(hdc)) << c.what << ": DeleteDC refuses a window's DC";
    EXPECT_NE(SetPixel(hdc, 5, 5, kGreen), CLR_INVALID) << c.what << ": and the DC still draws";
    EXPECT_EQ(GetPixel(hdc, 5, 5), kGreen) << c.what;
    // The screen's surface outlives the window of this case, so the pixel is put back.
    SetPixel(hdc, 5, 5, before);
    c.giveBack(top, hdc, &paint);
    EXPECT_EQ(GetDeviceCaps(hdc, TECHNOLOGY), 0) << c.what << ": given back, the DC is gone";
    // ReleaseDC looks the DC up by its handle and ignores the window, so passing `top` is right
    // for the screen's DC too.
    EXPECT_EQ(ReleaseDC(top, hdc), 0) << c.what << ": a DC given back twice";
    DestroyWindow(top);
  }

  HWND top = makeTopWindow(paintClass(COLOR_WINDOW + 1), 0, 60, 40);
  // A memory DC isn't in the list of DCs handed out, so ReleaseDC returns 0 before it deletes
  // anything.
  HDC memory = CreateCompatibleDC(0);
  EXPECT_EQ(ReleaseDC(top, memory), 0) << "a DC USER never handed out";
  EXPECT_EQ(GetDeviceCaps(memory, TECHNOLOGY), DT_RASDISPLAY) << "is left alone";
  EXPECT_TRUE(DeleteDC(memory));
  // Two DCs of one window may be out together and come back in either order, since each has its
  // own entry.
  HDC first = GetDC(top);
  HDC second = GetDC(top);
  EXPECT_NE(first, second);
  EXPECT_EQ(ReleaseDC(top, second), 1);
  EXPECT_EQ(ReleaseDC(top, first), 1);
  HDC leftOut = GetDC(top);
  DestroyWindow(top);
  EXPECT_EQ(GetDeviceCaps(leftOut, TECHNOLOGY), 0) << "DestroyWindow ends the DCs still out";
}

TEST(WindowPaintTest, ScrollWindowMovesPixelsAndChildren) {
  HWND top = makeTopWindow(paintClass(COLOR_WINDOW + 1), 0, 100, 100);
  HWND child = CreateWindow(paintClass(COLOR_HIGHLIGHT + 1), "", WS_CHILD | WS_VISIBLE, 60, 10, 20, 20, top, 1, 0, nullptr);
  // Paints first, so that the square isn't erased later and the update region found after
  // scrolling comes from the scroll alone.
  captureWindow(top);
  HDC hdc = GetDC(top);
  // Drawn outside the paint handler, so no repaint can bring it back: black at (25, 55) must be
  // the pixel from (25, 25), moved down by 30.
  RECT square{20, 20, 30, 30};
  FillRect(hdc, &square, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  ReleaseDC(top, hdc);

  // Without a rectangle the whole client area scrolls and the children move along: the child's top
  // goes from 10 to 40.
  ScrollWindow(top, 0, 30, nullptr, nullptr);
  RECT update;
  ASSERT_TRUE(GetUpdateRect(top, &update, FALSE));
  RECT uncovered{0, 0, 100, 30};
  EXPECT_TRUE(EqualRect(&update, &uncovered)) << "only the strip the pixels left is invalid";
  Shown shown(top);
  EXPECT_EQ(shown.at(25, 55), kBlack) << "the square moved down with the pixels";
  EXPECT_EQ(shown.at(25, 25), kWhite);
  RECT childRect;
  GetWindowRect(child, &childRect);
  RECT topRect;
  GetWindowRect(top, &topRect);
  // GetWindowRect gives screen coordinates, so the top window's position is taken off before
  // comparing.
  EXPECT_EQ(childRect.top - topRect.top, 40) << "the child moved with the contents";
  EXPECT_EQ(shown.at(70, 45), kNavy);
  EXPECT_EQ(shown.at(70, 15), kWhite);
  DestroyWindow(top);
}

TEST(WindowPaintTest, FramesAndThePngOfAWindow) {
  HWND framed = CreateWindow(paintClass(COLOR_HIGHLIGHT + 1), "Framed", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_VSCROLL | WS_VISIBLE,
                             50, 50, 160, 120, 0, 0, 0, nullptr);
  // Windows hides a standard scroll bar whose range has equal ends; 0 to 10 keeps it there to be
  // probed.
  SetScrollRange(framed, SB_VERT, 0, 10, TRUE);
  // The caption has the active colour only while its window is active.
  SetActiveWindow(framed);
  Shown shown(framed);
  EXPECT_EQ(shown.at(0, 0), kBlack) << "the border";
  // One pixel of border, then half the caption's height.
  int captionMiddle = 1 + GetSystemMetrics(SM_CYCAPTION) / 2;
  EXPECT_EQ(shown.at(30, captionMiddle), GetSysColor(COLOR_ACTIVECAPTION));
  RECT client;
  GetClientRect(framed, &client);
  // client.right is the first column outside the client area, where the vertical scroll bar
  // begins. The point goes through screen coordinates to become relative to the window's corner,
  // as the probe needs.
  POINT barTop{client.right, 0};
  ClientToScreen(framed, &barTop);
  RECT window;
  GetWindowRect(framed, &window);
  EXPECT_EQ(shown.at(barTop.x - window.left, barTop.y - window.top), kBlack) << "the scroll bar's outline";

  // The process id keeps test processes running side by side from sharing a file.
  std::string path = "/tmp/window_paint_" + std::to_string(::getpid()) + ".png";
  ASSERT_TRUE(writeWindowPng(framed, path.c_str()));
  auto read = readSurfacePng(path);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->width, 160);
  EXPECT_EQ(read->height, 120);
  EXPECT_EQ(read->pixels, Shown(framed).pixels());
  std::remove(path.c_str());

  // Grows the window from 160 x 120 to 200 x 150: (170, 130) lies outside the old surface, and
  // (199, 149) is the last pixel of the new one.
  MoveWindow(framed, 50, 50, 200, 150, TRUE);
  Shown larger(framed);
  EXPECT_EQ(larger.pixels().size(), 200u * 150u) << "the surface follows the window's size";
  EXPECT_EQ(larger.at(170, 130), kNavy) << "the uncovered part is erased with the class brush";
  EXPECT_EQ(larger.at(199, 149), kBlack) << "the frame is drawn at the new size";
  // captureWindow returns null for a hidden window, so the removed file isn't written again.
  ShowWindow(framed, SW_HIDE);
  EXPECT_FALSE(writeWindowPng(framed, path.c_str())) << "a hidden window shows nothing";
  DestroyWindow(framed);
}

}  // namespace
