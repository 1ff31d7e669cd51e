// Conversions between DEC and decimal text, doubles, floats and the 16- and
// 32-bit integer types. Errors are reported through the decimal error hook
// (runtime/decimal/decimal.h) with the same codes. CONVASCIITODECIMAL is
// exported for other modules under that name.
#pragma once

#include <cstdint>

#include "runtime/decimal/decimal.h"

// The buffer shDecToText needs, NUL included: a sign, "0." and 28 decimals.
constexpr int DEC_TEXT_SIZE = 32;

// Reads decimal text: blanks and tabs around it, a run of "+" and "-" (any
// "-" makes it negative), digits with at most one "." and commas anywhere
// (ignored), then optionally "e" or "E", a sign and digits. Keeps up to 18
// decimals. Returns result, or null: -302 for a null or empty text, -301 for
// a null result, -306 for any other character or a second point, -307 when
// the value leaves 63 bits. Reports -308 when digits had to be rounded away,
// and -307 (returning the zero) when a non-zero value rounds to nothing at 18
// decimals. The text is only read.
extern "C" __attribute__((visibility("default"))) DEC* CONVASCIITODECIMAL(DEC* result,
                                                                         const char* text);

// Writes the value as "-123.4500": every decimal of its scale, no exponent,
// no grouping, at least one digit before the point, no sign on a zero.
// buffer must hold DEC_TEXT_SIZE bytes. Returns buffer; null for a null
// buffer (-302), or after writing "(null)" for a null value (-301) or a scale
// outside 0..28 (-303).
char* shDecToText(char* buffer, const DEC* value);

// The double with as many decimals as keep the magnitude within 63 bits (at
// most 18), trailing digits included: 1.5 gives 1.500000000000000000. Zero
// gives zero at scale 2. Returns result, or null: -301 for a null result,
// -307 (result set to zero) when |x| is below 5e-19, at least 2^63 or not a
// number.
DEC* shDecFromDouble(DEC* result, double x);

// The double at `places` decimals, rounded half up. Returns result, or null:
// -313 for places outside 0..18, -307 when it does not fit 63 bits there.
DEC* shDecFromDoubleDigits(DEC* result, double x, int16_t places);

// shDecFromDouble of the widened float.
DEC* shDecFromFloat(DEC* result, float x);

// The nearest double to the value, written to out. Returns out; null for a
// null out (-301); 0.0 is written for a null value (-301) or a bad scale (-303).
double* shDecToDouble(double* out, const DEC* value);

// As shDecToDouble, leaving the double in one global that the next call
// overwrites, and returning its address.
const double* shDecToDoubleRaw(const DEC* value);

// shDecToDouble narrowed to a float.
float* shDecToFloat(float* out, const DEC* value);

// The value rounded half up to an integer and written to out. Returns out;
// -307 (0 written, null returned) when it is out of the type's range; -308
// reported when a fraction was rounded away. A negative zero counts as zero.
int16_t* shDecToShort(int16_t* out, const DEC* value);
uint16_t* shDecToUShort(uint16_t* out, const DEC* value);
int32_t* shDecToLong(int32_t* out, const DEC* value);
uint32_t* shDecToULong(uint32_t* out, const DEC* value);

// v at scale 0. Returns result; null for a null result (-301).
DEC* shDecFromShort(DEC* result, int16_t v);
DEC* shDecFromUShort(DEC* result, uint16_t v);
DEC* shDecFromLong(DEC* result, int32_t v);
DEC* shDecFromULong(DEC* result, uint32_t v);
