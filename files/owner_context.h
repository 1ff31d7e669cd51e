// The owner context: the record of the embedding host on whose behalf a
// report is built, handed from report to report. The syntax compiler reads
// only whether the host wants errors without message boxes.
#pragma once

#include <cstdint>

struct OwnerContext {
  uint32_t noMessageBoxes;  // nonzero: errors go to the caller's buffer only
};
