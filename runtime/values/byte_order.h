// Byte-order reversal of stored numbers in place, for records written in the
// other byte order. Each swap returns the pointer just past the value, so a
// reader can walk a record field by field.
#pragma once

#include <cstdint>

void* shSwap16(void* value);
void* shSwap32(void* value);

// A float; the second argument is ignored.
void* shSwapFloat(void* value, uint16_t ignored);

// A double.
void* shSwap64(void* value);

// A decimal: each of its seven 16-bit words is reversed on its own, and the
// pointer returned is 16 bytes on, past the decimal's slot.
void* shSwapDec(void* value);

// Copies `count` bytes of `source` into `buffer` in reverse order.
void shReverseCopy(void* buffer, const void* source, uint32_t count);

// The same for 8 bytes; returns `buffer`.
void* shReverse8(const void* source, void* buffer);
