// Small system helpers: shared global blocks that carry their own handle, a
// repeated call, one kept near pointer, file deletion and a hook that
// ignores its arguments.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

// A GMEM_DDESHARE | GMEM_MOVEABLE block for `bytes` bytes, locked; the word
// just before the pointer returned holds the block's handle, and the pointer
// is aligned for native records. Null when the block cannot be had. Release
// it with shShareFree.
void* shShareAlloc(uint16_t bytes);

// Unlocks and frees a block from shShareAlloc.
void shShareFree(void* pointer);

// The handle of a block from shShareAlloc.
HGLOBAL shShareHandle(const void* pointer);

// Locks a shared block again and returns the pointer past its handle word
// (null for a bad handle); shShareUnlock undoes one lock.
void* shShareLock(HGLOBAL handle);
void shShareUnlock(HGLOBAL handle);

using RepeatedCall = void* (*)(void* value, void* argument);

// Replaces `value` by call(value, argument) `count` times, stopping early
// when the value becomes null; returns the last value (null stays null).
void* shRepeatCall(void* value, RepeatedCall call, int count, void* argument);

// Keep and give back one pointer for the whole library.
void shSetNearGlobal(void* pointer);
void* shGetNearGlobal();

// Deletes a file (a Windows path). Returns 0 on success, -1 otherwise.
int shRemoveFile(const char* path);

// Takes seven words and does nothing.
void shHookIgnore7(uint16_t, uint16_t, uint16_t, uint16_t, uint16_t, uint16_t, uint16_t);
