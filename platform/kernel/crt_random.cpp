// The run-time generator's 32-bit state, wrapping as the original's did.
#include "platform/kernel/crt_random.h"

#include <cstdint>

namespace {

uint32_t state = 1;

}  // namespace

int crtRand() {
  state = state * 214013u + 2531011u;
  return static_cast<int>((state >> 16) & 0x7FFF);
}

void crtSrand(unsigned int seed) { state = seed; }
