// MulDiv in 64-bit arithmetic.
#include "platform/kernel/mul_div.h"

#include <climits>
#include <cstdint>

int MulDiv(int number, int numerator, int denominator) {
  if (denominator == 0) return -1;
  int64_t product = static_cast<int64_t>(number) * numerator;
  int64_t divisor = denominator < 0 ? -static_cast<int64_t>(denominator) : denominator;
  int64_t magnitude = ((product < 0 ? -product : product) + divisor / 2) / divisor;
  int64_t result = (product < 0) != (denominator < 0) ? -magnitude : magnitude;
  if (result > INT_MAX || result < INT_MIN) return -1;
  return static_cast<int>(result);
}
