// Decimal arithmetic: validation and the error hook, sign and scale queries,
// exact comparison, add, multiply, divide, remainder and rounding. Each
// operation forms its exact result in 256 bits and fits it into a DEC with a
// single rounding, so no result carries the error of an earlier rounding.
#include "runtime/decimal/decimal.h"

#include <algorithm>
#include <array>
#include <initializer_list>

#include "runtime/decimal/decimal_core.h"

namespace {

// Carries out decimal arithmetic in three steps: check the operands, form the exact result as a
// wide magnitude with a scale and a sign, then round it once into a DEC. shDecFit chooses the
// scale by giving up decimals until the magnitude fits, while shDecFitAt keeps a given scale or
// fails. The Core and rescale functions take operands already checked and only return codes; the
// pointer-taking functions validate first and report errors through the hook. That hook is the
// only state kept between calls.
DecErrorHook gErrorHook = nullptr;  // null stands for the empty routine

// Operands in order, then the result pointer.
int16_t checkArguments(const DEC* result, std::initializer_list<const DEC*> operands) {
  // The first bad operand decides the code, and the result pointer comes last: an operand of scale
  // 29 with a null result gives DEC_ERR_SCALE.
  for (const DEC* operand : operands) {
    if (int16_t code = shDecCheck(operand)) return code;
  }
  return result ? 0 : DEC_ERR_NULL;
}

// Digits of 2^bits - 1 for bits 0..127: the most a magnitude below 2^bits can have.
constexpr std::array<int, 128> kDigitsBelow = [] {
  std::array<int, 128> digits{};
  for (int bits = 0; bits < 128; ++bits) {
    // Counts digits by dividing by ten until nothing is left, at compile time. Zero bits give 0
    // digits and 63 bits give 19.
    for (u128 rest = (u128{1} << bits) - 1; rest != 0; rest /= 10) ++digits[bits];
  }
  return digits;
}();

// The table ends at 127, so `bits` must lie in 0..127.
int digitsBelow(int bits) { return kDigitsBelow[bits]; }

// value / 10^k, rounded half up or truncated.
WideUint dropDigits(const WideUint& value, int k, DecRounding mode) {
  if (k <= 0) return value;
  constexpr int kLargestPower = 77;
  if (k > kLargestPower) return WideUint();  // value < 2^256 < 10^78 / 2
  const WideUint& divisor = widePow10(k);
  bool halfUp = mode == DecRounding::HalfUp;
  if (value.fitsU128() && divisor.fitsU128()) {
    u128 quotient = value.low / divisor.low, remainder = value.low - quotient * divisor.low;
    // Comparing the remainder with what is missing to the divisor tests for half without doubling,
    // which could overflow. Dropping one digit of 125 leaves 12 remainder 5, and 5 >= 10 - 5 gives
    // 13; for 124, 4 >= 6 fails and 12 stays. As magnitudes carry no sign, this rounds away from
    // zero.
    return WideUint(quotient + (halfUp && remainder >= divisor.low - remainder ? 1 : 0));
  }
  WideUint quotient, remainder;
  wideDivide(value, divisor, &quotient, &remainder);
  if (halfUp && remainder >= divisor - remainder) quotient = quotient + 1;
  return quotient;
}

// `scale` must not be below d.scale; callers pass the larger of two operand scales. 1.5 at scale 3
// becomes 1500. An 80-bit magnitude raised by at most 28 places stays under 174 bits, so nothing
// is lost.
WideUint alignedMagnitude(const DEC& d, int scale) {
  WideUint magnitude(shDecMagnitude(d));
  return scale == d.scale ? magnitude : wideTimesPow10(magnitude, scale - d.scale);
}

DecExact exactSum(const DEC& a, const DEC& b, bool subtract) {
  int scale = std::max(a.scale, b.scale);
  WideUint ma = alignedMagnitude(a, scale), mb = alignedMagnitude(b, scale);
  // Subtracting is adding b with its sign turned. For 5 - 7 the signs then differ, the smaller
  // magnitude is taken from the larger, and the 2 takes b's turned sign: -2.
  bool negativeA = shDecIsNegative(a), negativeB = shDecIsNegative(b) != subtract;
  if (negativeA == negativeB) return {ma + mb, scale, negativeA};
  if (ma >= mb) return {ma - mb, scale, negativeA};
  return {mb - ma, scale, negativeB};
}

// Two 80-bit magnitudes need at most 160 bits, so the product is exact. 1.25 × -0.5 is 125 × 5 =
// 625 at scale 3, negative.
DecExact exactProduct(const DEC& a, const DEC& b) {
  return {WideUint(shDecMagnitude(a)) * shDecMagnitude(b), a.scale + b.scale,
          shDecIsNegative(a) != shDecIsNegative(b)};
}

// |a / b| × 10^scale truncated, for a non-zero b.
WideUint truncatedQuotient(const DEC& a, const DEC& b, int scale) {
  // Accounts for the scales already inside both magnitudes. For 1.00 / 3 at scale 3 it is 3 + 0 -
  // 2 = 1, so 100 becomes 1000 and the quotient 333. A negative exponent scales the divisor up
  // instead, which keeps both sides whole numbers.
  int exponent = scale + b.scale - a.scale;
  WideUint numerator(shDecMagnitude(a)), divisor(shDecMagnitude(b));
  if (exponent >= 0) numerator = wideTimesPow10(numerator, exponent);
  else divisor = wideTimesPow10(divisor, -exponent);
  WideUint quotient;
  wideDivide(numerator, divisor, &quotient, nullptr);
  return quotient;
}

int sign(const DEC& d) { return shDecIsZero(d) ? 0 : (shDecIsNegative(d) ? -1 : 1); }

int compareValid(const DEC& a, const DEC& b) {
  int signA = sign(a), signB = sign(b);
  // Different signs settle the order without any scaling, and two zeros are equal whatever their
  // flags and scales.
  if (signA != signB || signA == 0) return signA < signB ? -1 : (signA > signB ? 1 : 0);
  int scale = std::max(a.scale, b.scale);
  WideUint ma = alignedMagnitude(a, scale), mb = alignedMagnitude(b, scale);
  int order = ma < mb ? -1 : (mb < ma ? 1 : 0);
  // Among negatives the larger magnitude is the smaller number: -1.5 against -1.25 compares 150
  // with 125 and gives -1.
  return signA < 0 ? -order : order;
}

DEC* copyOf(DEC* result, const DEC* a, const DEC* b, bool wantSmaller) {
  if (int16_t code = checkArguments(result, {a, b})) return shDecFail(code);
  // Equal values choose a in both directions, so the copy has a's scale: the smaller of 1.0 and
  // 1.00 is 1.0.
  int order = compareValid(*a, *b);
  *result = (wantSmaller ? order <= 0 : order >= 0) ? *a : *b;
  return result;
}

DEC* addOrSubtract(DEC* result, const DEC* a, const DEC* b, bool subtract) {
  if (int16_t code = checkArguments(result, {a, b})) return shDecFail(code);
  // The exact sum is complete before the result is written, so the result may be one of the
  // operands.
  if (int16_t code = shDecFit(result, exactSum(*a, *b, subtract), DEC_RESULT_BOUNDS,
                              DecRounding::HalfUp))
    return shDecFail(code);
  return result;
}

DEC* multiplyAtLargerScale(DEC* result, const DEC* a, const DEC* b, DecRounding mode) {
  if (int16_t code = checkArguments(result, {a, b})) return shDecFail(code);
  int scale = std::max(a->scale, b->scale);
  // Operands may have scales up to 28 but results only up to 18, so valid operands can still fail
  // here.
  if (scale > DEC_MAX_RESULT_SCALE) return shDecFail(DEC_ERR_PLACES);
  // Must be read before the result is stored, because the result may overwrite an operand.
  bool operandsNonZero = !shDecIsZero(*a) && !shDecIsZero(*b);
  if (int16_t code = shDecFitAt(result, exactProduct(*a, *b), scale, 63, mode)) return shDecFail(code);
  // 0.01 × 0.01 at scale 2 rounds to 0.00; the code is reported, yet the zero is still returned.
  if (operandsNonZero && shDecIsZero(*result)) shDecReport(DEC_ERR_UNDERFLOW);
  return result;
}

DEC* divideAtLargerScale(DEC* result, const DEC* a, const DEC* b, DecRounding mode) {
  if (int16_t code = checkArguments(result, {a, b})) return shDecFail(code);
  int scale = std::max(a->scale, b->scale);
  if (scale > DEC_MAX_RESULT_SCALE) return shDecFail(DEC_ERR_PLACES);
  if (shDecIsZero(*b)) return shDecFail(DEC_ERR_DIVIDE_BY_ZERO);
  // A zero dividend leaves here, so a zero further down can only come from lost digits and is
  // rightly reported as underflow.
  if (shDecIsZero(*a)) {
    *result = shDecMake(false, scale, 0);
    return result;
  }
  // One extra truncated digit is enough to round half up correctly, since later digits cannot lift
  // a 4 to a 5. For 2 / 3 at scale 0 the quotient is 6 at scale 1, which rounds to 1 or truncates
  // to 0.
  DecExact quotient{truncatedQuotient(*a, *b, scale + 1), scale + 1,
                    shDecIsNegative(*a) != shDecIsNegative(*b)};
  if (int16_t code = shDecFitAt(result, quotient, scale, 63, mode)) return shDecFail(code);
  if (shDecIsZero(*result)) shDecReport(DEC_ERR_UNDERFLOW);
  return result;
}

DEC* roundToPlaces(DEC* result, const DEC* a, int16_t places, DecRounding mode) {
  if (int16_t code = checkArguments(result, {a})) return shDecFail(code);
  if (places < 0 || places > DEC_MAX_RESULT_SCALE) return shDecFail(DEC_ERR_PLACES);
  if (int16_t code = shDecFitAt(result, shDecExact(*a), places, 63, mode)) return shDecFail(code);
  return result;
}

}  // namespace

