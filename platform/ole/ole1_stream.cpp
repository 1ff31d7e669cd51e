// Reads the OLE 1 form of an embedded object field by field (every length
// checked against what the stream gives) and writes the class and native
// data into a storage.
#include "platform/ole/ole1_stream.h"

#include <string>
#include <vector>

#include "platform/ole/object_runtime.h"
#include "platform/ole/object_storage.h"

namespace {

constexpr DWORD kEmbeddedKind = 2;
constexpr DWORD kLongestName = 256;
constexpr char kNativeStream[] = "\1Ole10Native";

// The callback may give fewer bytes than asked, so this loops until `count` is used up: for 10
// bytes, reads of 6 and then 4 succeed. An answer of 0 (the end) or of more than was asked fails
// the whole read.
bool readAll(const Ole1Stream* stream, void* bytes, DWORD count) {
  auto* into = static_cast<unsigned char*>(bytes);
  while (count != 0) {
    const DWORD got = stream->read(stream->argument, into, count);
    if (got == 0 || got > count) return false;
    into += got;
    count -= got;
  }
  return true;
}

// Puts the number together from the lowest byte up, whatever the machine's byte order: 02 00 00 00
// gives 2.
bool readWord(const Ole1Stream* stream, DWORD* word) {
  unsigned char bytes[4];
  if (!readAll(stream, bytes, 4)) return false;
  *word = static_cast<DWORD>(bytes[0]) | static_cast<DWORD>(bytes[1]) << 8 | static_cast<DWORD>(bytes[2]) << 16 |
          static_cast<DWORD>(bytes[3]) << 24;
  return true;
}

// A counted name (its length counts the closing NUL).
bool readName(const Ole1Stream* stream, std::string* name) {
  DWORD length = 0;
  if (!readWord(stream, &length) || length > kLongestName) return false;
  // Sized to the counted length, closing NUL included; the assignment through c_str() then cuts at
  // the first NUL, so a length of 6 holding "Paint" and its NUL gives five characters. A length of
  // 0 gives an empty name.
  std::string text(length, '\0');
  if (length != 0 && !readAll(stream, text.data(), length)) return false;
  *name = text.c_str();
  return true;
}

}  // namespace

HRESULT OleConvertOle1StreamToStorage(const Ole1Stream* stream, IStorage* storage) {
  if (stream == nullptr || stream->read == nullptr || storage == nullptr) return E_INVALIDARG;
  DWORD version = 0;
  DWORD kind = 0;
  std::string className;
  std::string topic;
  std::string item;
  DWORD size = 0;
  // The chain stops at the first failure and keeps the reads in stream order. The topic and item
  // are read only to get past them to the size.
  if (!readWord(stream, &version) || !readWord(stream, &kind) || kind != kEmbeddedKind ||
      !readName(stream, &className) || !readName(stream, &topic) || !readName(stream, &item) ||
      !readWord(stream, &size)) {
    return CONVERT10_E_OLESTREAM_FMT;
  }
  std::vector<unsigned char> native(size);
  if (size != 0 && !readAll(stream, native.data(), size)) return CONVERT10_E_OLESTREAM_FMT;
  CLSID classId{};
  // The class is looked up before the storage is touched, so an unknown name leaves the storage as
  // it was.
  if (className.empty() || FAILED(CLSIDFromProgID(className.c_str(), &classId))) return REGDB_E_CLASSNOTREG;
  HRESULT result = WriteClassStg(storage, classId);
  if (FAILED(result)) return result;
  IStream* data = nullptr;
  result = storage->CreateStream(kNativeStream, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, &data);
  if (FAILED(result)) return result;
  // The stream starts with the data's size, lowest byte first, then the data: 5 bytes are stored
  // as 05 00 00 00 and the five bytes.
  const unsigned char count[4] = {static_cast<unsigned char>(size), static_cast<unsigned char>(size >> 8),
                                  static_cast<unsigned char>(size >> 16), static_cast<unsigned char>(size >> 24)};
  result = data->Write(count, 4, nullptr);
  if (SUCCEEDED(result) && size != 0) result = data->Write(native.data(), size, nullptr);
  data->Release();
  return FAILED(result) ? result : storage->Commit(0);
}
