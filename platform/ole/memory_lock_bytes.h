// Byte arrays in global memory, the ground of storages kept in memory: an
// object saved into a block that travels as a data block, the clipboard or
// a blob, and opened again from one.
#pragma once

#include "platform/ole/object_interfaces.h"

// A byte array over the global memory `memory` (0: a new empty block),
// whose size is the block's size. With `deleteOnRelease` the block is freed
// with the array; otherwise it stays the caller's. E_OUTOFMEMORY when no
// block can be had, E_INVALIDARG for a null out pointer.
HRESULT CreateILockBytesOnHGlobal(HGLOBAL memory, BOOL deleteOnRelease, ILockBytes** out);

// The global memory under a byte array made by CreateILockBytesOnHGlobal;
// E_INVALIDARG for any other.
HRESULT GetHGlobalFromILockBytes(ILockBytes* bytes, HGLOBAL* memory);
