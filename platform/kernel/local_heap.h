// The local heap of a library's data segment. Native allocation serves every
// need a local heap met, so there is no heap to set up; LocalInit is here for
// the library start-up code that reports its result.
#pragma once

#include "platform/win_types.h"

// Prepares the local heap of `segment` between `start` and `end`. Returns
// TRUE: there is nothing that can fail.
BOOL LocalInit(UINT segment, UINT start, UINT end);
