// Graph colour resolution through the system colours, the default colour
// sequence and the monochrome hatches that stand for colours.
#include <gtest/gtest.h>

#include "bgraph/draw/attributes/graph_color.h"
#include "bgraph/draw/tests/draw_fixture.h"

namespace {

TEST(GraphColor, FlagsResolveThroughTheSystemColoursInTheirOrder) {
  SystemColors colors{{COLOR_BACKGROUND, 0x010101}, {COLOR_WINDOWTEXT, 0x020202}, {COLOR_APPWORKSPACE, 0x030303},
                      {COLOR_WINDOW, 0x050505},     {COLOR_BTNFACE, 0x0F0F0F},    {COLOR_HIGHLIGHT, 0x0D0D0D}};
  struct Case {
    uint32_t color;
    uint32_t resolved;
  } cases[] = {
      {0x02000000, 0x02020202},  // window text, flag byte kept
      {0x08000005, 0x08050505},  // system colour 5 by index
      {0x0800000D, 0x080D0D0D},
      {0x80123456, 0x80010101},  // negative: the desktop
      {0x10000000, 0x10030303},
      {0x40ABCDEF, 0x40050505},
      {0x04000000, 0x040F0F0F},
      {0x82000000, 0x82010101},  // the desktop flag is tested first
      {0x42000000, 0x42020202},  // window text before window
      {0x20FF0000, 0x20FF0000},  // transparent: not resolved
      {0x00123456, 0x00123456},
  };
  for (const Case& c : cases) EXPECT_EQ(bgrResolveColor(c.color), c.resolved) << std::hex << c.color;
}

TEST(GraphColor, DefaultSequenceRepeatsEveryFourteenAndIsBlackBelowZero) {
  struct Case {
    int32_t n;
    uint32_t color;
  } cases[] = {{0, 0x808080}, {1, 0x0000FF}, {9, 0x800000}, {13, 0xC000C0}, {14, 0x808080},
               {15, 0x0000FF}, {-1, 0},      {-13, 0},      {-14, 0x808080}};
  for (const Case& c : cases) EXPECT_EQ(bgrDefaultColor(c.n), c.color) << c.n;
}

TEST(GraphColor, MonochromePatternFollowsTheDefaultSequence) {
  SystemColors colors{{COLOR_WINDOW, 0x0000FF}};
  struct Case {
    uint32_t color;
    int32_t pattern;
  } cases[] = {
      {0x808080, 1}, {0x0000FF, 2}, {0xFF0000, 4}, {0xFFFF00, 6}, {0x000080, 2},
      {0xC000C0, 2},   // 13 mod 6 + 1
      {0x40000000, 2},  // a system colour resolving to red
      {0x000011, 2},   // not in the sequence: odd red byte
      {0x000010, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(bgrMonoPattern(c.color), c.pattern) << std::hex << c.color;
}

}  // namespace
