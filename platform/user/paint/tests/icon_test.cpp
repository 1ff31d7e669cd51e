// The stock icons: one handle each, drawn at their place through their
// masks, each in its own colours, with the background kept around them;
// module icons: a handle per load that the caller destroys.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/tests/canvas.h"
#include "platform/user/paint/icon.h"
#include "platform/user/paint/stock_icons.h"

namespace {

constexpr COLORREF kGreen = RGB(0, 128, 0);

TEST(StockIcons, LoadOnceAndDrawInTheirColours) {
  struct Case {
    LPCSTR name;
    COLORREF centre;  // the pixel at (16, 16)
    COLORREF ring;    // a colour of the rim or frame
  };
  const Case cases[] = {
      {IDI_APPLICATION, RGB(255, 255, 255), RGB(0, 0, 128)},
      {IDI_HAND, RGB(255, 255, 255), RGB(255, 0, 0)},
      {IDI_QUESTION, RGB(0, 0, 255), RGB(0, 0, 0)},
      {IDI_EXCLAMATION, RGB(0, 0, 0), RGB(255, 255, 0)},
      {IDI_ASTERISK, RGB(255, 255, 255), RGB(0, 0, 255)},
  };
  std::vector<HICON> seen;
  for (const Case& c : cases) {
    HICON icon = LoadIcon(0, c.name);
    ASSERT_NE(icon, 0);
    EXPECT_EQ(LoadIcon(0, c.name), icon) << "a stock icon is loaded once";
    for (HICON other : seen) EXPECT_NE(other, icon);
    seen.push_back(icon);
    Canvas canvas(48, 48);
    HBRUSH green = CreateSolidBrush(kGreen);
    RECT all{0, 0, 48, 48};
    FillRect(canvas.dc(), &all, green);
    DeleteObject(green);
    ASSERT_TRUE(DrawIcon(canvas.dc(), 5, 7, icon));
    EXPECT_EQ(canvas.at(5 + 16, 7 + 16), c.centre) << canvas.picture();
    EXPECT_GT(canvas.count(c.ring, {5, 7, 37, 39}), 20) << canvas.picture();
    EXPECT_EQ(canvas.at(5, 7), kGreen) << "the corners let the background through";
    EXPECT_EQ(canvas.count(kGreen, {0, 0, 48, 7}), 48 * 7) << "nothing outside its 32 × 32 pixels";
    EXPECT_EQ(canvas.count(kGreen, {37, 0, 48, 48}), 11 * 48);
    std::string once = canvas.picture();
    DrawIcon(canvas.dc(), 5, 7, icon);
    EXPECT_EQ(canvas.picture(), once) << "drawing again changes nothing";
  }
  EXPECT_EQ(LoadIcon(0, MAKEINTRESOURCE(32517)), 0);
  EXPECT_EQ(LoadIcon(0, "APPLICATION"), 0);
  EXPECT_FALSE(DrawIcon(0, 0, 0, seen.front()));
}

// A module's icon: a handle of its own per load, drawn from the module's
// picture, gone for good once destroyed; stock icons cannot be destroyed.
TEST(ModuleIcons, EachLoadIsTheCallersToDestroy) {
  // A red top line, transparent below it.
  static const std::string blank(32, '.');
  static const std::string red(32, 'R');
  static std::array<const char*, 32> rows;
  rows.fill(blank.c_str());
  rows[0] = red.c_str();
  const auto module = static_cast<HINSTANCE>(0x4321);
  registerIconResource(module, "SHOWN", rows.data());
  HICON first = LoadIcon(module, "shown");
  HICON second = LoadIcon(module, "SHOWN");
  ASSERT_NE(first, 0);
  EXPECT_NE(second, first);
  EXPECT_EQ(LoadIcon(module, "other"), 0);
  Canvas canvas(32, 32);
  ASSERT_TRUE(DrawIcon(canvas.dc(), 0, 0, first));
  EXPECT_EQ(canvas.at(5, 0), stockIconColor('R')) << canvas.picture();
  EXPECT_TRUE(DestroyIcon(first));
  EXPECT_FALSE(DrawIcon(canvas.dc(), 0, 0, first));
  EXPECT_FALSE(DestroyIcon(first)) << "once";
  EXPECT_TRUE(DrawIcon(canvas.dc(), 0, 0, second)) << "the other load keeps its icon";
  EXPECT_TRUE(DestroyIcon(second));
  HICON stock = LoadIcon(0, IDI_HAND);
  EXPECT_FALSE(DestroyIcon(stock));
  EXPECT_TRUE(DrawIcon(canvas.dc(), 0, 0, stock));
}

}  // namespace
