// Global memory of our KERNEL: blocks named by 16-bit handles, locked to get
// a pointer. Block storage is aligned for any native record. A freed handle
// goes to the back of a queue and is handed out again only after every other
// free handle, so stale handles are caught by GlobalSize/GlobalLock rather than
// silently aliasing a new block.
#pragma once

#include <cstddef>

#include "platform/win_types.h"

constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_NOCOMPACT = 0x0010;
constexpr UINT GMEM_NODISCARD = 0x0020;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GMEM_MODIFY = 0x0080;
constexpr UINT GMEM_DISCARDABLE = 0x0100;
constexpr UINT GMEM_NOT_BANKED = 0x1000;
constexpr UINT GMEM_SHARE = 0x2000;
constexpr UINT GMEM_DDESHARE = 0x2000;
constexpr UINT GMEM_NOTIFY = 0x4000;
constexpr UINT GMEM_LOWER = GMEM_NOT_BANKED;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
constexpr UINT GPTR = GMEM_FIXED | GMEM_ZEROINIT;

// GlobalFlags: the lock count in the low byte, then these.
constexpr UINT GMEM_LOCKCOUNT = 0x00FF;
constexpr UINT GMEM_DISCARDED = 0x4000;

// The largest block global memory hands out. A request beyond it fails at
// once, so that callers can tell a size that can never be had from a lack of
// memory that may pass.
constexpr DWORD GLOBAL_LARGEST_BLOCK = 0x7FFF0000;

// The number of handles global memory has (1 to 65,535); GlobalAlloc fails
// while every one names a live block.
constexpr std::size_t GLOBAL_HANDLE_COUNT = 0xFFFF;

// Allocates `bytes` (0 is allowed and gives a block of size 0). Returns 0 when
// no memory or no handle can be had, the size is beyond GLOBAL_LARGEST_BLOCK,
// or the FaultPoint::GlobalAlloc point fires.
HGLOBAL GlobalAlloc(UINT flags, DWORD bytes);

// Resizes a block, keeping its contents (new bytes zeroed under
// GMEM_ZEROINIT). The handle stays the same; the block's address may change.
// With GMEM_MODIFY only the flags change. Returns 0 on failure (a size beyond
// GLOBAL_LARGEST_BLOCK fails at once), leaving the block as it was.
HGLOBAL GlobalReAlloc(HGLOBAL block, DWORD bytes, UINT flags);

// Frees a block. Returns 0 on success, the handle itself when it names no
// live block.
HGLOBAL GlobalFree(HGLOBAL block);

// Returns the block's address and counts one lock; nullptr for a bad handle.
void* GlobalLock(HGLOBAL block);

// Drops one lock. Returns TRUE while the block is still locked.
BOOL GlobalUnlock(HGLOBAL block);

// The block's size in bytes, 0 for a bad handle.
DWORD GlobalSize(HGLOBAL block);

// The allocation flags and lock count of a block, 0 for a bad handle.
UINT GlobalFlags(HGLOBAL block);

// The handle of the block holding `address` (its first byte), 0 if none.
HGLOBAL GlobalHandle(const void* address);

// Copies `bytes` between blocks of any size (no 64 KB segment limit here).
void hmemcpy(void* destination, const void* source, long bytes);

// The number of live blocks: lets tests show that an owner freed everything.
std::size_t globalLiveBlockCount();
