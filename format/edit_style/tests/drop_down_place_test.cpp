// Drop-down list placement on a screen of given size: below the cell, above
// it at the bottom edge, and kept on the screen when widened.
#include <gtest/gtest.h>

#include "format/edit_style/drop_down_place.h"

namespace {

TEST(DropDownPlacement, TheListStaysOnTheScreen) {
  const SIZE screen{640, 480};
  struct Case {
    const char* what;
    RECT cell;
    int listHeight;
    int percentWidth;
    RECT list;
  };
  const Case cases[] = {
      {"below the cell", {100, 100, 300, 122}, 80, 0, {100, 121, 300, 202}},
      {"above at the bottom edge", {100, 440, 300, 462}, 80, 0, {100, 360, 300, 441}},
      {"above but not past the top", {100, 60, 300, 82}, 420, 0, {100, 0, 300, 421}},
      {"twice as wide", {100, 100, 300, 122}, 80, 200, {100, 121, 500, 202}},
      {"twice as wide at the right edge", {400, 100, 600, 122}, 80, 200, {240, 121, 640, 202}},
      {"wider than the screen", {100, 100, 500, 122}, 80, 200, {0, 121, 640, 202}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const RECT list = gfEditStyleListPlacement(c.cell, c.listHeight, c.percentWidth, screen);
    EXPECT_EQ(list.left, c.list.left);
    EXPECT_EQ(list.top, c.list.top);
    EXPECT_EQ(list.right, c.list.right);
    EXPECT_EQ(list.bottom, c.list.bottom);
  }
}

}  // namespace
