// Positions and sizes held to the 32-bit range: a report's attributes may
// name any number, and sums of them (an object's right edge, a report's
// width) saturate at the range's ends instead of wrapping.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

// `value` held to the range of int32_t.
inline int32_t shClampToInt32(int64_t value) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// a + b, held to the range of int32_t.
inline int32_t shAddClamped(int32_t a, int32_t b) { return shClampToInt32(int64_t{a} + b); }
