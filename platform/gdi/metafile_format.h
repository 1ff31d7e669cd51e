// The byte layout of a Windows metafile's header (METAHEADER, 9 words,
// little-endian) and the placeable header that may precede it in a file,
// read and written field by field. Internal to the GDI.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/win_types.h"

constexpr int kMetaHeaderWords = 9;
constexpr std::size_t kPlaceableHeaderBytes = 22;
constexpr DWORD kPlaceableKey = 0x9AC6CDD7;

struct MetaHeader {
  WORD type = 1;              // 1 memory, 2 disk
  WORD headerWords = kMetaHeaderWords;
  WORD version = 0x0300;
  DWORD sizeWords = 0;        // the whole metafile, header included
  WORD objectCount = 0;       // slots of the object table
  DWORD maxRecordWords = 0;
  WORD parameterCount = 0;
};

std::vector<uint8_t> writeMetaHeader(const MetaHeader& header);

// Reads and checks the header at the start of `bytes`: a known type,
// version and header size, and a size that fits in `bytes`. False otherwise.
bool readMetaHeader(const std::vector<uint8_t>& bytes, MetaHeader& header);

// Whether `bytes` start with the placeable header's key.
bool hasPlaceableHeader(const std::vector<uint8_t>& bytes);

// Little-endian readers over a byte vector; the caller checks the bounds.
inline WORD readWord(const uint8_t* at) { return static_cast<WORD>(at[0] | (at[1] << 8)); }
inline DWORD readDword(const uint8_t* at) { return readWord(at) | (static_cast<DWORD>(readWord(at + 2)) << 16); }
