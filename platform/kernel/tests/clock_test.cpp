// A fixed clock moves only when advanced, across day and tick wrap-around.
#include <gtest/gtest.h>

#include "platform/kernel/clock.h"

namespace {

TEST(ClockTest, FixedClockAdvancesTicksAndLocalTime) {
  // The ticks start 0x100 short of the 32-bit wrap, and the time half a second before the new
  // year.
  clockFix({1999, 12, 31, 23, 59, 59, 500, 0}, 0xFFFFFF00u);
  EXPECT_EQ(GetTickCount(), 0xFFFFFF00u);
  EXPECT_EQ(GetCurrentTime(), 0xFFFFFF00u);
  // 0x200 is 512 ms: the ticks wrap to 0x100, and 59.500 s becomes 60.012 s, which carries through
  // to the year and leaves 12 ms.
  clockAdvance(0x200);
  EXPECT_EQ(GetTickCount(), 0x100u);
  EXPECT_EQ(GetCurrentTime(), 0x100u) << "one clock under both names";
  LocalTime now = clockLocalTime();
  EXPECT_EQ(now.year, 2000);
  EXPECT_EQ(now.month, 1);
  EXPECT_EQ(now.day, 1);
  EXPECT_EQ(now.hour, 0);
  EXPECT_EQ(now.second, 0);
  EXPECT_EQ(now.millisecond, 12);
  EXPECT_EQ(now.dayOfWeek, 6);
  clockRelease();
  EXPECT_FALSE(clockIsFixed());
}

}  // namespace
