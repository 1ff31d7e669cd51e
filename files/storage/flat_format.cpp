// Writing and parsing the flat storage file format. The parser trusts
// nothing it reads: files come from web pages.
#include "files/storage/flat_format.h"

#include <cstring>

#include "platform/ole/whole_file.h"

// Saves a tree of storages and streams as one run of bytes and rebuilds the tree from it.
// stgWriteFlat appends records to the root's FlatWriter, a storage's streams before its child
// storages, and stgFinishFlatFile then adds the end marker and replaces the file on disk.
// stgReadFlat walks the root's FlatReader in the same order, checking lengths against the bytes
// left. Writer and reader hang on the root alone, so recursive calls pass it along, and a null
// root marks the outermost call.
const char kFlatHeaderText[kFlatHeaderLength + 1] = "Gridform flat storage file: storages and streams, depth first, v1";
static_assert(sizeof kFlatHeaderText == kFlatHeaderLength + 1);

namespace {

// Low byte first whatever the machine: 0x12345678 is stored as 78 56 34 12.
void putNumber(FlatWriter* out, uint32_t value) {
  for (int index = 0; index < 4; ++index) out->bytes.push_back(static_cast<uint8_t>(value >> (8 * index)));
}

void putBytes(FlatWriter* out, const void* bytes, std::size_t count) {
  if (count == 0) return;
  const auto* from = static_cast<const uint8_t*>(bytes);
  out->bytes.insert(out->bytes.end(), from, from + count);
}

// The stored length counts the NUL, so "ab" is 3 followed by three bytes, and an empty name has
// length 1. takeName relies on this.
void putName(FlatWriter* out, const char* name) {
  const std::size_t length = std::strlen(name) + 1;
  putNumber(out, static_cast<uint32_t>(length));
  putBytes(out, name, length);
}

// The file name without its directories: saved files do not carry the
// author's paths.
const char* baseName(const char* path) {
  // "C:\data\book" gives "book", and "C:book" does too because ':' also ends a directory part.
  const char* base = path;
  for (const char* at = path; *at != '\0'; ++at) {
    if (*at == '\\' || *at == '/' || *at == ':') base = at + 1;
  }
  return base;
}

bool takeNumber(FlatReader* in, uint32_t* value) {
  // `at` never passes `size`, so the subtraction cannot wrap, whereas at + 4 could overflow.
  if (in->size - in->at < 4) return false;
  const uint8_t* at = in->data + in->at;
  *value = at[0] | (at[1] << 8) | (at[2] << 16) | (static_cast<uint32_t>(at[3]) << 24);
  in->at += 4;
  return true;
}

// A name record's text, in place in the reader's bytes.
bool takeName(FlatReader* in, const char** name) {
  uint32_t length = 0;
  if (!takeNumber(in, &length) || length == 0 || length > in->size - in->at) return false;
  const auto* text = reinterpret_cast<const char*>(in->data + in->at);
  // The last byte must be the only NUL. Callers can then use the text as a C string without
  // running past the record, and no name hides bytes behind an early NUL.
  if (text[length - 1] != '\0' || std::memchr(text, '\0', length - 1) != nullptr) return false;
  in->at += length;
  *name = text;
  return true;
}

// Reads one stream record after its type into a new stream of `node`.
bool readStream(StorageNode* node, FlatReader* in) {
  const char* name = nullptr;
  uint32_t size = 0;
  if (!takeName(in, &name) || !takeNumber(in, &size) || size > in->size - in->at) return false;
  // A second stream of the same name in one storage makes the file invalid.
  if (stgFindStream(node, name) != nullptr) return false;
  StreamNode* stream = nullptr;
  if (FAILED(stgNewStream(&stream, name, node))) return false;
  stgLinkStream(node, stream);
  ULONG written = 0;
  const HRESULT result = stream->Write(in->data + in->at, size, &written);
  in->at += size;
  stream->Release();
  return SUCCEEDED(result);
}

// The header also serves as the root's own record: after the fixed text come its type, name and
// child count. The name is checked but not kept.
bool readHeader(FlatReader* in, uint32_t* childCount) {
  uint32_t length = 0;
  uint32_t type = 0;
  const char* name = nullptr;
  if (!takeNumber(in, &length) || length != kFlatHeaderLength) return false;
  if (in->size - in->at < kFlatHeaderLength) return false;
  if (std::memcmp(in->data + in->at, kFlatHeaderText, kFlatHeaderLength) != 0) return false;
  in->at += kFlatHeaderLength;
  if (!takeNumber(in, &type) || (type != STGTY_STORAGE && type != STGTY_LOCKBYTES)) return false;
  return takeName(in, &name) && takeNumber(in, childCount);
}

// The body of stgReadFlat, with the depth counted.
bool readStorage(StorageNode* node, FlatReader* in, uint32_t childCount) {
  // Reads one type ahead. Streams have no count, so the first type that is not a stream ends them,
  // and it stays in in->recordType for whoever comes next: the child loop, the parent's next turn
  // or the end check in stgReadFlat.
  if (!takeNumber(in, &in->recordType)) return false;
  while (in->recordType == kFlatStreamRecord) {
    if (!readStream(node, in) || !takeNumber(in, &in->recordType)) return false;
  }
  for (uint32_t index = 0; index < childCount; ++index) {
    const char* name = nullptr;
    uint32_t grandchildren = 0;
    if (in->recordType != kFlatStorageRecord || !takeName(in, &name) || !takeNumber(in, &grandchildren)) return false;
    if (stgFindStorage(node, name) != nullptr) return false;
    StorageNode* child = nullptr;
    if (FAILED(stgNewStorage(&child, name, node, STGTY_STORAGE))) return false;
    stgLinkChild(node, child);
    // The child is still used below, so its link to `node` has to keep it alive.
    child->Release();
    // Bounds the recursion, so a deeply nested file fails instead of exhausting the stack.
    if (++in->depth > kFlatMaxDepth) return false;
    const bool good = readStorage(child, in, grandchildren);
    --in->depth;
    if (!good) return false;
  }
  return true;
}

}  // namespace

