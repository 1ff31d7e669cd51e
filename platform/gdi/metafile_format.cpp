// METAHEADER reading and writing.
#include "platform/gdi/metafile_format.h"

namespace {

// Converts the metafile header between its struct and its 18 little-endian bytes, and recognises a
// placeable header by its key. Fields are handled one at a time, so struct padding never reaches
// the bytes.
void putWord(std::vector<uint8_t>& out, DWORD value) {
  out.push_back(static_cast<uint8_t>(value & 0xFF));
  out.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

}  // namespace

std::vector<uint8_t> writeMetaHeader(const MetaHeader& header) {
  std::vector<uint8_t> out;
  putWord(out, header.type);
  putWord(out, header.headerWords);
  putWord(out, header.version);
  // The 32-bit sizes go out low word first, the order readDword expects.
  putWord(out, header.sizeWords & 0xFFFF);
  putWord(out, header.sizeWords >> 16);
  putWord(out, header.objectCount);
  putWord(out, header.maxRecordWords & 0xFFFF);
  putWord(out, header.maxRecordWords >> 16);
  putWord(out, header.parameterCount);
  return out;
}

bool readMetaHeader(const std::vector<uint8_t>& bytes, MetaHeader& header) {
  // All reads below stay within these 18 bytes.
  if (bytes.size() < 2 * kMetaHeaderWords) return false;
  const uint8_t* at = bytes.data();
  header.type = readWord(at);
  header.headerWords = readWord(at + 2);
  header.version = readWord(at + 4);
  header.sizeWords = readDword(at + 6);
  header.objectCount = readWord(at + 10);
  header.maxRecordWords = readDword(at + 12);
  header.parameterCount = readWord(at + 16);
  if (header.type != 1 && header.type != 2) return false;
  if (header.headerWords != kMetaHeaderWords) return false;
  if (header.version != 0x0100 && header.version != 0x0300) return false;
  // The size counts words and may be smaller than the buffer, but never larger: 12 words need at
  // least 24 bytes.
  return header.sizeWords >= kMetaHeaderWords && static_cast<std::size_t>(header.sizeWords) * 2 <= bytes.size();
}

bool hasPlaceableHeader(const std::vector<uint8_t>& bytes) {
  return bytes.size() >= kPlaceableHeaderBytes && readDword(bytes.data()) == kPlaceableKey;
}
