// Messages from the library's string table, formatted into pool texts.
#pragma once

#include <cstdint>

#include "platform/win_types.h"
#include "runtime/memory/pool_heap.h"

// The pool's own "Out of Memory!" message, which is never formatted so that
// reporting a lack of memory needs none.
constexpr UINT kOutOfMemoryMessage = 14001;

// Loads string `messageId` of the library's instance (up to 99 characters)
// and formats it with the arguments that follow into a new piece of `heap`
// under `tag`, owned by the caller: "%d" takes an int shown as 16 bits,
// "%ld" a LONG (32 bits), "%s" a text (null shows nothing); any other "%"
// sequence stays as it is, and so does a "%" at the end. A missing or empty
// string gives "Message <id> not in resource file.". Returns null for
// kOutOfMemoryMessage.
char* shFormatResMessage(PoolHeap* heap, uint32_t tag, UINT messageId, ...);
