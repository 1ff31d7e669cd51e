// The decimal exponential, logarithm and power. exp and ln sum their series
// with 23 decimals (magnitudes below 2^79) and fit the sum to the result
// bounds once at the end; integral powers multiply exactly while the product
// fits 256 bits and square with 23 decimals beyond that.
#include <algorithm>

#include "runtime/decimal/decimal.h"
#include "runtime/decimal/decimal_core.h"

namespace {

// A DEC constant written as decimal text ("-0.7"), read at compile time.
consteval DEC decConstant(const char* text) {
  bool negative = *text == '-';
  if (negative) ++text;
  u128 magnitude = 0;
  int scale = 0;
  bool fraction = false;
  for (; *text; ++text) {
    if (*text == '.') {
      fraction = true;
      continue;
    }
    magnitude = magnitude * 10 + static_cast<u128>(*text - '0');
    if (fraction) ++scale;
  }
  DEC d{};
  d.flags = negative ? DEC_NEGATIVE : 0;
  d.scale = static_cast<int16_t>(scale);
  for (int i = 0; i < 5; ++i) d.magnitude[i] = static_cast<uint16_t>(magnitude >> (16 * i));
  return d;
}

constexpr DEC kLn2 = decConstant("0.69314718055994530941723");
constexpr DEC kLn10 = decConstant("2.30258509299404568401799");
constexpr DEC kInverseLn2 = decConstant("1.44269504088896340735992");
constexpr DEC kExpUpperBound = decConstant("43");
constexpr DEC kExpLowerBound = decConstant("-42");
constexpr DEC kLnDoublingBound = decConstant("0.7");
constexpr DEC kOne = decConstant("1");

// Largest exponent taken by repeated squaring, as in the original engine.
constexpr uint32_t kIntegralPowerLimit = 1u << 15;

int compare(const DEC& a, const DEC& b) { return shDecCompare(&a, &b); }

DEC fromInteger(int64_t value) { return shDecMake(value < 0, 0, value < 0 ? -value : value); }

// Stores value fitted to the result bounds; a zero from it is -305.
int16_t fitResult(DEC* result, const DecExact& value) {
  if (int16_t code = shDecFit(result, value, DEC_RESULT_BOUNDS, DecRounding::HalfUp)) return code;
  return shDecIsZero(*result) ? DEC_ERR_UNDERFLOW : 0;
}

int16_t storeUnderflow(DEC* result) {
  shDecZero(result);
  return DEC_ERR_UNDERFLOW;
}

// e^x into result (result bounds): 0, -304, or -305 with a zero stored.
// x = n ln 2 + r with |r| <= ln 2 / 2; e^r by its Taylor series, then
// scaled by 2^n exactly before the one rounding.
int16_t expInto(DEC* result, const DEC& x) {
  if (compare(x, kExpUpperBound) > 0) return DEC_ERR_OVERFLOW;
  if (compare(x, kExpLowerBound) < 0) return storeUnderflow(result);
  DEC n;
  shDecMultiplyCore(&n, x, kInverseLn2, DEC_WORKING_BOUNDS);
  shDecRescaleRound(&n, n, 0);
  DEC r;
  shDecMultiplyCore(&r, n, kLn2, DEC_WORKING_BOUNDS);
  shDecSubtractCore(&r, x, r, DEC_WORKING_BOUNDS);

  DEC sum = kOne, term = kOne;
  for (int k = 1;; ++k) {
    shDecMultiplyCore(&term, term, r, DEC_WORKING_BOUNDS);
    if (shDecDivideCore(&term, term, fromInteger(k), DEC_WORKING_BOUNDS) || shDecIsZero(term))
      break;
    shDecAddCore(&sum, sum, term, DEC_WORKING_BOUNDS);
  }

  int twos = static_cast<int>(shDecMagnitude(n));  // |n| <= 62 within the bounds above
  if (!shDecIsNegative(n)) {
    return fitResult(result, {WideUint(shDecMagnitude(sum)) * (u128{1} << twos), sum.scale, false});
  }
  return shDecDivideCore(result, sum, shDecMake(false, 0, u128{1} << twos), DEC_RESULT_BOUNDS);
}

// ln x with 23 decimals for x > 0. x = y × 10^e with y in [0.1, 1); y is
// doubled into (0.7, 1.4], and ln y = 2 atanh((y - 1) / (y + 1)).
DEC lnWorking(const DEC& x) {
  // Exactly 0, where the range reduction would leave the rounding of ln 10 and ln 2.
  if (compare(x, kOne) == 0) return shDecMake(false, 0, 0);
  int e = shDecExponent(&x) + 1;
  DEC y;
  shDecFit(&y, {WideUint(shDecMagnitude(x)), x.scale + e, false}, DEC_WORKING_BOUNDS,
           DecRounding::HalfUp);
  DEC logarithm;
  shDecMultiplyCore(&logarithm, fromInteger(e), kLn10, DEC_WORKING_BOUNDS);
  while (compare(y, kLnDoublingBound) <= 0) {
    shDecAddCore(&y, y, y, DEC_WORKING_BOUNDS);
    shDecSubtractCore(&logarithm, logarithm, kLn2, DEC_WORKING_BOUNDS);
  }

  DEC numerator, denominator, s;
  shDecSubtractCore(&numerator, y, kOne, DEC_WORKING_BOUNDS);
  shDecAddCore(&denominator, y, kOne, DEC_WORKING_BOUNDS);
  shDecDivideCore(&s, numerator, denominator, DEC_WORKING_BOUNDS);
  DEC square;
  shDecMultiplyCore(&square, s, s, DEC_WORKING_BOUNDS);
  DEC series = s, power = s;
  for (int k = 3; !shDecIsZero(power); k += 2) {
    shDecMultiplyCore(&power, power, square, DEC_WORKING_BOUNDS);
    DEC term;
    if (shDecDivideCore(&term, power, fromInteger(k), DEC_WORKING_BOUNDS) || shDecIsZero(term))
      break;
    shDecAddCore(&series, series, term, DEC_WORKING_BOUNDS);
  }
  shDecAddCore(&series, series, series, DEC_WORKING_BOUNDS);
  shDecAddCore(&logarithm, logarithm, series, DEC_WORKING_BOUNDS);
  return logarithm;
}

// base^n exactly, when the product stays within 256 bits.
bool exactPower(const DEC& base, uint32_t n, DecExact* power) {
  u128 magnitude = shDecMagnitude(base);
  if (static_cast<uint64_t>(wideBitLength(WideUint(magnitude))) * n > 255) return false;
  WideUint product(1);
  for (uint32_t i = 0; i < n; ++i) product = product * magnitude;
  *power = {product, base.scale * static_cast<int>(n), false};
  return true;
}

// base^n with 23 decimals by repeated squaring; 0 or -304.
int16_t squaredPower(DEC* power, const DEC& base, uint32_t n) {
  DEC accumulated = kOne, square = base;
  for (;;) {
    if ((n & 1) && shDecMultiplyCore(&accumulated, accumulated, square, DEC_WORKING_BOUNDS))
      return DEC_ERR_OVERFLOW;
    n >>= 1;
    if (n == 0) break;
    if (shDecMultiplyCore(&square, square, square, DEC_WORKING_BOUNDS)) return DEC_ERR_OVERFLOW;
  }
  *power = accumulated;
  return 0;
}

// base^n (or base^-n) for a positive base and 0 <= n < 2^15. A negative
// exponent raises the 23-decimal reciprocal, which keeps the relative error
// of the reciprocal rather than magnifying that of a small power.
int16_t integralPower(DEC* result, const DEC& base, uint32_t n, bool reciprocal) {
  DEC b = base;
  if (reciprocal) {
    if (shDecDivideCore(&b, kOne, base, DEC_WORKING_BOUNDS)) return storeUnderflow(result);
  }
  DecExact exact;
  if (exactPower(b, n, &exact)) return fitResult(result, exact);
  DEC power;
  if (int16_t code = squaredPower(&power, b, n)) return code;
  return fitResult(result, shDecExact(power));
}

// e^(b × ln a) for a positive a.
int16_t powerThroughLogarithm(DEC* result, const DEC& a, const DEC& b) {
  DEC logarithm = lnWorking(a);
  DEC exponent;
  if (shDecMultiplyCore(&exponent, b, logarithm, DEC_WORKING_BOUNDS)) {
    bool positive = shDecIsNegative(b) == shDecIsNegative(logarithm);
    return positive ? DEC_ERR_OVERFLOW : storeUnderflow(result);
  }
  return expInto(result, exponent);
}

}  // namespace

