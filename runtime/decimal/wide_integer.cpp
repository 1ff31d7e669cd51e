// The 256-bit unsigned integer's bit and digit counts, powers of ten and
// division. Division is Knuth's long division on 32-bit digits, with the
// native 128-bit division when both operands fit it.
#include "runtime/decimal/wide_integer.h"

#include <array>

namespace {

constexpr int kDigitCount = 8;  // 32-bit digits in 256 bits
// 10^77 is the largest power of ten below 2^256, which is about 1.16e77.
constexpr int kMaxPow10 = 77;

using Digits = std::array<uint32_t, kDigitCount>;

// Each power builds on the one before. The table is made at compile time, so it is ready for
// static initialisers elsewhere.
constexpr std::array<WideUint, kMaxPow10 + 1> makePowersOfTen() {
  std::array<WideUint, kMaxPow10 + 1> powers{};
  powers[0] = WideUint(1);
  for (int k = 1; k <= kMaxPow10; ++k) powers[k] = powers[k - 1] * 10;
  return powers;
}

constexpr std::array<WideUint, kMaxPow10 + 1> kPowersOfTen = makePowersOfTen();

// Digits run from least to most significant: 0 to 3 come from the low half, 4 to 7 from the high
// half.
Digits toDigits(const WideUint& value) {
  Digits digits{};
  for (int i = 0; i < 4; ++i) {
    digits[i] = static_cast<uint32_t>(value.low >> (32 * i));
    digits[i + 4] = static_cast<uint32_t>(value.high >> (32 * i));
  }
  return digits;
}

WideUint fromDigits(const uint32_t* digits, int count) {
  WideUint value;
  for (int i = 0; i < count && i < kDigitCount; ++i) {
    // Widened first, because a 32-bit value cannot be shifted by up to 96 bits.
    u128 part = digits[i];
    if (i < 4) value.low |= part << (32 * i);
    else value.high |= part << (32 * (i - 4));
  }
  return value;
}

// Gives 0 for the value zero. Otherwise the digit at count - 1 is non-zero, as longDivide requires
// of its divisor.
int significantDigits(const Digits& digits) {
  int count = kDigitCount;
  while (count > 0 && digits[count - 1] == 0) --count;
  return count;
}

// Knuth's algorithm D (as laid out in Hacker's Delight): u has m digits, v
// has n >= 2 digits with a non-zero top digit, m >= n. Writes m - n + 1
// quotient digits and n remainder digits.
void longDivide(const uint32_t* u, int m, const uint32_t* v, int n, uint32_t* q, uint32_t* r) {
  constexpr uint64_t base = uint64_t{1} << 32;
  // Shifting both operands until the divisor's top bit is set leaves the quotient unchanged and
  // keeps each guessed digit at most two too high.
  const int shift = std::countl_zero(v[n - 1]);
  uint32_t vn[kDigitCount];
  uint32_t un[kDigitCount + 1];
  // The shift may be 0. Widening to 64 bits keeps the shift by 32 defined, and the cast then
  // yields 0.
  for (int i = n - 1; i > 0; --i)
    vn[i] = (v[i] << shift) | static_cast<uint32_t>(uint64_t{v[i - 1]} >> (32 - shift));
  vn[0] = v[0] << shift;
  // The dividend gains a digit for the bits shifted out at the top.
  un[m] = static_cast<uint32_t>(uint64_t{u[m - 1]} >> (32 - shift));
  for (int i = m - 1; i > 0; --i)
    un[i] = (u[i] << shift) | static_cast<uint32_t>(uint64_t{u[i - 1]} >> (32 - shift));
  un[0] = u[0] << shift;

  for (int j = m - n; j >= 0; --j) {
    uint64_t top = (uint64_t{un[j + n]} << 32) | un[j + n - 1];
    uint64_t qhat = top / vn[n - 1];
    uint64_t rhat = top - qhat * vn[n - 1];
    // The next lower digit corrects the guess. Once rhat reaches the base the test can no longer
    // succeed, and rhat << 32 would overflow, so the loop ends.
    while (qhat >= base || qhat * vn[n - 2] > ((rhat << 32) | un[j + n - 2])) {
      --qhat;
      rhat += vn[n - 1];
      if (rhat >= base) break;
    }
    int64_t borrow = 0;
    int64_t t = 0;
    for (int i = 0; i < n; ++i) {
      uint64_t product = qhat * vn[i];
      t = int64_t{un[i + j]} - borrow - static_cast<int64_t>(product & 0xFFFFFFFFu);
      un[i + j] = static_cast<uint32_t>(t);
      // A negative t shifts to -1, which adds one to the borrow.
      borrow = static_cast<int64_t>(product >> 32) - (t >> 32);
    }
    t = int64_t{un[j + n]} - borrow;
    un[j + n] = static_cast<uint32_t>(t);
    q[j] = static_cast<uint32_t>(qhat);
    // The guess was still one too high, so the divisor is added back once. The final carry cancels
    // the borrow.
    if (t < 0) {
      --q[j];
      uint64_t carry = 0;
      for (int i = 0; i < n; ++i) {
        uint64_t sum = uint64_t{un[i + j]} + vn[i] + carry;
        un[i + j] = static_cast<uint32_t>(sum);
        carry = sum >> 32;
      }
      un[j + n] = static_cast<uint32_t>(un[j + n] + carry);
    }
  }
  for (int i = 0; i < n - 1; ++i)
    r[i] = (un[i] >> shift) | static_cast<uint32_t>(uint64_t{un[i + 1]} << (32 - shift));
  r[n - 1] = un[n - 1] >> shift;
}

// Division by a single 32-bit digit.
void shortDivide(const uint32_t* u, int m, uint32_t v, uint32_t* q, uint32_t* r) {
  // The remainder stays below v, so each partial quotient fits 32 bits.
  uint64_t remainder = 0;
  for (int j = m - 1; j >= 0; --j) {
    uint64_t part = (remainder << 32) | u[j];
    q[j] = static_cast<uint32_t>(part / v);
    remainder = part - uint64_t{q[j]} * v;
  }
  r[0] = static_cast<uint32_t>(remainder);
}

}  // namespace