HRESULT stgWriteFlat(StorageNode* node, StorageNode* root, bool release) {
  const bool outermost = root == nullptr;
  if (outermost) root = node;
  FlatWriter* out = root->file;
  if (out == nullptr) return E_FAIL;
  if (outermost) {
    putNumber(out, kFlatHeaderLength);
    putBytes(out, kFlatHeaderText, kFlatHeaderLength);
  }
  putNumber(out, node == root ? node->statistics->type : STGTY_STORAGE);
  // The root's name is the path stgFinishFlatFile writes to, so only the root is cut to its base
  // name.
  putName(out, node == root ? baseName(node->name) : node->name);
  // The reader loops by this count, so it must match the sibling list walked below.
  putNumber(out, node->childCount);
  for (StreamNode* stream = node->firstStream; stream != nullptr;) {
    // Fetched first, because Release may free the stream.
    StreamNode* next = stream->nextStream;
    putNumber(out, kFlatStreamRecord);
    putName(out, stream->name);
    putNumber(out, stream->size);
    putBytes(out, stream->bytes, stream->size);
    if (release) stream->Release();
    stream = next;
  }
  HRESULT result = S_OK;
  for (StorageNode* child = node->firstChild; child != nullptr; child = child->nextSibling) {
    result = stgWriteFlat(child, root, release);
  }
  if (release) node->Release();
  return result;
}

// A failure does not undo anything: streams and storages linked before the bad record stay in
// `node`. The childCount passed in is replaced by the header's in the outermost call.
HRESULT stgReadFlat(StorageNode* node, StorageNode* root, uint32_t childCount) {
  const bool outermost = root == nullptr;
  if (outermost) root = node;
  FlatReader* in = root->reader;
  if (in == nullptr) return E_FAIL;
  if (outermost && !readHeader(in, &childCount)) return E_FAIL;
  if (!readStorage(node, in, childCount)) return E_FAIL;
  // The type read ahead last must be the end marker, with no bytes after it.
  if (outermost && (in->recordType != kFlatEndMarker || in->at != in->size)) return E_FAIL;
  return S_OK;
}

// Runs after stgWriteFlat and needs `root` still alive. The writer is deleted even when the
// replacement fails, so a second call finds null and returns S_OK without writing.
HRESULT stgFinishFlatFile(StorageNode* root) {
  FlatWriter* out = root->file;
  if (out == nullptr) return S_OK;
  putNumber(out, kFlatEndMarker);
  const HRESULT result = wholeFileReplace(root->name, out->bytes.data(), out->bytes.size());
  delete out;
  root->file = nullptr;
  return result;
}
