// Number conversions of the C run time as the engine knew them: results of
// 32 bits and plain decimal number texts (no hexadecimal, infinity or NaN
// spellings), whatever the native run time accepts.
#pragma once

#include <cstdint>

// strtol and strtoul with 32-bit results: a value out of range gives the
// nearest limit (the unsigned limit for strtoul) and sets errno to ERANGE; a
// minus sign before an unsigned number negates it modulo 2^32. `end` (may be
// null) receives the first character not used.
int32_t shStrToL(const char* text, char** end, int radix);
uint32_t shStrToUL(const char* text, char** end, int radix);

// atof and strtod: leading white space, an optional sign, digits with an
// optional point and an optional exponent. The double goes into `result`,
// which is returned; a text without a number gives 0 (and `end` = `text`).
// Overflow gives +-HUGE_VAL and sets errno to ERANGE.
double* shAtof(double* result, const char* text);
double* shStrToD(double* result, const char* text, char** end);

// atol and atoi: leading blanks and tabs, an optional sign, then digits; the
// value wraps modulo 2^32.
int32_t shAtol(const char* text);
int shAtoi(const char* text);

// Skips white space, then accumulates decimal digits up to the first other
// character; no sign. The value wraps at the result's width.
uint16_t shDecimalToShort(const char* text);
uint32_t shDecimalToLong(const char* text);
