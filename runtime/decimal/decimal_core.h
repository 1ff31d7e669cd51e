// Internals shared by the decimal arithmetic, its exponential and logarithm
// and its conversions: access to a DEC's magnitude, the exact intermediate
// value, fitting an exact value into a DEC with one rounding, and the core
// operations that work to given bounds (18 decimals for results, 23 for the
// series behind exp, ln and power). Not for use outside the decimal modules.
#pragma once

#include <bit>
#include <cstring>

#include "runtime/decimal/decimal.h"
#include "runtime/decimal/wide_integer.h"

enum class DecRounding { HalfUp, Truncate };

// The largest scale and the magnitude bit limit a value is fitted to.
struct DecBounds {
  int maxScale;
  int magnitudeBits;
};
constexpr DecBounds DEC_RESULT_BOUNDS{DEC_MAX_RESULT_SCALE, 63};
constexpr DecBounds DEC_WORKING_BOUNDS{23, 79};

// ±magnitude / 10^scale of any size. Either exact, or truncated toward zero
// at a scale beyond any the fitted result gets, which rounds to the same
// result as the exact value would (half up looks only at the first dropped
// digit).
struct DecExact {
  WideUint magnitude;
  int scale = 0;
  bool negative = false;
};

// Writes d in place. On a little-endian host the five words, least
// significant first, are the low ten bytes of the integer: two stores that
// match the loads of shDecMagnitude, so a result read back at once is
// forwarded from them rather than stalling.
inline void shDecStore(DEC* d, bool negative, int scale, u128 magnitude) {
  uint8_t flags = (negative && magnitude != 0) ? DEC_NEGATIVE : 0;
  if constexpr (std::endian::native == std::endian::little) {
    uint32_t head = flags | uint32_t{static_cast<uint16_t>(scale)} << 16;
    std::memcpy(d, &head, sizeof head);
    uint64_t low = static_cast<uint64_t>(magnitude);
    uint16_t top = static_cast<uint16_t>(magnitude >> 64);
    std::memcpy(d->magnitude, &low, sizeof low);
    std::memcpy(&d->magnitude[4], &top, sizeof top);
  } else {
    d->flags = flags;
    d->reserved = 0;
    d->scale = static_cast<int16_t>(scale);
    for (int i = 0; i < 5; ++i) d->magnitude[i] = static_cast<uint16_t>(magnitude >> (16 * i));
  }
}

inline DEC shDecMake(bool negative, int scale, u128 magnitude) {
  DEC d;
  shDecStore(&d, negative, scale, magnitude);
  return d;
}

inline u128 shDecMagnitude(const DEC& d) {
  if constexpr (std::endian::native == std::endian::little) {
    uint64_t low;
    std::memcpy(&low, d.magnitude, sizeof low);
    return u128{d.magnitude[4]} << 64 | low;
  } else {
    u128 magnitude = 0;
    for (int i = 4; i >= 0; --i) magnitude = (magnitude << 16) | d.magnitude[i];
    return magnitude;
  }
}

constexpr bool shDecIsZero(const DEC& d) {
  return (d.magnitude[0] | d.magnitude[1] | d.magnitude[2] | d.magnitude[3] | d.magnitude[4]) == 0;
}

// Negative and not zero.
constexpr bool shDecIsNegative(const DEC& d) {
  return (d.flags & DEC_NEGATIVE) != 0 && !shDecIsZero(d);
}

inline DecExact shDecExact(const DEC& d) {
  return {WideUint(shDecMagnitude(d)), d.scale, shDecIsNegative(d)};
}

// Calls the error hook with code; returns code.
int16_t shDecReport(int16_t code);

// Reports code and gives the null result of a failed operation.
template <typename T = DEC>
T* shDecFail(int16_t code) {
  shDecReport(code);
  return nullptr;
}

// 0 for a usable operand, else -301 (null) or -303 (scale outside 0..28).
int16_t shDecCheck(const DEC* d);

// Stores value at the largest scale, at most min(value.scale,
// bounds.maxScale), whose rounded magnitude stays below 2^magnitudeBits.
// Returns 0, or -304 when not even scale 0 will do.
int16_t shDecFit(DEC* result, const DecExact& value, DecBounds bounds, DecRounding mode);

// Stores value at exactly `scale` (adding zeros or dropping digits); returns
// 0, or -304 when the magnitude would reach 2^magnitudeBits.
int16_t shDecFitAt(DEC* result, const DecExact& value, int scale, int magnitudeBits,
                   DecRounding mode);

// a at `scale` decimals, the magnitude below 2^79; 0 or -304.
int16_t shDecRescaleRound(DEC* result, const DEC& a, int scale);
int16_t shDecRescaleTrunc(DEC* result, const DEC& a, int scale);

// a + b, a - b, a × b fitted to bounds; 0 or -304.
int16_t shDecAddCore(DEC* result, const DEC& a, const DEC& b, DecBounds bounds);
int16_t shDecSubtractCore(DEC* result, const DEC& a, const DEC& b, DecBounds bounds);
int16_t shDecMultiplyCore(DEC* result, const DEC& a, const DEC& b, DecBounds bounds);

// a / b with as many decimals as fit bounds, rounded half up. Returns 0;
// -309 for a zero divisor; -304 on overflow; -305 with a zero stored when a
// non-zero quotient rounds to zero. A zero dividend is copied (its scale
// brought within bounds).
int16_t shDecDivideCore(DEC* result, const DEC& a, const DEC& b, DecBounds bounds);
