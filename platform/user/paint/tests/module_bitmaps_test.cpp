// Module bitmap resources: LoadBitmap makes a monochrome bitmap of a name a
// module registered, ignoring case, and nothing for names it does not have.
#include <gtest/gtest.h>

#include "platform/gdi/gdi.h"
#include "platform/user/paint/module_bitmaps.h"
#include "platform/user/paint/stock_bitmaps.h"

namespace {

// Takes one small picture through its whole life under a made-up instance: unknown, registered,
// loaded, drawn, unregistered. The picture is wider than high and its rows differ, so swapped
// dimensions or rows would show.
const char* const kArrowRows[2] = {"#..", ".##"};
const BitmapResource kBitmaps[] = {{"ARROW", 3, 2, kArrowRows}};

TEST(ModuleBitmaps, LoadBitmapPaintsARegisteredPictureInBlackAndWhite) {
  const HINSTANCE instance = 0x4711;
  EXPECT_EQ(LoadBitmap(instance, "ARROW"), 0) << "not registered yet";
  // The count is the number of entries in kBitmaps and has to grow with it.
  registerModuleBitmaps(instance, kBitmaps, 1);
  HBITMAP bitmap = LoadBitmap(instance, "arrow");
  ASSERT_NE(bitmap, 0);
  BITMAP info{};
  ASSERT_GT(GetObject(bitmap, sizeof info, &info), 0);
  EXPECT_EQ(info.bmWidth, 3);
  EXPECT_EQ(info.bmHeight, 2);
  EXPECT_EQ(info.bmPlanes * info.bmBitsPixel, 1);
  HDC memory = CreateCompatibleDC(0);
  HGDIOBJ previous = SelectObject(memory, bitmap);
  EXPECT_EQ(GetPixel(memory, 0, 0), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(memory, 1, 0), RGB(255, 255, 255));
  // Last column of the second row, the corner farthest from the origin.
  EXPECT_EQ(GetPixel(memory, 2, 1), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(memory, 0, 1), RGB(255, 255, 255));
  SelectObject(memory, previous);
  DeleteDC(memory);
  DeleteObject(bitmap);
  EXPECT_EQ(LoadBitmap(instance, "CIRCLE"), 0);
  EXPECT_EQ(LoadBitmap(instance, MAKEINTRESOURCE(32738)), 0) << "stock pictures are instance 0's";
  EXPECT_NE(LoadBitmap(0, MAKEINTRESOURCE(32738)), 0);
  // Leaves no registration behind for other tests, and lets the last check show that the name is
  // gone.
  unregisterModuleBitmaps(instance);
  EXPECT_EQ(LoadBitmap(instance, "ARROW"), 0);
}

}  // namespace
