// Reading a metafile recording back as the calls made on it, for tests that
// check what a paint drew and in what order.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gdi/gdi.h"

// One recorded call: its metafile function and its 16-bit parameters.
struct RecordedCall {
  uint16_t function;
  std::vector<int16_t> words;
};

// Ends the recording on the metafile DC `dc` and returns every call in order.
std::vector<RecordedCall> readRecordedCalls(HDC dc);
