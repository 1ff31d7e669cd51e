// The roots of storage trees: a report file opened whatever its kind, a new
// flat file, and a tree held in a memory block.
#pragma once

#include <cstdint>

#include "files/storage/storage_node.h"

// Opens a report file. A compound file is opened by the OLE 2 storage
// library with the same arguments; any other file is read whole as a flat
// file into a file root named `name`. Opened with read access (mode's
// access bits STGM_READ), the tree refuses changes (STG_E_ACCESSDENIED) and
// is never written back; otherwise its holder's release saves it. Errors: STG_E_INVALIDPOINTER, STG_E_INVALIDNAME
// (null name), E_FAIL (the flat file cannot be read or is inconsistent), or
// the storage library's; *out is null on failure.
HRESULT stgOpenAny(const char* name, IStorage* priority, DWORD mode, SNB exclude, DWORD reserved, IStorage** out);

// Creates an empty file root, saved as a flat file when its holder releases
// it (or on Commit). A null name takes a fresh temporary file name. The file
// is made now if it does not exist; an existing file is only checked for
// writing and keeps its bytes until the save replaces them. E_FAIL and *out
// null when the file cannot be made or written.
HRESULT stgCreateFlat(const char* name, DWORD mode, DWORD reserved, IStorage** out);

// Builds a memory root named "Temp" from `size` bytes in the flat format.
// E_FAIL and *out null when the bytes are inconsistent. The root lives until
// its last release and is never written anywhere.
HRESULT stgOpenMemory(const void* data, uint32_t size, DWORD unused1, DWORD unused2, DWORD unused3, DWORD unused4,
                      IStorage** out);
