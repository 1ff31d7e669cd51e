// Axis autoscaling: turning the smallest and largest data value of an axis
// into its scale (bounds, steps, divisions and, for dates, the calendar
// unit), on linear and logarithmic number scales, in calendar units for
// dates and times, and as the first entry of a discrete axis.
#pragma once

#include <cstdint>

class BgrAxis;
class BgrValue;

// The most labels one walk of an axis' ticks yields from its first label
// (each direction of a number axis counts on its own); also the most
// divisions a round-to value may ask for before the automatic step is
// used instead. Above the 32,767 divisions an axis can be given.
constexpr int32_t BGR_TICK_CAP = 50000;

// autoscaling refused extents that are infinite or not a number, or a
// date axis was handed values that are not dates.
constexpr int16_t BGR_SCALE_REFUSED = -5;

// x cut toward zero to a 32-bit integer; beyond the range it gives the
// nearest end, and not-a-number gives 0.
int32_t bgrTruncate(double x);

// Makes `value` show through the axis' label part, deleting a holder of
// its own first.
void bgrAxisTakeLabelHolder(BgrValue* value, BgrAxis* axis);

// A copy of `value` in the axis' heap showing through its label part; null
// when memory runs out.
BgrValue* bgrAxisValueCopy(const BgrValue* value, BgrAxis* axis);

// The single entry of the graph's autoscaling pass for every axis: number
// axes (data type 2 on the values axis or a scatter graph's category axis)
// are scaled here, with a null extent counting as 0.0, and 0 returned;
// every other axis goes to bgrAutoscaleAxis. BGR_SCALE_REFUSED, the axis
// unchanged, for an extent or bound that is not finite.
int16_t bgrAutoscaleNumber(const BgrValue* dataMin, const BgrValue* dataMax, BgrAxis* axis);

// Discrete axes (series, categories of non-scatter graphs) take their first
// entry as lowValue; other axes are dispatched by data type. 0; 1 when
// autoscale is on and an extent is null (the axis unchanged); -2 no series
// 1, -3 no series name or no category list, -4 no category 1; -1 for a
// data type without a scale.
int16_t bgrAutoscaleAxis(const BgrValue* dataMin, const BgrValue* dataMax, BgrAxis* axis);

// Date and time axes: bounds copied from the data (a date-time or time
// axis starting at midnight), widened when equal, a calendar unit and step
// chosen (at least one unit), the bounds aligned to it and the divisions
// counted. 0; 1 when the data is needed and an extent is null;
// BGR_SCALE_REFUSED when a bound is not a date value or cannot be copied.
int16_t bgrAutoscaleDate(const BgrValue* dataMin, const BgrValue* dataMax, BgrAxis* axis);

// True for a common (scale type 1) or natural (2) logarithmic scale.
bool bgrAxisIsLogarithmic(const BgrAxis* axis);

// The scale transform in place: scale type 1 the common logarithm, 2 the
// natural one (each 0.0 for a value that is not above 0), others leave the
// value as it is.
void bgrAxisScale(double* value, const BgrAxis* axis);

// The inverse in place: type 1 10 to the value, 2 e to the value, 0
// unchanged, any other type 0.0.
void bgrAxisUnscale(double* value, const BgrAxis* axis);
