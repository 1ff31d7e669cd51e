// One-pass aggregate functions over the counted rows of a range.
#include "expr/aggregates/aggregate_functions.h"

#include <cmath>
#include <cstring>

#include "expr/aggregates/aggregate_rows.h"
#include "runtime/values/date_compare.h"

namespace {

constexpr double kNull = EXPR_NULL_NUMBER;

// Count, sum and sum of squares of the non-NULL number values.
struct Moments {
  // The count is a double so that the products and divisors in spread are worked out in floating
  // point throughout.
  double n = 0;
  double sum = 0;
  double squares = 0;
};

// Gathers in one pass what SUM, AVG and the variance family need. The values 2, 4, NULL, 6 give n
// = 3, sum = 12 and squares = 56.
Moments moments(const EvalContext* ctx, const ExprNode* node, int32_t first, int32_t end) {
  Moments m;
  const AggNumberArgument argument(ctx, aggArgument(node));
  // The callback's result steers the scan: true goes on to the next row, false ends it. The false
  // argument before the callback asks for a forward scan.
  aggForEachRow(ctx, node, first, end, false, [&](const EvalContext* row) {
    const double value = argument.at(row);
    if (exprIsNullNumber(value)) return true;
    m.n += 1;
    m.sum += value;
    m.squares += value * value;
    return true;
  });
  return m;
}

// (nQ - S^2) / divisor(n) over the moments, 0 for one value, NULL for none.
template <typename Divisor>
double spread(const EvalContext* ctx, const ExprNode* node, int32_t first, int32_t end, Divisor divisor, bool root) {
  // For 2, 4 and 6 the numerator is 3 * 56 - 12 * 12 = 24. The sample divisor 3 * 2 gives a
  // variance of 4 and a deviation of 2; the population divisor 3 * 3 gives a variance of about
  // 2.67.
  const Moments m = moments(ctx, node, first, end);
  if (m.n == 0) return kNull;
  // One value has no spread, and the sample divisor would be 1 * 0, a division by zero.
  if (m.n == 1) return 0;
  const double quotient = (m.n * m.squares - m.sum * m.sum) / divisor(m.n);
  if (!root) return exprFiniteOrNull(quotient);
  // Rounding can leave the quotient of nearly equal values slightly below zero, where a square
  // root would be NaN; such a quotient gives 0.
  return quotient > 0 ? std::sqrt(quotient) : 0;
}

double sampleDivisor(double n) { return n * (n - 1); }
double populationDivisor(double n) { return n * n; }

// The first counted number value met scanning in the given direction.
double pickNumber(const EvalContext* ctx, const ExprNode* node, int32_t first, int32_t end, bool backwards) {
  // Stays NULL when no row is visited or when every visited value is NULL.
  double found = kNull;
  const AggNumberArgument argument(ctx, aggArgument(node));
  aggForEachRow(ctx, node, first, end, backwards, [&](const EvalContext* row) {
    found = argument.at(row);
    // Scanning goes on only while the value is NULL, so the last value read is the one wanted.
    return exprIsNullNumber(found);
  });
  return found;
}

// The scan stops at the first string that is not null, so at most one reference is held, and it
// passes to the caller.
RefString* pickString(const EvalContext* ctx, const ExprNode* node, int32_t first, int32_t end, bool backwards) {
  RefString* found = nullptr;
  const ExprNode* argument = aggArgument(node);
  aggForEachRow(ctx, node, first, end, backwards, [&](const EvalContext* row) {
    found = gfEvalStringNode(argument, row);
    return found == nullptr;
  });
  return found;
}

// `hasPart` tells whether a value counts: it has a date, or a time.
template <typename HasPart>
DateTimeValue pickDateTime(const EvalContext* ctx, const ExprNode* node, int32_t first, int32_t end, bool backwards,
                           HasPart hasPart) {
  DateTimeValue found = exprNullDateTime();
  const ExprNode* argument = aggArgument(node);
  aggForEachRow(ctx, node, first, end, backwards, [&](const EvalContext* row) {
    const DateTimeValue value = gfEvalDateTimeNode(argument, row);
    // A value lacking the wanted part is skipped and never reaches the result. A value with only a
    // date, for example, does not count when a time is sought.
    if (!hasPart(value)) return true;
    found = value;
    return false;
  });
  return found;
}

bool withDate(const DateTimeValue& value) { return exprHasDate(value); }
bool withTime(const DateTimeValue& value) { return exprHasTime(value); }

// The extreme number: `sign` 1 for the greatest, -1 for the smallest.
double extremeNumber(const EvalContext* ctx, const ExprNode* node, int32_t first, int32_t end, int sign) {
  double best = kNull;
  const AggNumberArgument argument(ctx, aggArgument(node));
  aggForEachRow(ctx, node, first, end, false, [&](const EvalContext* row) {
    const double value = argument.at(row);
    if (exprIsNullNumber(value)) return true;
    // The first value is taken without comparing, because the NULL marker is no real number to
    // compare with. The strict comparison keeps the earlier of two equal values.
    if (exprIsNullNumber(best) || (sign > 0 ? value > best : value < best)) best = value;
    return true;
  });
  return best;
}

// Holds one reference at a time, the best string so far, and hands it to the caller at the end.
// Each evaluated string either replaces the best one or is released at once.
RefString* extremeString(const EvalContext* ctx, const ExprNode* node, int32_t first, int32_t end, int sign) {
  RefString* best = nullptr;
  const ExprNode* argument = aggArgument(node);
  PoolHeap* heap = exprHeap(ctx);
  aggForEachRow(ctx, node, first, end, false, [&](const EvalContext* row) {
    RefString* value = gfEvalStringNode(argument, row);
    if (value == nullptr) return true;
    // Strings compare byte by byte, so case matters: "apple" is greater than "Zebra" because
    // lower-case letters have higher codes. Multiplying by the sign turns the order round for the
    // smallest.
    if (best == nullptr || std::strcmp(value->text, best->text) * sign > 0) {
      gfRefStringRelease(heap, best);
      best = value;
    } else {
      gfRefStringRelease(heap, value);
    }
    return true;
  });
  return best;
}

// The part test and the comparison must belong together: withDate goes with shCompareDateTime,
// withTime with shCompareTime.
template <typename HasPart, typename Compare>
DateTimeValue extremeDateTime(const EvalContext* ctx, const ExprNode* node, int32_t first, int32_t end, int sign,
                              HasPart hasPart, Compare compare) {
  DateTimeValue best = exprNullDateTime();
  bool found = false;
  const ExprNode* argument = aggArgument(node);
  aggForEachRow(ctx, node, first, end, false, [&](const EvalContext* row) {
    const DateTimeValue value = gfEvalDateTimeNode(argument, row);
    if (!hasPart(value)) return true;
    // The flag guards the first comparison, since the starting value is the NULL date-time and
    // must not compete with real ones.
    if (!found || compare(&value, &best) * sign > 0) best = value;
    found = true;
    return true;
  });
  return best;
}

}  // namespace

