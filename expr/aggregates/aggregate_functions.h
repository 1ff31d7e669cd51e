// The aggregate functions that run one pass over a range of primary rows:
// sums, averages, counts, first and last values, maxima and minima by value
// kind, standard deviations and variances. Each takes the evaluation
// context, the aggregate node and the rows first .. end - 1, skips the rows
// being removed and, in distinct mode, the rows whose key was seen, and
// ignores NULL values. None allocates for a number or date-time result.
#pragma once

#include <cstdint>

#include "runtime/values/date_time_value.h"

struct EvalContext;
struct ExprNode;
struct RefString;

// Node types of the aggregates that node_types.h names only by family.
constexpr uint16_t NODE_STDEV = 171;
constexpr uint16_t NODE_STDEVP = 172;
constexpr uint16_t NODE_VAR = 173;
constexpr uint16_t NODE_VARP = 174;
constexpr uint16_t NODE_MEDIAN = 217;
constexpr uint16_t NODE_MODE = 218;

// The sum of the values; 0 when there are none.
double gfAggSum(const EvalContext* ctx, const ExprNode* node, int32_t first, int32_t end);

// Their mean; NULL when there are none.
double gfAggAvg(const EvalContext* ctx, const ExprNode* node, int32_t first, int32_t end);

// The rows whose value is not NULL, by node type: 55 a number, 56 a string,
// 57 a value with a date, 58 a value with a time.
double gfAggCount(const EvalContext* ctx, const ExprNode* node, int32_t first, int32_t end, uint16_t type);

// The first value in row order (73: the first with a date, 74: the first
// with a time) and the last; NULL when there is none. A string result holds
// one reference for the caller.
double gfAggFirstNumber(const EvalContext* ctx, const ExprNode* node, int32_t first, int32_t end);
RefString* gfAggFirstString(const EvalContext* ctx, const ExprNode* node, int32_t first, int32_t end);
DateTimeValue gfAggFirstDateTime(const EvalContext* ctx, const ExprNode* node, int32_t first, int32_t end);
DateTimeValue gfAggFirstTime(const EvalContext* ctx, const ExprNode* node, int32_t first, int32_t end);
double gfAggLastNumber(const EvalContext* ctx, const ExprNode* node, int32_t first, int32_t end);
RefString* gfAggLastString(const EvalContext* ctx, const ExprNode* node, int32_t first, int32_t end);
DateTimeValue gfAggLastDateTime(const EvalContext* ctx, const ExprNode* node, int32_t first, int32_t end);
DateTimeValue gfAggLastTime(const EvalContext* ctx, const ExprNode* node, int32_t first, int32_t end);

// The greatest and smallest value: numbers numerically, strings by byte
// order (strcmp), values with a date by date and time, times by time; ties
// keep the first value found; NULL when there is none.
double gfAggMaxNumber(const EvalContext* ctx, const ExprNode* node, int32_t first, int32_t end);
RefString* gfAggMaxString(const EvalContext* ctx, const ExprNode* node, int32_t first, int32_t end);
DateTimeValue gfAggMaxDateTime(const EvalContext* ctx, const ExprNode* node, int32_t first, int32_t end);
DateTimeValue gfAggMaxTime(const EvalContext* ctx, const ExprNode* node, int32_t first, int32_t end);
double gfAggMinNumber(const EvalContext* ctx, const ExprNode* node, int32_t first, int32_t end);
RefString* gfAggMinString(const EvalContext* ctx, const ExprNode* node, int32_t first, int32_t end);
DateTimeValue gfAggMinDateTime(const EvalContext* ctx, const ExprNode* node, int32_t first, int32_t end);
DateTimeValue gfAggMinTime(const EvalContext* ctx, const ExprNode* node, int32_t first, int32_t end);

// With n values, sum S and sum of squares Q: STDEV the square root of
// (nQ - S^2) / (n(n - 1)) (0 when that is not positive), STDEVP the same over
// n^2, VAR and VARP those quotients unrooted and unclamped; each 0 for one
// value and NULL for none.
double gfAggStdev(const EvalContext* ctx, const ExprNode* node, int32_t first, int32_t end);
double gfAggStdevp(const EvalContext* ctx, const ExprNode* node, int32_t first, int32_t end);
double gfAggVar(const EvalContext* ctx, const ExprNode* node, int32_t first, int32_t end);
double gfAggVarp(const EvalContext* ctx, const ExprNode* node, int32_t first, int32_t end);
