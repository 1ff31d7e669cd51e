// What the group-break pass leaves on rows: the record of the group headers
// drawn before a row and the group trailers drawn after it, and the key a
// row carries while a group sort runs.
#pragma once

#include <cstdint>

struct GroupRecord;

// Hung on a row's view state when a group starts or ends at the row; a
// zeroed pool piece of the control's pool.
struct GroupBandRecord {
  GroupRecord* firstHeader;   // it and every later group start at this row
  GroupRecord* firstTrailer;  // it and every later group end after this row
};

// A row's place before a group sort: its index, then the start row of its
// group at each level, outermost first.
struct GroupSortKey {
  int32_t index;
  int32_t startRows[];
};
