// Value positions along a continuous axis: the pixel of a number on a
// linear or logarithmic scale or of a date or time in the axis' step unit
// between two pixel ends (the second may lie below the first), the origin's
// pixel, the minor ticks inside a logarithmic decade, and the two ends of a
// tick mark by its style. The axis is only read.
#pragma once

#include <cstdint>

class BgrAxis;
class BgrValue;

// The pixel of `number` between p0 (the minimum) and p1 (the maximum),
// clamped to the axis; p0 for a zero range or a number that is not one; a
// number not above 0 on a logarithmic axis lies at the origin (p0 without
// one).
int32_t bgrNumberToPixel(const BgrAxis* axis, int32_t p0, int32_t p1, double number);

// The same position unrounded, into *out; returns out.
double* bgrNumberToPoint(int32_t p0, int32_t p1, double number, double* out, const BgrAxis* axis);

// The pixel (point) of 0, or of 1 on a logarithmic axis; -1 when the axis
// does not reach it.
int32_t bgrAxisOriginPixel(int32_t p0, int32_t p1, const BgrAxis* axis);
int16_t bgrAxisOriginPoint(int32_t p0, int32_t p1, double* out, const BgrAxis* axis);

// The pixel of any value: p0 for null, numbers as above, dates and times
// measured from lowValue in the axis' step unit (p0 below lowValue, p1
// above highValue, p0 for a span under 1e-7 units or another unit).
int32_t bgrValueToPixel(const BgrAxis* axis, int32_t p0, int32_t p1, const BgrValue* value);

// The pixel of multiplier m's minor tick between the decade pixels a and b:
// a below 2, b above 9.
int32_t bgrLogMinorTickPos(int32_t a, int32_t b, int32_t m, const BgrAxis* axis);

// The ends of a major (minor) tick mark across the axis at `position`, by
// the tick style (1 inside, 2 outside, 3 across, other none) and its
// length; direction +1 when the plot lies toward smaller coordinates, -1
// otherwise. 0.
int16_t bgrMajorTickSpan(int32_t position, int16_t direction, int32_t* startOut, int32_t* endOut,
                         const BgrAxis* axis);
int16_t bgrMinorTickSpan(int32_t position, int16_t direction, int32_t* startOut, int32_t* endOut,
                         const BgrAxis* axis);