// Hands the code back so that functions returning a number can report and return in one statement.
int16_t shDecReport(int16_t code) {
  if (gErrorHook) gErrorHook(code, 0);
  return code;
}

// The magnitude needs no check, as any 80-bit value is a valid operand.
int16_t shDecCheck(const DEC* d) {
  if (!d) return DEC_ERR_NULL;
  if (d->scale < 0 || d->scale > DEC_MAX_SCALE) return DEC_ERR_SCALE;
  return 0;
}

int16_t shDecFit(DEC* result, const DecExact& value, DecBounds bounds, DecRounding mode) {
  // Starts with the larger of two needs: bringing the scale down to its maximum, and bringing the
  // digit count down to what the bit limit can hold. A 20-digit magnitude against 63 bits, or 19
  // digits, drops at least one.
  int drop = std::max(value.scale - bounds.maxScale,
                      wideDecimalDigits(value.magnitude) - digitsBelow(bounds.magnitudeBits));
  drop = std::max(drop, 0);
  // At most two more rounds: the digit count can be one short of the bit
  // limit, and rounding up can add a digit.
  for (;; ++drop) {
    // Dropping more digits than there are decimals would cut into the integer part, so the value
    // is too large.
    if (drop > value.scale) return DEC_ERR_OVERFLOW;
    // Each attempt rounds the original magnitude again, never an already rounded one.
    // 9999999999999999999 at scale 1 has 19 digits but needs 64 bits, so the next pass drops one
    // digit and stores 10^18 at scale 0.
    WideUint magnitude = dropDigits(value.magnitude, drop, mode);
    if (wideBitLength(magnitude) <= bounds.magnitudeBits) {
      shDecStore(result, value.negative, value.scale - drop, magnitude.low);
      return 0;
    }
  }
}

