// The report's computed fields as window-handle items: compute objects are
// registered under ids from 1001 as their names are looked up, and read for
// a row by evaluating their expressions. Computed fields have no buffer, no
// original value and no status.
#pragma once

#include <cstdint>

#include "runtime/memory/pool_heap.h"

struct DateTimeValue;
struct DEC;
struct ObjectRecord;
struct ReportObject;

// Registers compute object `object` and returns its id (1001 and up); an
// object already registered keeps its id.
int16_t gfApiRegisterCompute(ReportObject* report, ObjectRecord* object);

// The compute object of id `id`, or null when none is registered there.
ObjectRecord* gfApiComputeObject(ReportObject* report, int16_t id);

// The value of compute `id` for 0-based row `row` as display text (in the
// compute's display format): copied into `buffer` (`length` bytes, cut and
// terminated), or with `length` 0 and a heap given allocated from `heap`
// under `tag` into `*allocated`, with the text's length in `*textLength`
// when that is given. GF_API_BAD_COLUMN without such a compute, GF_API_NULL
// when there is no text.
int16_t gfApiComputeGetString(ReportObject* report, int16_t id, int32_t row, char* buffer, int length,
                              char** allocated = nullptr, PoolHeap* heap = nullptr, AllocMark tag = 0,
                              int16_t* textLength = nullptr);

// The value as a number, a decimal or a date-time; GF_API_NULL for a null
// result.
int16_t gfApiComputeGetNumber(ReportObject* report, int16_t id, int32_t row, double* out);
int16_t gfApiComputeGetDecimal(ReportObject* report, int16_t id, int32_t row, DEC* out);
int16_t gfApiComputeGetDateTime(ReportObject* report, int16_t id, int32_t row, DateTimeValue* out);

// The longest text the compute's expression can give.
int16_t gfApiComputeGetLength(ReportObject* report, int16_t id, int32_t row);

// The type class of the compute's result: 2 number, 4 date, 5 time,
// 3 datetime, 1 text, boolean and the rest; GF_API_BAD_COLUMN when unknown.
int16_t gfApiComputeGetType(ReportObject* report, int16_t id);
