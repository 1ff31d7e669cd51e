// Field-by-field comparison of date and time values.
#include "runtime/values/date_compare.h"

namespace {

int compareMicroseconds(const DateTimeValue* left, const DateTimeValue* right) {
  auto leftValue = static_cast<int32_t>(left->microseconds);
  auto rightValue = static_cast<int32_t>(right->microseconds);
  return leftValue < rightValue ? -1 : (leftValue > rightValue ? 1 : 0);
}

int compareTimeFields(const DateTimeValue* left, const DateTimeValue* right) {
  if (int difference = left->hour - right->hour) return difference;
  if (int difference = left->minute - right->minute) return difference;
  if (int difference = left->second - right->second) return difference;
  return compareMicroseconds(left, right);
}

}  // namespace

int shCompareDate(const DateTimeValue* left, const DateTimeValue* right) {
  if (int difference = left->year - right->year) return difference;
  if (int difference = left->month - right->month) return difference;
  return left->day - right->day;
}

int shCompareDateTime(const DateTimeValue* left, const DateTimeValue* right) {
  if (int difference = shCompareDate(left, right)) return difference;
  return compareTimeFields(left, right);
}

int shCompareTime(const DateTimeValue* left, const DateTimeValue* right) { return compareTimeFields(left, right); }