int16_t shDecFitAt(DEC* result, const DecExact& value, int scale, int magnitudeBits,
                   DecRounding mode) {
  WideUint magnitude;
  if (scale >= value.scale) {
    // Past 30 digits any non-zero magnitude is beyond every bit limit in use.
    if (!value.magnitude.isZero() &&
        wideDecimalDigits(value.magnitude) + (scale - value.scale) > 30)
      return DEC_ERR_OVERFLOW;
    magnitude = wideTimesPow10(value.magnitude, scale - value.scale);
  } else {
    magnitude = dropDigits(value.magnitude, value.scale - scale, mode);
  }
  // Tested after rounding, because rounding up can push the magnitude over the limit.
  if (wideBitLength(magnitude) > magnitudeBits) return DEC_ERR_OVERFLOW;
  shDecStore(result, value.negative, scale, magnitude.low);
  return 0;
}

// Allows 79 bits, more than the 63 of public results, so intermediate values can keep more digits.
int16_t shDecRescaleRound(DEC* result, const DEC& a, int scale) {
  return shDecFitAt(result, shDecExact(a), scale, 79, DecRounding::HalfUp);
}

int16_t shDecRescaleTrunc(DEC* result, const DEC& a, int scale) {
  return shDecFitAt(result, shDecExact(a), scale, 79, DecRounding::Truncate);
}