double gfAggSum(const EvalContext* ctx, const ExprNode* node, int32_t first, int32_t end) {
  // The sum starts at 0, so a range without values sums to 0 and not to NULL, unlike the average.
  return exprFiniteOrNull(moments(ctx, node, first, end).sum);
}

double gfAggAvg(const EvalContext* ctx, const ExprNode* node, int32_t first, int32_t end) {
  const Moments m = moments(ctx, node, first, end);
  // Without values the quotient would be 0 / 0, so NULL is returned before dividing. NULL values
  // do not count in the divisor: 2, NULL, 4 average to 3.
  return m.n == 0 ? kNull : exprFiniteOrNull(m.sum / m.n);
}

// Counts the rows whose argument is not NULL, so the result is 0, never NULL, for a range without
// values. The type must match the argument, as it selects the evaluator.
double gfAggCount(const EvalContext* ctx, const ExprNode* node, int32_t first, int32_t end, uint16_t type) {
  double count = 0;
  const ExprNode* argument = aggArgument(node);
  const AggNumberArgument number(ctx, argument);
  PoolHeap* heap = exprHeap(ctx);
  aggForEachRow(ctx, node, first, end, false, [&](const EvalContext* row) {
    bool present = false;
    switch (type) {
      case NODE_COUNT + 1: {
        RefString* value = gfEvalStringNode(argument, row);
        present = value != nullptr;
        // The string is evaluated only to see whether there is one, and its reference has to be
        // given back for every row.
        gfRefStringRelease(heap, value);
        break;
      }
      case NODE_COUNT + 2: present = exprHasDate(gfEvalDateTimeNode(argument, row)); break;
      case NODE_COUNT + 3: present = exprHasTime(gfEvalDateTimeNode(argument, row)); break;
      // Covers the plain COUNT, whose argument is a number.
      default: present = !exprIsNullNumber(number.at(row)); break;
    }
    if (present) count += 1;
    return true;
  });
  return count;
}

