// MATCH patterns: compile, grow, compile again.
#include "expr/eval/match_pattern.h"

#include <cstring>

#include "runtime/memory/pool_heap.h"
#include "runtime/text/regex.h"

namespace {

// Compiles a pattern into a piece of guessed size and retries with more room until the code fits,
// the pattern is refused or the size passes the limit.
constexpr uint32_t kGrowth = 30;
// The pattern compiler counts its buffer in 16 bits.
constexpr uint32_t kLargestCode = 32767;

}  // namespace

BYTE* fmtCompileMatchPattern(PoolHeap* heap, uint32_t tag, const char* pattern) {
  if (pattern == nullptr) return nullptr;
  uint32_t size = static_cast<uint32_t>(std::strlen(pattern));
  BYTE* code = nullptr;
  for (;;) {
    if (size > kLargestCode) break;
    // An empty pattern still gets a piece of one byte, though the compiler is told 0.
    code = static_cast<BYTE*>(shPoolRealloc(heap, code, size == 0 ? 1 : size, tag));
    int16_t result = shRegexCompile(static_cast<int16_t>(size), pattern, code);
    if (result == 0) return code;
    if (result != REGEX_ERR_BUFFER) break;
    size += kGrowth;
  }
  shPoolFree(heap, code);
  return nullptr;
}