int16_t shDecAddCore(DEC* result, const DEC& a, const DEC& b, DecBounds bounds) {
  return shDecFit(result, exactSum(a, b, false), bounds, DecRounding::HalfUp);
}

int16_t shDecSubtractCore(DEC* result, const DEC& a, const DEC& b, DecBounds bounds) {
  return shDecFit(result, exactSum(a, b, true), bounds, DecRounding::HalfUp);
}

int16_t shDecMultiplyCore(DEC* result, const DEC& a, const DEC& b, DecBounds bounds) {
  return shDecFit(result, exactProduct(a, b), bounds, DecRounding::HalfUp);
}

int16_t shDecDivideCore(DEC* result, const DEC& a, const DEC& b, DecBounds bounds) {
  if (shDecIsZero(b)) return DEC_ERR_DIVIDE_BY_ZERO;
  if (shDecIsZero(a)) {
    DEC zero = a;
    // The zero keeps a's scale, lowered only if it exceeds the bound.
    zero.scale = static_cast<int16_t>(std::min<int>(a.scale, bounds.maxScale));
    *result = zero;
    return 0;
  }
  // The quotient exceeds 10^(digits(a) - 1 - digits(b) + b.scale - a.scale),
  // so no scale above `top` can keep it within the bit limit. Working one
  // digit past `top` keeps the dividend small and rounds exactly.
  int top = std::min(bounds.maxScale,
                     digitsBelow(bounds.magnitudeBits) - wideDecimalDigits(shDecMagnitude(a)) +
                         wideDecimalDigits(shDecMagnitude(b)) + a.scale - b.scale);
  // Even with no decimals the quotient would have more digits than the bit limit allows.
  if (top < 0) return DEC_ERR_OVERFLOW;
  // For 1 / 3 with 18 decimals and 63 bits, `top` is min(18, 19 - 1 + 1) = 18. The quotient is
  // nineteen 3s at scale 19, and the fit drops one to leave eighteen.
  DecExact quotient{truncatedQuotient(a, b, top + 1), top + 1,
                    shDecIsNegative(a) != shDecIsNegative(b)};
  // Passing `top` as the largest scale makes the fit drop the extra digit in every case.
  if (int16_t code = shDecFit(result, quotient, {top, bounds.magnitudeBits}, DecRounding::HalfUp))
    return code;
  // The zero has already been stored when this code is returned; the caller decides whether to use
  // it.
  return shDecIsZero(*result) ? DEC_ERR_UNDERFLOW : 0;
}

// Returning the previous hook lets a caller install one temporarily and put the old one back.
DecErrorHook shDecSetErrorHook(DecErrorHook hook) {
  DecErrorHook previous = gErrorHook;
  gErrorHook = hook;
  return previous;
}

DEC* shDecZero(DEC* d) {
  if (!d) return shDecFail(DEC_ERR_NULL);
  *d = shDecMake(false, DEC_ZERO_SCALE, 0);
  return d;
}

DEC* shDecNegate(DEC* result, const DEC* a) {
  if (int16_t code = checkArguments(result, {a})) return shDecFail(code);
  *result = *a;
  // Clears the flag instead of flipping it, so negating a zero cannot produce a negative one.
  if (shDecIsZero(*result)) result->flags &= ~DEC_NEGATIVE;
  else result->flags ^= DEC_NEGATIVE;
  return result;
}

DEC* shDecFlipSign(DEC* result, const DEC* a) {
  if (int16_t code = checkArguments(result, {a})) return shDecFail(code);
  *result = *a;
  // Here a zero can end up flagged negative; sign and comparison still treat it as zero because
  // they look at the magnitude first.
  result->flags ^= DEC_NEGATIVE;
  return result;
}

// Error codes are -301 and below, so they cannot be confused with -1, 0 or 1.
int16_t shDecSign(const DEC* a) {
  if (int16_t code = shDecCheck(a)) return shDecReport(code);
  return static_cast<int16_t>(sign(*a));
}

int16_t shDecScale(const DEC* a) {
  if (int16_t code = shDecCheck(a)) return shDecReport(code);
  return a->scale;
}