double gfAggFirstNumber(const EvalContext* ctx, const ExprNode* node, int32_t first, int32_t end) {
  return pickNumber(ctx, node, first, end, false);
}
RefString* gfAggFirstString(const EvalContext* ctx, const ExprNode* node, int32_t first, int32_t end) {
  return pickString(ctx, node, first, end, false);
}
DateTimeValue gfAggFirstDateTime(const EvalContext* ctx, const ExprNode* node, int32_t first, int32_t end) {
  return pickDateTime(ctx, node, first, end, false, withDate);
}
DateTimeValue gfAggFirstTime(const EvalContext* ctx, const ExprNode* node, int32_t first, int32_t end) {
  return pickDateTime(ctx, node, first, end, false, withTime);
}
// LAST is FIRST scanned from the end, so it stops at the last value that is not NULL without
// reading the rows before it.
double gfAggLastNumber(const EvalContext* ctx, const ExprNode* node, int32_t first, int32_t end) {
  return pickNumber(ctx, node, first, end, true);
}
RefString* gfAggLastString(const EvalContext* ctx, const ExprNode* node, int32_t first, int32_t end) {
  return pickString(ctx, node, first, end, true);
}
DateTimeValue gfAggLastDateTime(const EvalContext* ctx, const ExprNode* node, int32_t first, int32_t end) {
  return pickDateTime(ctx, node, first, end, true, withDate);
}
DateTimeValue gfAggLastTime(const EvalContext* ctx, const ExprNode* node, int32_t first, int32_t end) {
  return pickDateTime(ctx, node, first, end, true, withTime);
}

double gfAggMaxNumber(const EvalContext* ctx, const ExprNode* node, int32_t first, int32_t end) {
  return extremeNumber(ctx, node, first, end, 1);
}
RefString* gfAggMaxString(const EvalContext* ctx, const ExprNode* node, int32_t first, int32_t end) {
  return extremeString(ctx, node, first, end, 1);
}
DateTimeValue gfAggMaxDateTime(const EvalContext* ctx, const ExprNode* node, int32_t first, int32_t end) {
  return extremeDateTime(ctx, node, first, end, 1, withDate, shCompareDateTime);
}
DateTimeValue gfAggMaxTime(const EvalContext* ctx, const ExprNode* node, int32_t first, int32_t end) {
  return extremeDateTime(ctx, node, first, end, 1, withTime, shCompareTime);
}
// The minimum uses the same scan as the maximum, with the sign reversing the comparison.
double gfAggMinNumber(const EvalContext* ctx, const ExprNode* node, int32_t first, int32_t end) {
  return extremeNumber(ctx, node, first, end, -1);
}
RefString* gfAggMinString(const EvalContext* ctx, const ExprNode* node, int32_t first, int32_t end) {
  return extremeString(ctx, node, first, end, -1);
}
DateTimeValue gfAggMinDateTime(const EvalContext* ctx, const ExprNode* node, int32_t first, int32_t end) {
  return extremeDateTime(ctx, node, first, end, -1, withDate, shCompareDateTime);
}
DateTimeValue gfAggMinTime(const EvalContext* ctx, const ExprNode* node, int32_t first, int32_t end) {
  return extremeDateTime(ctx, node, first, end, -1, withTime, shCompareTime);
}

// The sample forms divide by n * (n - 1), the population forms by n * n. All four return NULL
// without values and 0 for a single one.
double gfAggStdev(const EvalContext* ctx, const ExprNode* node, int32_t first, int32_t end) {
  return spread(ctx, node, first, end, sampleDivisor, true);
}
double gfAggStdevp(const EvalContext* ctx, const ExprNode* node, int32_t first, int32_t end) {
  return spread(ctx, node, first, end, populationDivisor, true);
}
double gfAggVar(const EvalContext* ctx, const ExprNode* node, int32_t first, int32_t end) {
  return spread(ctx, node, first, end, sampleDivisor, false);
}
double gfAggVarp(const EvalContext* ctx, const ExprNode* node, int32_t first, int32_t end) {
  return spread(ctx, node, first, end, populationDivisor, false);
}
