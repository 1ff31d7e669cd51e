// Whole files and library entries read into memory for the image and
// cursor readers. Library files belong to the library-file manager, which
// hands its reading over through one installable service; without it no
// library has any entry.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/win_types.h"
#include "runtime/memory/pool_heap.h"

// The largest file or entry read: no picture of a report comes near it, and
// a larger one is refused rather than read.
constexpr uint32_t SH_LARGEST_IMAGE_FILE = 16u * 1024 * 1024;

// Mode of shLoadFileBlob and shLoadLibraryBlob that asks for 20,480 spare
// bytes after the data.
constexpr int SH_BLOB_WITH_SPARE = 2;
constexpr uint32_t SH_BLOB_SPARE_BYTES = 20480;

// Reads entry `entry` of library file `library` (opened through `owner`'s
// table of open libraries when `owner` is set) into `bytes`; false when the
// library cannot be opened or has no such entry.
using ShLibraryEntryReader = bool (*)(void* owner, const char* library, const char* entry,
                                      std::vector<uint8_t>& bytes);

// Installs the library-file manager's reader (nullptr: none) and returns
// the one it replaces.
ShLibraryEntryReader shSetLibraryEntryReader(ShLibraryEntryReader reader);

// The entry `entry` from the first library of `libraries` (ended by nullptr)
// that has it; every library is looked in. Libraries opened by file name
// are opened only where the untrusted-content policy allows.
bool shReadLibraryEntry(void* owner, const char* const* libraries, const char* entry, std::vector<uint8_t>& bytes);

// The whole file `name` (a Windows path), where the untrusted-content policy
// allows it and it holds at most SH_LARGEST_IMAGE_FILE bytes.
bool shReadWholeFile(const char* name, std::vector<uint8_t>& bytes);

// The whole file, or library entry, in one block of `heap`, 20,480 bytes
// larger with SH_BLOB_WITH_SPARE; nullptr when it cannot be read.
void* shLoadFileBlob(PoolHeap* heap, uint32_t tag, const char* name, int mode);
void* shLoadLibraryBlob(PoolHeap* heap, uint32_t tag, const char* name, const char* const* libraries, int mode);
