// MulDiv: scaling by a fraction without intermediate overflow, rounded to the
// nearest integer, as the system computed unit conversions.
#pragma once

#include <cstdint>

// number * numerator / denominator, computed in 64 bits and rounded half away
// from zero (MulDiv(5, 1, 2) = 3, MulDiv(-5, 1, 2) = -3). Returns -1 when the
// denominator is 0 or the result does not fit an int.
int MulDiv(int number, int numerator, int denominator);

// The same rounding on 64-bit values, for callers (the GDI's mapping modes)
// that keep the wide result; the products must fit 64 bits. 0 when the
// denominator is 0.
int64_t mulDivRounded(int64_t number, int64_t numerator, int64_t denominator);