// Zero counts as one digit. For 1000, with 10 bits, the guess is 9 * 1233 / 4096 + 1 = 3, and
// since 1000 >= 10^3 it becomes 4.
int wideDecimalDigits(const WideUint& value) {
  int bits = wideBitLength(value);
  if (bits == 0) return 1;
  // 1233/4096 is just below log10(2): the first guess never exceeds the count.
  int digits = (bits - 1) * 1233 / 4096 + 1;
  if (value.fitsU128()) {
    while (digits <= 38 && value.low >= kPowersOfTen[digits].low) ++digits;
    return digits;
  }
  while (digits <= kMaxPow10 && value >= kPowersOfTen[digits]) ++digits;
  return digits;
}

// The index is not checked: k must lie between 0 and 77.
const WideUint& widePow10(int k) { return kPowersOfTen[k]; }

WideUint wideTimesPow10(const WideUint& value, int k) {
  // 10^38 is the largest power that fits the low half alone, so larger ones are applied in steps:
  // k = 50 multiplies by 10^38 and then by 10^12.
  constexpr int kLargestIn128 = 38;
  WideUint product = value;
  for (; k > kLargestIn128; k -= kLargestIn128) product = product * kPowersOfTen[kLargestIn128].low;
  return product * kPowersOfTen[k].low;
}

// Either output may be null, but the divisor must not be zero. The quotient is stored before the
// remainder is worked out, so it must not share storage with an operand.
void wideDivide(const WideUint& numerator, const WideUint& divisor, WideUint* quotient,
                WideUint* remainder) {
  if (numerator.fitsU128() && divisor.fitsU128()) {
    u128 q = numerator.low / divisor.low;
    if (quotient) *quotient = WideUint(q);
    if (remainder) *remainder = WideUint(numerator.low - q * divisor.low);
    return;
  }
  // Also guarantees that the numerator has at least as many digits as the divisor, which
  // longDivide relies on.
  if (numerator < divisor) {
    if (quotient) *quotient = WideUint();
    if (remainder) *remainder = numerator;
    return;
  }
  Digits u = toDigits(numerator), v = toDigits(divisor);
  int m = significantDigits(u), n = significantDigits(v);
  uint32_t q[kDigitCount] = {}, r[kDigitCount] = {};
  // longDivide reads the divisor's second digit from the top, so a single digit needs its own
  // routine.
  if (n == 1) shortDivide(u.data(), m, v[0], q, r);
  else longDivide(u.data(), m, v.data(), n, q, r);
  if (quotient) *quotient = fromDigits(q, m - n + 1);
  if (remainder) *remainder = fromDigits(r, n);
}
