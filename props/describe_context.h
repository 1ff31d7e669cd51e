// The state of one Describe request, as far as the source writer and the
// text helpers read it: where temporary texts go, the report the request
// addresses, and the answer text, which grows in the owner report's heap so
// that it outlives the request.
#pragma once

#include "runtime/pool_heap.h"
#include "runtime/text_buffer.h"

struct ReportObject;

struct DescribeContext {
  PoolHeap* heap;        // temporary texts of the request
  AllocMark mark;        // their tag, freed in one call when the request ends
  ReportObject* report;  // the report that the request addresses
  TextBuffer answer;     // the writers only append to it
  ReportObject* owner;   // the answer grows in this report's heap under its tag
};