int16_t shDecExponent(const DEC* a) {
  if (int16_t code = shDecCheck(a)) return shDecReport(code);
  if (shDecIsZero(*a)) return -32767;
  // 123.45 has 5 digits at scale 2, giving 2; 0.05 has one, giving -2. Valid operands stay within
  // -28..24, clear of the error codes and of the value for zero.
  return static_cast<int16_t>(wideDecimalDigits(shDecMagnitude(*a)) - a->scale - 1);
}

int16_t shDecCompare(const DEC* a, const DEC* b) {
  if (int16_t code = shDecCheck(a)) return shDecReport(code);
  if (int16_t code = shDecCheck(b)) return shDecReport(code);
  return static_cast<int16_t>(compareValid(*a, *b));
}

DEC* shDecMin(DEC* result, const DEC* a, const DEC* b) { return copyOf(result, a, b, true); }

DEC* shDecMax(DEC* result, const DEC* a, const DEC* b) { return copyOf(result, a, b, false); }

DEC* shDecAdd(DEC* result, const DEC* a, const DEC* b) {
  return addOrSubtract(result, a, b, false);
}

DEC* shDecSubtract(DEC* result, const DEC* a, const DEC* b) {
  return addOrSubtract(result, a, b, true);
}

DEC* shDecMultiply(DEC* result, const DEC* a, const DEC* b) {
  if (int16_t code = checkArguments(result, {a, b})) return shDecFail(code);
  // Taken before the multiplication, which may overwrite an operand through `result`.
  bool operandsNonZero = !shDecIsZero(*a) && !shDecIsZero(*b);
  if (int16_t code = shDecMultiplyCore(result, *a, *b, DEC_RESULT_BOUNDS)) return shDecFail(code);
  if (operandsNonZero && shDecIsZero(*result)) shDecReport(DEC_ERR_UNDERFLOW);
  return result;
}

DEC* shDecMultiplyRound(DEC* result, const DEC* a, const DEC* b) {
  return multiplyAtLargerScale(result, a, b, DecRounding::HalfUp);
}

DEC* shDecMultiplyTrunc(DEC* result, const DEC* a, const DEC* b) {
  return multiplyAtLargerScale(result, a, b, DecRounding::Truncate);
}

DEC* shDecDivide(DEC* result, const DEC* a, const DEC* b) {
  if (int16_t code = checkArguments(result, {a, b})) return shDecFail(code);
  // Underflow counts as a failure here and returns null, unlike in divideAtLargerScale, which
  // returns the zero.
  if (int16_t code = shDecDivideCore(result, *a, *b, DEC_RESULT_BOUNDS)) return shDecFail(code);
  return result;
}

DEC* shDecDivideRound(DEC* result, const DEC* a, const DEC* b) {
  return divideAtLargerScale(result, a, b, DecRounding::HalfUp);
}

DEC* shDecDivideTrunc(DEC* result, const DEC* a, const DEC* b) {
  return divideAtLargerScale(result, a, b, DecRounding::Truncate);
}

DEC* shDecMod(DEC* result, const DEC* a, const DEC* b) {
  if (int16_t code = checkArguments(result, {a, b})) return shDecFail(code);
  if (shDecIsZero(*b)) return shDecFail(DEC_ERR_DIVIDE_BY_ZERO);
  int scale = std::max(a->scale, b->scale);
  WideUint remainder;
  // At a common scale the remainder of the two integers is the decimal remainder: -7.5 mod 2 is 75
  // mod 20 = 15 at scale 1, and with a's sign -1.5.
  wideDivide(alignedMagnitude(*a, scale), alignedMagnitude(*b, scale), nullptr, &remainder);
  DecExact value{remainder, scale, shDecIsNegative(*a)};
  if (int16_t code = shDecFit(result, value, DEC_RESULT_BOUNDS, DecRounding::HalfUp))
    return shDecFail(code);
  return result;
}

// -2.345 at 2 places becomes -2.35 here and -2.34 with shDecTruncate. Asking for more places than
// a has pads with zeros.
DEC* shDecRound(DEC* result, const DEC* a, int16_t places) {
  return roundToPlaces(result, a, places, DecRounding::HalfUp);
}

DEC* shDecTruncate(DEC* result, const DEC* a, int16_t places) {
  return roundToPlaces(result, a, places, DecRounding::Truncate);
}
