// The number formatter's intermediate form of a number, the digit record, and
// the roundings that lead to it: half away from zero at a number of decimal
// places for doubles and reals, and at a number of significant digits for the
// digit string. Used only by the number formatter.
#pragma once

#include <cstdint>

struct DEC;

// The value 0.d1d2d3... x 10^decpt. Zero is the digits "0" with decpt 0.
struct DigitRecord {
  static constexpr int CAPACITY = 40;  // the longest decimal text has fewer digits

  char sign = ' ';    // '-' or ' '
  int16_t decpt = 0;  // digits before the point; below 1, minus the zeros after it
  int count = 0;      // significant digits, without leading zeros
  char digits[CAPACITY];

  // The digit at `index`; "0" past the end.
  char digit(int index) const { return index >= 0 && index < count ? digits[index] : '0'; }
};

// value x 10^places rounded half away from zero to a whole number, with the
// mantissa nudged up by 1e-16 so that a half lost in binary still rounds up.
// Returns false, leaving `units` alone, when the scaled value is too large to
// hold a fraction, so that rounding would leave the value as it is.
bool fmtRoundDoubleUnits(double value, int places, double* units);

// The real `value` rounded half away from zero at `places` decimal places in
// single precision, with a nudge of 1e-7; values too large to hold a
// fraction at that scale come back unchanged.
float fmtRoundRealPlaces(float value, int places);

// The digits of a double: at most 16 significant digits, trailing zeros
// removed; 16 digits ending in 99 or 01 are rounded to 15, so that binary
// noise does not show. Infinities count as the largest finite double.
void fmtDigitsFromDouble(DigitRecord* record, double value);

// The digits of the double units / 10^places, for whole `units` from
// fmtRoundDoubleUnits: the record fmtDigitsFromDouble gives for that double,
// found without a decimal conversion when units has at most 14 digits.
void fmtDigitsFromUnits(DigitRecord* record, double units, int places);

// The digits of a real: 8 significant digits, trailing zeros removed; 8
// digits ending in 99, 01, 98 or 02 are rounded to 7.
void fmtDigitsFromReal(DigitRecord* record, float value);

// The digits of a decimal's text, every digit of its scale kept (trailing
// zeros included). The sign is that of the value.
void fmtDigitsFromDecimal(DigitRecord* record, const DEC* value);

// Rounds the digit string to `n` (at least 1) significant digits, half up on
// the first dropped digit (a carry out of the first digit gives "1" and
// decpt + 1), and removes trailing zeros.
void fmtRoundDigits(DigitRecord* record, int n);
