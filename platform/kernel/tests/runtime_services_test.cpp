// The run-time generator's sequence, MulDiv's rounding and limits, and the
// task's handle, error mode, version and procedure instances.
#include <gtest/gtest.h>

#include <climits>

#include "platform/kernel/crt_random.h"
#include "platform/kernel/mul_div.h"
#include "platform/kernel/task.h"

namespace {

// Checks each service against literal expected values. The generator's seed and the error mode
// outlast a single test, so the tests that change them put them back: the seed returns to 1, the
// mode to the value found. EXPECT checks let a failing test run on to that restoring step.
TEST(CrtRandomTest, RepeatsTheRunTimeSequence) {
  const int expected[] = {41, 18467, 6334, 26500, 19169};
  // The second round passes only if seeding discards the earlier state; otherwise it would go on
  // with the sixth number instead of 41.
  for (int round = 0; round < 2; ++round) {
    crtSrand(1);
    for (int value : expected) EXPECT_EQ(crtRand(), value);
  }
  crtSrand(0);
  EXPECT_EQ(crtRand(), 38);
  crtSrand(1);
}

TEST(MulDivTest, RoundsHalfAwayFromZero) {
  struct MulDivCase {
    int number, numerator, denominator, result;
  };
  const MulDivCase cases[] = {
      {10, 96, 72, 13},           // 13.33
      {2540, 100, 96, 2646},      // 2645.83
      {5, 1, 2, 3},               // 2.5
      {-5, 1, 2, -3},             // -2.5
      {5, 1, -2, -3},
      {-5, -1, 2, 3},
      {7, 1, 3, 2},               // 2.33
      {8, 1, 3, 3},               // 2.67
      {INT_MAX, INT_MAX, INT_MAX, INT_MAX},  // no overflow in between
      {INT_MAX, 2, 1, -1},        // the result does not fit
      {1, 1, 0, -1},              // division by zero
      {0, 5, 7, 0},
  };
  for (const MulDivCase& test : cases) {
    EXPECT_EQ(MulDiv(test.number, test.numerator, test.denominator), test.result)
        << test.number << " * " << test.numerator << " / " << test.denominator;
  }
}

TEST(TaskTest, HandleErrorModeAndVersion) {
  EXPECT_NE(GetCurrentTask(), 0);
  EXPECT_EQ(GetCurrentTask(), GetCurrentTask());
  UINT original = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  // SetErrorMode returns the mode it replaces, so restoring the original also reads back the two
  // flags, 0x0001 and 0x8000.
  EXPECT_EQ(SetErrorMode(original), 0x8001u);
  DWORD version = GetVersion();
  // The low word holds Windows 3.10 with the major number in its low byte; the high word holds the
  // DOS major number in its high byte.
  EXPECT_EQ(LOBYTE(LOWORD(version)), 3);
  EXPECT_EQ(HIBYTE(LOWORD(version)), 10);
  EXPECT_EQ(HIBYTE(HIWORD(version)), 5);
}

intptr_t answer() { return 42; }

TEST(TaskTest, ProcedureInstancesCallTheProcedure) {
  FARPROC instance = MakeProcInstance(&answer, currentTaskInfo().instance);
  // The call below goes through this pointer, so a null has to end the test here.
  ASSERT_NE(instance, nullptr);
  EXPECT_EQ(instance(), 42);
  FreeProcInstance(instance);
  EXPECT_EQ(MakeProcInstance(nullptr, currentTaskInfo().instance), nullptr);
}

}  // namespace
