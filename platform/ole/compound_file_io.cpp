// The compound file binary format through libgsf, a well-kept library that
// reads and writes it (sector chains, the mini stream, the directory tree)
// the way other programs expect: the tree is read whole from the file's
// bytes and written whole into memory, and our own code moves the bytes
// to and from the disk.
#include <cstring>

#include "platform/ole/ansi_utf8.h"
#include "platform/ole/compound_tree.h"
#include "platform/ole/whole_file.h"

// After our headers: GLib defines TRUE and FALSE as macros.
#include <gsf/gsf.h>

namespace {

// Storages nested deeper than this are refused as corrupt.
constexpr int kMaxDepth = 64;

// The first bytes of every compound file.
constexpr uint8_t kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

void classIdToBytes(const CLSID& id, guint8 bytes[16]) {
  for (int index = 0; index < 4; ++index) bytes[index] = static_cast<guint8>(id.Data1 >> (8 * index));
  for (int index = 0; index < 2; ++index) bytes[4 + index] = static_cast<guint8>(id.Data2 >> (8 * index));
  for (int index = 0; index < 2; ++index) bytes[6 + index] = static_cast<guint8>(id.Data3 >> (8 * index));
  std::memcpy(bytes + 8, id.Data4, 8);
}

CLSID classIdFromBytes(const guint8 bytes[16]) {
  CLSID id{};
  for (int index = 0; index < 4; ++index) id.Data1 |= static_cast<DWORD>(bytes[index]) << (8 * index);
  id.Data2 = static_cast<WORD>(bytes[4] | (bytes[5] << 8));
  id.Data3 = static_cast<WORD>(bytes[6] | (bytes[7] << 8));
  std::memcpy(id.Data4, bytes + 8, 8);
  return id;
}

// Fills `element` from the storage `source`; false when its structure is
// inconsistent (two elements of one name included). `fileSize` bounds every
// stream.
bool readStorage(GsfInfile* source, CompoundElement& element, gsf_off_t fileSize, int depth) {
  if (depth > kMaxDepth) return false;
  guint8 classBytes[16];
  if (gsf_infile_msole_get_class_id(GSF_INFILE_MSOLE(source), classBytes))
    element.classId = classIdFromBytes(classBytes);
  const int count = gsf_infile_num_children(source);
  for (int index = 0; index < count; ++index) {
    GsfInput* child = gsf_infile_child_by_index(source, index);
    if (child == nullptr) return false;
    auto node = std::make_shared<CompoundElement>();
    const char* name = gsf_infile_name_by_index(source, index);
    node->name = utf8ToAnsi(name != nullptr ? name : "");
    bool good = true;
    if (GSF_IS_INFILE(child) && gsf_infile_num_children(GSF_INFILE(child)) >= 0) {
      node->isStorage = true;
      good = readStorage(GSF_INFILE(child), *node, fileSize, depth + 1);
    } else {
      const gsf_off_t size = gsf_input_size(child);
      good = size >= 0 && size <= fileSize;
      if (good) {
        node->bytes.resize(static_cast<std::size_t>(size));
        good = size == 0 || gsf_input_read(child, static_cast<size_t>(size), node->bytes.data()) != nullptr;
      }
    }
    g_object_unref(child);
    if (!good) return false;
    // Two elements of one name (letter case aside) would leave the second
    // unreachable by name: a corrupt directory.
    for (const auto& sibling : element.children) {
      if (compoundSameName(sibling->name, node->name.c_str())) return false;
    }
    element.children.push_back(std::move(node));
  }
  return true;
}

// Writes the elements of `element` into the open storage `sink`.
bool writeStorage(GsfOutfile* sink, const CompoundElement& element) {
  guint8 classBytes[16];
  classIdToBytes(element.classId, classBytes);
  gsf_outfile_msole_set_class_id(GSF_OUTFILE_MSOLE(sink), classBytes);
  for (const auto& child : element.children) {
    GsfOutput* output = gsf_outfile_new_child(sink, ansiToUtf8(child->name).c_str(), child->isStorage);
    if (output == nullptr) return false;
    bool good = child->isStorage
                    ? writeStorage(GSF_OUTFILE(output), *child)
                    : child->bytes.empty() || gsf_output_write(output, child->bytes.size(), child->bytes.data());
    good = gsf_output_close(output) && good;
    g_object_unref(output);
    if (!good) return false;
  }
  return true;
}

// A damaged file is an answer, not news: the library's warnings about one
// are not printed.
void quietLibraryWarnings() {
  static const bool quiet = [] {
    const GLogLevelFlags levels =
        static_cast<GLogLevelFlags>(G_LOG_LEVEL_WARNING | G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_MESSAGE);
    for (const char* domain : {"libgsf", "libgsf:msole"}) {
      g_log_set_handler(
          domain, levels, [](const gchar*, GLogLevelFlags, const gchar*, gpointer) {}, nullptr);
    }
    return true;
  }();
  (void)quiet;
}

}  // namespace

HRESULT compoundReadTree(const std::string& path, std::shared_ptr<CompoundElement>* root) {
  std::vector<uint8_t> bytes;
  HRESULT result = wholeFileRead(path.c_str(), &bytes);
  if (FAILED(result)) return result;
  return compoundTreeFromBytes(bytes, root);
}

HRESULT compoundTreeFromBytes(const std::vector<uint8_t>& bytes, std::shared_ptr<CompoundElement>* root) {
  if (bytes.size() < sizeof kSignature || std::memcmp(bytes.data(), kSignature, sizeof kSignature) != 0) {
    return STG_E_FILEALREADYEXISTS;
  }
  quietLibraryWarnings();
  GsfInput* input = gsf_input_memory_new(bytes.data(), static_cast<gsf_off_t>(bytes.size()), FALSE);
  GError* error = nullptr;
  GsfInfile* file = gsf_infile_msole_new(input, &error);
  g_object_unref(input);
  if (error != nullptr) g_error_free(error);
  if (file == nullptr) return STG_E_DOCFILECORRUPT;
  auto tree = std::make_shared<CompoundElement>();
  tree->name = "Root Entry";
  tree->isStorage = true;
  const bool good = readStorage(file, *tree, static_cast<gsf_off_t>(bytes.size()), 0);
  g_object_unref(file);
  if (!good) return STG_E_DOCFILECORRUPT;
  *root = std::move(tree);
  return S_OK;
}

HRESULT compoundWriteTree(const CompoundElement& root, const std::string& path) {
  std::vector<uint8_t> bytes;
  if (!compoundTreeBytes(root, &bytes)) return STG_E_WRITEFAULT;
  return wholeFileReplace(path.c_str(), bytes.data(), bytes.size());
}

bool compoundTreeBytes(const CompoundElement& root, std::vector<uint8_t>* out) {
  GsfOutput* memory = gsf_output_memory_new();
  GsfOutfile* file = gsf_outfile_msole_new(memory);
  bool good = file != nullptr && writeStorage(file, root);
  if (file != nullptr) {
    good = gsf_output_close(GSF_OUTPUT(file)) && good;
    g_object_unref(file);
  }
  good = (gsf_output_is_closed(memory) || gsf_output_close(memory)) && good;
  if (good) {
    const guint8* bytes = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(memory));
    out->assign(bytes, bytes + gsf_output_size(memory));
  }
  g_object_unref(memory);
  return good;
}
