// MulDiv: scaling by a fraction without intermediate overflow, rounded to the
// nearest integer, as the system computed unit conversions.
#pragma once

// number * numerator / denominator, computed in 64 bits and rounded half away
// from zero (MulDiv(5, 1, 2) = 3, MulDiv(-5, 1, 2) = -3). Returns -1 when the
// denominator is 0 or the result does not fit an int.
int MulDiv(int number, int numerator, int denominator);
