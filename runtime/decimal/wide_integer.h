// A 256-bit unsigned integer for the exact intermediate results of decimal
// arithmetic: an 80-bit magnitude times a power of ten up to 10^52, or the
// 160-bit product of two magnitudes, fits with room to spare. Values that
// fit 128 bits take native fast paths.
#pragma once

#include <bit>
#include <cstdint>

using u128 = unsigned __int128;

struct WideUint {
  u128 low = 0;
  u128 high = 0;

  constexpr WideUint() = default;
  constexpr WideUint(u128 value) : low(value) {}
  constexpr WideUint(u128 lowPart, u128 highPart) : low(lowPart), high(highPart) {}

  constexpr bool fitsU128() const { return high == 0; }
  constexpr bool isZero() const { return low == 0 && high == 0; }
};

constexpr bool operator==(const WideUint& a, const WideUint& b) {
  return a.low == b.low && a.high == b.high;
}

constexpr bool operator<(const WideUint& a, const WideUint& b) {
  return a.high != b.high ? a.high < b.high : a.low < b.low;
}

constexpr bool operator>=(const WideUint& a, const WideUint& b) { return !(a < b); }

// Sum modulo 2^256; callers keep their values far below that.
constexpr WideUint operator+(const WideUint& a, const WideUint& b) {
  u128 low = a.low + b.low;
  return {low, a.high + b.high + (low < a.low ? 1 : 0)};
}

// Difference; a must not be below b.
constexpr WideUint operator-(const WideUint& a, const WideUint& b) {
  return {a.low - b.low, a.high - b.high - (a.low < b.low ? 1 : 0)};
}

// Product modulo 2^256; callers keep the true product below 2^256.
constexpr WideUint operator*(const WideUint& a, u128 b) {
  constexpr u128 mask = ~uint64_t{0};
  if (a.high == 0 && (a.low >> 64) == 0 && (b >> 64) == 0) return WideUint(a.low * b);
  u128 a0 = a.low & mask, a1 = a.low >> 64, b0 = b & mask, b1 = b >> 64;
  u128 p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
  u128 middle = (p00 >> 64) + (p01 & mask) + (p10 & mask);
  u128 low = (middle << 64) | (p00 & mask);
  u128 high = p11 + (p01 >> 64) + (p10 >> 64) + (middle >> 64) + a.high * b;
  return {low, high};
}

// Number of significant bits; 0 for zero.
constexpr int wideBitLength(const WideUint& value) {
  auto bits128 = [](u128 part) {
    uint64_t top = static_cast<uint64_t>(part >> 64);
    return top ? 128 - std::countl_zero(top) : 64 - std::countl_zero(static_cast<uint64_t>(part));
  };
  return value.high ? 128 + bits128(value.high) : bits128(value.low);
}

// 10^k for k in 0..77 (every power of ten below 2^256).
const WideUint& widePow10(int k);

// Number of decimal digits; 1 for zero.
int wideDecimalDigits(const WideUint& value);

// value × 10^k; the caller keeps the product below 2^256.
WideUint wideTimesPow10(const WideUint& value, int k);

// Quotient and remainder of numerator / divisor (divisor not zero). Either
// output pointer may be null when that part is not wanted.
void wideDivide(const WideUint& numerator, const WideUint& divisor, WideUint* quotient,
                WideUint* remainder);
