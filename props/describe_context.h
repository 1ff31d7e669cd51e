// The state of one Describe request: where its temporary pieces go, the
// request's tokens, the report its items address, and the answer, which
// grows in the owner report's heap so that it outlives the request. The
// first fields are the ones the source writer reads when it writes into an
// answer of its own.
#pragma once

#include <cstdint>

#include "runtime/memory/pool_heap.h"
#include "runtime/text/text_buffer.h"

struct ObjectRecord;
struct ReportObject;
struct TokenStream;

struct DescribeContext {
  PoolHeap* heap;        // temporary pieces of the request
  AllocMark mark;        // their tag, freed in one call when the request ends
  TokenStream* lexer;    // over the request text; null for the source writer
  ReportObject* report;  // the report that the items address
  TextBuffer answer;     // the writers only append to it
  // Counter of generated object names, 0 until first used in the request.
  uint32_t nameSeed;
  // The control's own crosstab report while the items address its source
  // report, else null.
  ReportObject* crosstabReport;
  ReportObject* owner;   // the answer grows in this report's heap under its tag
  ObjectRecord* object;  // found by the last object or column item, or null
  int16_t columnNumber;  // found by the last column item
};
