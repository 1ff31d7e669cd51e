// Whole-file transfers for storages, which read a file in one piece when it
// is opened and write it in one piece when it is saved. A save goes to a
// temporary file in the target's directory that replaces the target only
// once every byte is written, so a full disk or a failed write leaves the
// old file as it was. Both go through the KERNEL file functions, so their
// fault points reach them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ole/ole_types.h"

// Reads the file at the Windows path `path` whole into *bytes. S_OK,
// STG_E_FILENOTFOUND when it cannot be opened, STG_E_READFAULT when it
// cannot be read in full.
HRESULT wholeFileRead(const char* path, std::vector<uint8_t>* bytes);

// Makes the file at the Windows path `path` hold exactly `size` bytes. S_OK;
// STG_E_ACCESSDENIED when the temporary file cannot be made or cannot
// replace the target; STG_E_MEDIUMFULL on a short write; STG_E_WRITEFAULT
// on a failed one. On failure the target is untouched and no temporary file
// is left behind.
HRESULT wholeFileReplace(const char* path, const uint8_t* bytes, std::size_t size);

// A native path beside the native path `native` that no file has yet, for a
// file written in full before it replaces `native`; "" when none is found.
std::string wholeFileSiblingName(const std::string& native);
