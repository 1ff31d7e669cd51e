// LocalInit: nothing to prepare over native allocation.
#include "platform/kernel/local_heap.h"

BOOL LocalInit(UINT, UINT, UINT) { return TRUE; }
