// Class identifiers of storages and streams, and the "\1CompObj" stream.
#include "platform/ole/object_storage.h"

#include "platform/ole/object_runtime.h"
#include "platform/ole/stream_bytes.h"
#include "platform/ole/task_allocator.h"
#include "platform/user/clipboard.h"

namespace {

constexpr char kCompObjStream[] = "\1CompObj";
constexpr uint32_t kCompObjMark = 0xFFFE0001;
constexpr uint32_t kCompObjVersion = 0x00000A03;
constexpr uint32_t kPredefinedFormat = 0xFFFFFFFF;
// Bounds both the name buffer used when writing and the longest stored name accepted when reading.
constexpr std::size_t kFormatNameSize = 256;

}  // namespace

// The first number tells the reader what follows: 0 for no format, 0xFFFFFFFF ahead of a plain
// number, otherwise the length of a name. Format 2 is stored as 0xFFFFFFFF, then 2. A format from
// 0xC000 up whose name cannot be found is stored as a number too.
void writeClipboardFormat(ByteWriter& writer, CLIPFORMAT format) {
  char name[kFormatNameSize] = {};
  if (format == 0) {
    writer.u32(0);
  } else if (format < 0xC000 || GetClipboardFormatName(format, name, sizeof name) == 0) {
    writer.u32(kPredefinedFormat);
    writer.u32(format);
  } else {
    writer.lengthPrefixedText(name);
  }
}

// Answers 0 both for no format and for a failed read, so callers must look at reader.failed to
// tell them apart. The two marker values are tested before the length check, which would refuse
// them as too long.
CLIPFORMAT readClipboardFormat(ByteReader& reader) {
  const uint32_t marker = reader.u32();
  if (marker == 0 || reader.failed) return 0;
  if (marker == kPredefinedFormat || marker == 0xFFFFFFFE) return static_cast<CLIPFORMAT>(reader.u32());
  // Must come before the copy below, which takes `marker` bytes straight from the buffer with no
  // check of its own.
  if (marker > kFormatNameSize || marker > reader.left()) {
    reader.failed = true;
    return 0;
  }
  std::string name(reinterpret_cast<const char*>(reader.bytes.data() + reader.at), marker);
  reader.at += marker;
  name.resize(name.find('\0') == std::string::npos ? name.size() : name.find('\0'));
  // A registered format's number can differ between sessions, so the stored name is registered
  // again to get the current one.
  return static_cast<CLIPFORMAT>(RegisterClipboardFormat(name.c_str()));
}

HRESULT ReadClassStg(IStorage* storage, CLSID* classId) {
  if (storage == nullptr || classId == nullptr) return E_INVALIDARG;
  *classId = CLSID_NULL;
  STATSTG record{};
  // Without the name, Stat hands back no allocated text that would have to be freed here.
  const HRESULT result = storage->Stat(&record, STATFLAG_NONAME);
  if (SUCCEEDED(result)) *classId = record.clsid;
  return result;
}

HRESULT WriteClassStg(IStorage* storage, REFCLSID classId) {
  if (storage == nullptr) return E_INVALIDARG;
  return storage->SetClass(classId);
}

HRESULT WriteClassStm(IStream* stream, REFCLSID classId) {
  if (stream == nullptr) return E_INVALIDARG;
  ByteWriter writer;
  writer.guid(classId);
  ULONG written = 0;
  const HRESULT result = stream->Write(writer.bytes.data(), static_cast<ULONG>(writer.bytes.size()), &written);
  // A short write counts as a failure even when the stream reports success.
  return SUCCEEDED(result) && written != writer.bytes.size() ? STG_E_MEDIUMFULL : result;
}

HRESULT ReadClassStm(IStream* stream, CLSID* classId) {
  if (stream == nullptr || classId == nullptr) return E_INVALIDARG;
  *classId = CLSID_NULL;
  std::vector<uint8_t> bytes(16);
  ULONG got = 0;
  const HRESULT result = stream->Read(bytes.data(), 16, &got);
  if (FAILED(result)) return result;
  if (got != 16) return STG_E_READFAULT;
  ByteReader reader{bytes};
  *classId = reader.guid();
  return S_OK;
}

// The class comes from the storage itself, so WriteClassStg must run first for the stream to carry
// it. The field order here must stay in step with ReadFmtUserTypeStg.
HRESULT WriteFmtUserTypeStg(IStorage* storage, CLIPFORMAT format, const char* userType) {
  if (storage == nullptr) return E_INVALIDARG;
  CLSID classId{};
  HRESULT result = ReadClassStg(storage, &classId);
  if (FAILED(result)) return result;
  std::string progId;
  char* text = nullptr;
  // A class without a ProgID is no error: the text stays empty and is written as such.
  if (SUCCEEDED(ProgIDFromCLSID(classId, &text))) {
    progId = text;
    taskAllocatorFree(text);
  }
  ByteWriter writer;
  writer.u32(kCompObjMark);
  writer.u32(kCompObjVersion);
  writer.u32(0xFFFFFFFF);
  writer.guid(classId);
  writer.lengthPrefixedText(userType != nullptr ? userType : "");
  writeClipboardFormat(writer, format);
  writer.lengthPrefixedText(progId);
  return storageWriteStream(storage, kCompObjStream, writer.bytes);
}

HRESULT ReadFmtUserTypeStg(IStorage* storage, CLIPFORMAT* format, char** userType) {
  if (format != nullptr) *format = 0;
  if (userType != nullptr) *userType = nullptr;
  if (storage == nullptr) return E_INVALIDARG;
  std::vector<uint8_t> bytes;
  HRESULT result = storageReadStream(storage, kCompObjStream, &bytes);
  if (FAILED(result)) return result;
  ByteReader reader{bytes};
  // These three numbers and the class are read only to reach the user type; their values are not
  // compared with anything.
  reader.u32();
  reader.u32();
  reader.u32();
  reader.guid();
  const std::string type = reader.lengthPrefixedText();
  const CLIPFORMAT stored = readClipboardFormat(reader);
  // Tested before either result is stored, so a malformed stream leaves the caller with 0 and
  // null.
  if (reader.failed) return STG_E_DOCFILECORRUPT;
  if (format != nullptr) *format = stored;
  if (userType != nullptr && !type.empty()) {
    *userType = taskAllocatorCopyText(type.c_str());
    if (*userType == nullptr) return E_OUTOFMEMORY;
  }
  return S_OK;
}
