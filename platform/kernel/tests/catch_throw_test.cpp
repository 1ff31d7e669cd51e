// Catch points receive the Throws aimed at them and let others pass through.
#include <gtest/gtest.h>

#include "platform/kernel/catch_throw.h"

namespace {

TEST(CatchThrowTest, ReturnsZeroThenTheThrownCode) {
  CATCHBUF point;
  EXPECT_EQ(catchPoint(point, [] {}), 0);
  EXPECT_EQ(catchPoint(point, [&] { Throw(&point, -1); }), -1);
  EXPECT_EQ(catchPoint(point, [&] { Throw(&point, 0); }), 1);
}

TEST(CatchThrowTest, InnerPointLetsOuterSignalsPass) {
  CATCHBUF outer;
  CATCHBUF inner;
  bool innerReturned = false;
  int result = catchPoint(outer, [&] {
    catchPoint(inner, [&] { Throw(&outer, 7); });
    innerReturned = true;
  });
  EXPECT_EQ(result, 7);
  EXPECT_FALSE(innerReturned);
}

}  // namespace
