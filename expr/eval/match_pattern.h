// The compile of MATCH patterns into the runtime's pattern code, in a piece
// that grows until the code fits.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

struct PoolHeap;

// The code of `pattern` in a new piece of `heap` under `tag`, which the
// caller frees; null for a null pattern and for one the pattern compiler
// refuses. The piece starts at the pattern's length and grows by 30 bytes
// for as long as the code does not fit.
BYTE* fmtCompileMatchPattern(PoolHeap* heap, uint32_t tag, const char* pattern);
