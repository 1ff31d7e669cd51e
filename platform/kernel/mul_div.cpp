// MulDiv in 64-bit arithmetic.
#include "platform/kernel/mul_div.h"

#include <climits>

int64_t mulDivRounded(int64_t number, int64_t numerator, int64_t denominator) {
  if (denominator == 0) return 0;
  int64_t product = number * numerator;
  int64_t divisor = denominator < 0 ? -denominator : denominator;
  // Division truncates, so half the divisor is added to the magnitude first: -5 * 1 / 2 gives (5 +
  // 1) / 2 = 3, negated below.
  int64_t magnitude = ((product < 0 ? -product : product) + divisor / 2) / divisor;
  return (product < 0) != (denominator < 0) ? -magnitude : magnitude;
}

int MulDiv(int number, int numerator, int denominator) {
  if (denominator == 0) return -1;
  // Two ints multiply to at most 2^62 in magnitude, so this cannot overflow.
  int64_t result = mulDivRounded(number, numerator, denominator);
  if (result > INT_MAX || result < INT_MIN) return -1;
  return static_cast<int>(result);
}
