// The task allocator: the IMalloc through which OLE hands memory across
// interfaces (the names Stat returns, for one). CoGetMalloc gives the
// task's allocator; CoInitialize can install one of the caller's own, as the
// system allowed, which is how a test makes allocations fail.
#pragma once

#include <cstddef>

#include "platform/ole/ole_interfaces.h"

// Installs `allocator` as the task allocator (null: the built-in one) and
// takes a reference on it. Answers S_OK.
HRESULT CoInitialize(IMalloc* allocator);

// Goes back to the built-in allocator, releasing one installed by
// CoInitialize.
void CoUninitialize();

// The task allocator, with a reference for the caller, for MEMCTX_TASK;
// any other context answers E_INVALIDARG and a null allocator.
HRESULT CoGetMalloc(DWORD memoryContext, IMalloc** out);

// A copy of `text` in task-allocator memory, or null when the allocator
// refuses (or `text` is null).
char* taskAllocatorCopyText(const char* text);

// The task allocator's Free, for code that only frees.
void taskAllocatorFree(void* block);

// Blocks of the built-in allocator not yet freed.
std::size_t taskAllocatorLiveBlocks();
