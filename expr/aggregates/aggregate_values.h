// Aggregate lists and their computed values: the aggregates of one range
// (the report, the page, the objects, a group level), and the array of their
// values, whose string and cumulative-sum values are shared by reference.
#pragma once

#include <cstdint>

struct ExprNode;
struct PoolHeap;
struct ReportObject;

// The aggregates of one range; the slot of an aggregate is its index.
struct AggregateList {
  int16_t count;
  int16_t cumulative;  // set once a cumulative sum is in the list
  ExprNode* slots[];   // the aggregate node each slot computes
};

// The computed values of a list, one per slot, null until computed: a double
// for numbers, a RefString for strings, a DateTimeValue for dates and times,
// a CumulativeSumHolder for a cumulative sum.
struct AggregateValues {
  int16_t count;   // the list's count
  // Holders beyond the first: every row of a group holds its group's one
  // array. Zero for an array with one holder, as every array starts.
  int32_t shares;
  void* values[];
};

// The running sums of a cumulative sum over rows first .. end - 1, shared by
// reference; the sums follow the holder in the same piece.
struct CumulativeSumHolder {
  int32_t firstRow;
  int32_t endRow;  // exclusive
  int32_t references;
  double* sums;
};

// Drops one reference of a cumulative-sum holder of `heap`, freeing it at
// zero.
void gfAggReleaseHolder(PoolHeap* heap, CumulativeSumHolder* holder);

// Drops one holder of the values array `values` of `list`, computed in the
// pool of `control`; the last holder frees it: string results and
// cumulative-sum holders lose one reference and are freed at zero, every
// other value is freed. Null is ignored.
void gfAggFreeValues(ReportObject* control, const AggregateList* list, AggregateValues* values);
