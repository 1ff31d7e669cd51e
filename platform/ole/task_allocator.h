// The task allocator: the IMalloc through which OLE hands memory across
// interfaces (the names Stat returns, for one). CoGetMalloc gives the
// task's allocator; CoInitialize can install one of the caller's own, as the
// system allowed, which is how a test makes allocations fail.
#pragma once

#include <cstddef>

#include "platform/ole/ole_interfaces.h"

// Counts one initialisation of the libraries, as OleInitialize does
// (object_runtime.h): the first one installs `allocator` as the task
// allocator (null: the built-in one) with a reference on it and answers
// S_OK; later ones answer S_FALSE and keep the allocator.
HRESULT CoInitialize(IMalloc* allocator);

// Counts one initialisation less, as OleUninitialize does; the last one
// goes back to the built-in allocator, releasing one CoInitialize installed.
void CoUninitialize();

// Installs `allocator` as the task allocator (null: the built-in one),
// taking a reference on it and releasing the one it replaces.
void taskAllocatorInstall(IMalloc* allocator);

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