DEC* shDecExp(DEC* result, const DEC* x) {
  if (int16_t code = shDecCheck(x)) return shDecFail(code);
  if (!result) return shDecFail(DEC_ERR_NULL);
  DEC value;
  int16_t code = expInto(&value, *x);
  if (code && code != DEC_ERR_UNDERFLOW) return shDecFail(code);
  *result = value;
  if (code) shDecReport(code);
  return result;
}

DEC* shDecLn(DEC* result, const DEC* x) {
  if (int16_t code = shDecCheck(x)) return shDecFail(code);
  if (!result) return shDecFail(DEC_ERR_NULL);
  if (shDecIsZero(*x) || shDecIsNegative(*x)) return shDecFail(DEC_ERR_LOGARITHM);
  shDecFit(result, shDecExact(lnWorking(*x)), DEC_RESULT_BOUNDS, DecRounding::HalfUp);
  return result;
}

DEC* shDecPower(DEC* result, const DEC* a, const DEC* b) {
  if (int16_t code = shDecCheck(a)) return shDecFail(code);
  if (int16_t code = shDecCheck(b)) return shDecFail(code);
  if (!result) return shDecFail(DEC_ERR_NULL);
  if (shDecIsZero(*a)) {
    if (shDecIsZero(*b) || shDecIsNegative(*b)) return shDecFail(DEC_ERR_ZERO_POWER);
    return shDecZero(result);
  }

  // An exponent such as 2.0 is integral too, so a negative base can be raised to it.
  WideUint integer, fraction;
  wideDivide(WideUint(shDecMagnitude(*b)), widePow10(b->scale), &integer, &fraction);
  bool integral = fraction.isZero();
  if (shDecIsNegative(*a) && !integral) return shDecFail(DEC_ERR_LOGARITHM);
  bool negativeResult = shDecIsNegative(*a) && (integer.low & 1);
  DEC base = *a;
  base.flags &= ~DEC_NEGATIVE;

  DEC value;
  int16_t code;
  if (integral && integer < WideUint(kIntegralPowerLimit)) {
    code = integralPower(&value, base, static_cast<uint32_t>(integer.low), shDecIsNegative(*b));
  } else {
    code = powerThroughLogarithm(&value, base, *b);
  }
  if (code && code != DEC_ERR_UNDERFLOW) return shDecFail(code);
  if (negativeResult && !shDecIsZero(value)) value.flags |= DEC_NEGATIVE;
  *result = value;
  if (code) shDecReport(code);
  return result;
}
