// DEC, the engine's exact decimal number (value = ± magnitude / 10^scale),
// and its arithmetic: comparison, add, multiply, divide, remainder, power,
// exponential, logarithm and rounding. Results are rounded half up (away
// from zero) once, from the exact value, wherever digits must be dropped.
// Conversions to and from text, doubles and integers live in
// runtime/decimal/decimal_convert.h.
#pragma once

#include <cstdint>

// 14 bytes, as stored in row slots, blobs and the compiled-object image.
// Operands are accepted with any 80-bit magnitude and scales 0..28; results
// keep a scale of at most 18 and a magnitude below 2^63.
struct DEC {
  uint8_t flags;           // DEC_NEGATIVE
  uint8_t reserved;        // 0
  int16_t scale;           // decimal places
  uint16_t magnitude[5];   // 80-bit unsigned integer, least significant word first
};
static_assert(sizeof(DEC) == 14);

constexpr uint8_t DEC_NEGATIVE = 0x01;
constexpr int16_t DEC_MAX_SCALE = 28;         // operands
constexpr int16_t DEC_MAX_RESULT_SCALE = 18;  // results
constexpr int16_t DEC_ZERO_SCALE = 2;         // the scale shDecZero writes

// Error codes, reported through the error hook and returned by the
// operations that return a number.
constexpr int16_t DEC_ERR_NULL = -301;            // a required argument is null
constexpr int16_t DEC_ERR_TEXT = -302;            // null or empty text, or null text buffer
constexpr int16_t DEC_ERR_SCALE = -303;           // an operand's scale is outside 0..28
constexpr int16_t DEC_ERR_OVERFLOW = -304;
constexpr int16_t DEC_ERR_UNDERFLOW = -305;       // a non-zero computation gave zero
constexpr int16_t DEC_ERR_CHARACTER = -306;       // invalid character in a text
constexpr int16_t DEC_ERR_RANGE = -307;           // value out of range of the target
constexpr int16_t DEC_ERR_DIGITS_LOST = -308;
constexpr int16_t DEC_ERR_DIVIDE_BY_ZERO = -309;
constexpr int16_t DEC_ERR_ZERO_POWER = -310;      // zero to a power that is not positive
constexpr int16_t DEC_ERR_LOGARITHM = -311;       // logarithm of a value that is not positive
constexpr int16_t DEC_ERR_PLACES = -313;          // number of places outside 0..18

// Called as hook(code, 0) whenever an operation reports a code. The hook
// starts as an empty routine; callers rely on the return values, and tests
// install a hook to see the codes that come with a returned result (-305,
// -308). Returns the previous hook; null restores the empty routine.
using DecErrorHook = void (*)(int16_t code, int16_t reserved);
DecErrorHook shDecSetErrorHook(DecErrorHook hook);

// Every operation below validates its operands in order (null: -301, scale
// outside 0..28: -303) and then its result pointer (null: -301). Operations
// returning DEC* return the result (which may be the same object as an
// operand) or null on error; those returning a number return the error
// code. A negative flag on a zero magnitude counts as zero.

// d = 0 with scale 2. Null for a null d.
DEC* shDecZero(DEC* d);

// Copy of a with the sign flipped; a zero stays positive.
DEC* shDecNegate(DEC* result, const DEC* a);

// Copy of a with the sign bit flipped, zero or not.
DEC* shDecFlipSign(DEC* result, const DEC* a);

// -1, 0 or 1; a zero magnitude is 0 whatever its flag.
int16_t shDecSign(const DEC* a);

// The scale, 0..28.
int16_t shDecScale(const DEC* a);

// The power of ten of the leading digit (digits - scale - 1); -32767 for zero.
int16_t shDecExponent(const DEC* a);

// -1, 0 or 1 as a is below, equal to or above b, compared exactly.
int16_t shDecCompare(const DEC* a, const DEC* b);

// Copy of the smaller / larger operand (a when they are equal).
DEC* shDecMin(DEC* result, const DEC* a, const DEC* b);
DEC* shDecMax(DEC* result, const DEC* a, const DEC* b);

// a + b and a - b at the larger operand scale, lowered (with rounding) only
// as far as needed to keep the result's bounds; -304 when even scale 0 cannot
// hold it.
DEC* shDecAdd(DEC* result, const DEC* a, const DEC* b);
DEC* shDecSubtract(DEC* result, const DEC* a, const DEC* b);

// a × b at the sum of the scales (at most 18), lowered as far as the
// magnitude bound needs; -304 on overflow; -305 reported when non-zero
// operands give zero (the zero is returned).
DEC* shDecMultiply(DEC* result, const DEC* a, const DEC* b);

// a × b at the larger operand scale (above 18: -313), rounded half up or
// truncated; -304 when it does not fit there; -305 reported for a zero from
// non-zero operands.
DEC* shDecMultiplyRound(DEC* result, const DEC* a, const DEC* b);
DEC* shDecMultiplyTrunc(DEC* result, const DEC* a, const DEC* b);

// a / b with as many decimals as fit, up to 18, rounded half up. -309 for a
// zero divisor; a zero dividend is returned as it is; -304 on overflow; a
// quotient that rounds to zero reports -305 and returns null.
DEC* shDecDivide(DEC* result, const DEC* a, const DEC* b);

// a / b at the larger operand scale (above 18: -313), rounded half up or
// truncated; -309, -304 as above; a zero quotient reports -305 and is returned.
DEC* shDecDivideRound(DEC* result, const DEC* a, const DEC* b);
DEC* shDecDivideTrunc(DEC* result, const DEC* a, const DEC* b);

// a - trunc(a / b) × b, exact, with the sign of a; -309 for a zero divisor.
DEC* shDecMod(DEC* result, const DEC* a, const DEC* b);

// a to the power b. Zero to a positive power is zero (scale 2), to any other
// power -310. An integral b (at any scale) below 2^15 in magnitude is done by
// repeated squaring, a negative one through the reciprocal; a negative base
// takes the sign of the exponent's parity. Otherwise exp(b × ln a): -311 for a
// negative base, -304 when b × ln a > 43, zero with -305 when it is below -42.
DEC* shDecPower(DEC* result, const DEC* a, const DEC* b);

// e^x: -304 for x > 43; x < -42 gives zero (scale 2) and reports -305.
// Computed with 23 decimals, then fitted to the result bounds.
DEC* shDecExp(DEC* result, const DEC* x);

// Natural logarithm: -311 for x <= 0. Computed with 23 decimals.
DEC* shDecLn(DEC* result, const DEC* x);

// a at `places` decimals (0..18, else -313), rounded half up / truncated;
// -304 when the magnitude would reach 2^63.
DEC* shDecRound(DEC* result, const DEC* a, int16_t places);
DEC* shDecTruncate(DEC* result, const DEC* a, int16_t places);
