// Whole-stream transfers and the little-endian cursor of the runtime's own
// streams.
#include "platform/ole/stream_bytes.h"

#include <cstring>

// Rewinds first, so the stream's earlier position does not matter, and leaves it at the end. A
// stream of 5000 bytes arrives as 4096, then 904, then a read of 0 that ends the loop. On a failed
// read, `bytes` keeps what came before it.
HRESULT streamReadWhole(IStream* stream, std::vector<uint8_t>* bytes) {
  bytes->clear();
  LARGE_INTEGER start{};
  HRESULT result = stream->Seek(start, STREAM_SEEK_SET, nullptr);
  if (FAILED(result)) return result;
  uint8_t buffer[4096];
  for (;;) {
    ULONG got = 0;
    result = stream->Read(buffer, sizeof buffer, &got);
    if (FAILED(result)) return result;
    // Ends on a count of zero and not on a short read, which may still be followed by more data.
    if (got == 0) return S_OK;
    bytes->insert(bytes->end(), buffer, buffer + got);
  }
}

// STGM_CREATE replaces an element that already has this name. The stream is released whether or
// not the write worked.
HRESULT storageWriteStream(IStorage* storage, const char* name, const std::vector<uint8_t>& bytes) {
  IStream* stream = nullptr;
  HRESULT result =
      storage->CreateStream(name, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, &stream);
  if (FAILED(result)) return result;
  ULONG written = 0;
  result = stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written);
  stream->Release();
  // A stream may report success yet take fewer bytes; that becomes an error here, while a failed
  // write keeps its own code.
  if (SUCCEEDED(result) && written != bytes.size()) result = STG_E_MEDIUMFULL;
  return result;
}

// If the stream cannot be opened, `bytes` is left as it was; once open, it is cleared and
// refilled.
HRESULT storageReadStream(IStorage* storage, const char* name, std::vector<uint8_t>* bytes) {
  IStream* stream = nullptr;
  HRESULT result = storage->OpenStream(name, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream);
  if (FAILED(result)) return result;
  result = streamReadWhole(stream, bytes);
  stream->Release();
  return result;
}

// Shifts make the order independent of the machine: 0x12345678 is stored as 78 56 34 12.
void ByteWriter::u32(uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<uint8_t>(value >> shift));
}

void ByteWriter::raw(const void* data, std::size_t size) {
  const auto* from = static_cast<const uint8_t*>(data);
  bytes.insert(bytes.end(), from, from + size);
}

// Writes 16 bytes, the integers low byte first and Data4 as it stands. IID_IStorage starts with 0B
// 00 00 00 and ends with C0 00 00 00 00 00 00 46.
void ByteWriter::guid(const GUID& id) {
  u32(id.Data1);
  bytes.push_back(static_cast<uint8_t>(id.Data2));
  bytes.push_back(static_cast<uint8_t>(id.Data2 >> 8));
  bytes.push_back(static_cast<uint8_t>(id.Data3));
  bytes.push_back(static_cast<uint8_t>(id.Data3 >> 8));
  raw(id.Data4, sizeof id.Data4);
}

// The count includes the closing null: "abc" becomes 04 00 00 00 61 62 63 00. An empty text is a
// zero count alone, without a null.
void ByteWriter::lengthPrefixedText(const std::string& text) {
  if (text.empty()) {
    u32(0);
    return;
  }
  u32(static_cast<uint32_t>(text.size() + 1));
  raw(text.c_str(), text.size() + 1);
}

// Gives 0 when too few bytes are left, the same as a stored 0, so callers check `failed` to tell
// them apart.
uint32_t ByteReader::u32() {
  uint8_t field[4] = {};
  if (!raw(field, sizeof field)) return 0;
  return static_cast<uint32_t>(field[0]) | static_cast<uint32_t>(field[1]) << 8 |
         static_cast<uint32_t>(field[2]) << 16 | static_cast<uint32_t>(field[3]) << 24;
}

bool ByteReader::raw(void* data, std::size_t size) {
  // Subtracting avoids the overflow that at + size could have with a huge size. `failed` stays
  // set, so after one short read the later ones fail too, and a caller can check once at the end.
  if (failed || bytes.size() - at < size) {
    failed = true;
    return false;
  }
  std::memcpy(data, bytes.data() + at, size);
  at += size;
  return true;
}

GUID ByteReader::guid() {
  GUID id{};
  uint8_t field[16] = {};
  if (!raw(field, sizeof field)) return id;
  // The top byte is widened before its shift, as shifting it as an int could run into the sign
  // bit.
  id.Data1 = static_cast<DWORD>(field[0] | field[1] << 8 | field[2] << 16) | static_cast<DWORD>(field[3]) << 24;
  id.Data2 = static_cast<WORD>(field[4] | field[5] << 8);
  id.Data3 = static_cast<WORD>(field[6] | field[7] << 8);
  std::memcpy(id.Data4, field + 8, 8);
  return id;
}

// Checks the count against both `limit` and the bytes left before using it. The position passes
// the whole field even if a null ends the text early: a count of 4 over "ab" and two nulls gives
// "ab" and moves on by 4.
std::string ByteReader::lengthPrefixedText(std::size_t limit) {
  const uint32_t length = u32();
  if (failed || length == 0) return {};
  if (length > limit || length > left()) {
    failed = true;
    return {};
  }
  std::string text(reinterpret_cast<const char*>(bytes.data() + at), length);
  at += length;
  const std::size_t end = text.find('\0');
  if (end != std::string::npos) text.resize(end);
  return text;
}

// Count and text go out in a single Write at the stream's current position.
HRESULT streamWriteText(IStream* stream, const std::string& text) {
  ByteWriter writer;
  writer.lengthPrefixedText(text);
  ULONG written = 0;
  const HRESULT result = stream->Write(writer.bytes.data(), static_cast<ULONG>(writer.bytes.size()), &written);
  return SUCCEEDED(result) && written != writer.bytes.size() ? STG_E_MEDIUMFULL : result;
}

// Reads at the current position and stops right after the text, so further fields can follow.
// Unlike streamReadWhole it does not rewind.
HRESULT streamReadText(IStream* stream, std::string* text, std::size_t limit) {
  text->clear();
  std::vector<uint8_t> field(4);
  ULONG got = 0;
  HRESULT result = stream->Read(field.data(), 4, &got);
  if (FAILED(result)) return result;
  ByteReader lengthReader{field};
  const uint32_t length = got == 4 ? lengthReader.u32() : 0;
  // Checked before the buffer is made, so a damaged count cannot ask for up to 4 GB.
  if (got != 4 || length > limit) return STG_E_READFAULT;
  if (length == 0) return S_OK;
  std::vector<uint8_t> bytes(length);
  result = stream->Read(bytes.data(), length, &got);
  if (FAILED(result)) return result;
  if (got != length) return STG_E_READFAULT;
  // strnlen stops at the first null or at `length`, so a stored text without a closing null is not
  // read past its end.
  text->assign(reinterpret_cast<const char*>(bytes.data()), strnlen(reinterpret_cast<const char*>(bytes.data()), length));
  return S_OK;
}
