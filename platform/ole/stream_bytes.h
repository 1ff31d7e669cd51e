// Whole streams as byte vectors, and the little-endian fields the runtime's
// own streams hold: a stream is read whole and parsed with a bounds-checked
// cursor, and built whole before it is written. Private to platform/ole.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ole/ole_interfaces.h"

// Reads the whole of `stream` from its start. S_OK, or its read error.
HRESULT streamReadWhole(IStream* stream, std::vector<uint8_t>* bytes);

// Creates (replacing) the stream `name` in `storage` holding exactly `bytes`.
HRESULT storageWriteStream(IStorage* storage, const char* name, const std::vector<uint8_t>& bytes);

// Reads the whole stream `name` of `storage`; STG_E_FILENOTFOUND without one.
HRESULT storageReadStream(IStorage* storage, const char* name, std::vector<uint8_t>* bytes);

// Writes at the stream's position a text in ByteWriter::lengthPrefixedText's
// form; reads one back from the position, taking exactly its bytes.
// STG_E_READFAULT for a short or over-long (beyond `limit`) text.
HRESULT streamWriteText(IStream* stream, const std::string& text);
HRESULT streamReadText(IStream* stream, std::string* text, std::size_t limit = 0x10000);

// Appends little-endian fields.
struct ByteWriter {
  std::vector<uint8_t> bytes;
  void u32(uint32_t value);
  void raw(const void* data, std::size_t size);
  void guid(const GUID& id);
  // A 32-bit length (the NUL counted) and the text with its NUL; 0 alone
  // for an empty text.
  void lengthPrefixedText(const std::string& text);
};

// Reads little-endian fields; every read past the end fails and leaves the
// cursor failed for good, so a parser checks once at the end.
struct ByteReader {
  const std::vector<uint8_t>& bytes;
  std::size_t at = 0;
  bool failed = false;
  uint32_t u32();
  bool raw(void* data, std::size_t size);
  GUID guid();
  // A text written by lengthPrefixedText; `limit` bounds its length.
  std::string lengthPrefixedText(std::size_t limit = 0x10000);
  std::size_t left() const { return failed ? 0 : bytes.size() - at; }
};
