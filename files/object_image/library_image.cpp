// Images stored as library entries: finding the entry in a report's list of
// libraries, reading it and its companion entry of OLE data whole, and
// loading the "ZGF0606" container.
#include <string>

#include "files/library/library_manager.h"
#include "files/object_image/image_reader.h"
#include "files/object_image/image_writer.h"

namespace {

// The largest entry read as an image or its companion; an entry is bounded
// by the library's size already, this keeps every piece made from it within
// what a pool piece can hold.
constexpr uint32_t LARGEST_IMAGE_ENTRY = 1u << 30;

// `name` with ".gfo" appended when it has no full stop.
std::string imageEntryName(const char* name) {
  std::string entry = name;
  if (entry.find('.') == std::string::npos) entry += ".gfo";
  return entry;
}

// `name` with the part from its first full stop replaced by ".bin".
std::string companionEntryName(const char* name) {
  std::string entry = name;
  return entry.substr(0, entry.find('.')) + ".bin";
}

// Reads entry `name` whole: 1 when read, 0 when the library has no such
// entry, -1 when it has one that cannot be read.
int readEntry(LibraryFile* lib, const std::string& name, std::vector<uint8_t>& bytes) {
  if (lmReadWholeEntry(lib, name.c_str(), LARGEST_IMAGE_ENTRY, bytes) == 0) return 1;
  return lmEntryExists(lib, name.c_str()) == 0 ? -1 : 0;
}

}  // namespace

int gfReadLibraryImage(ImageReader* reader, const char* const* libraries, int16_t count, const char* entryName) {
  reader->blocks.clear();
  reader->image.clear();
  reader->companion.clear();
  reader->hasCompanion = false;
  if (libraries == nullptr || count <= 0 || entryName == nullptr || *entryName == '\0') return 0;
  const std::string entry = imageEntryName(entryName);
  if (reader->ownerContext != nullptr && count > 1 &&
      lmFindInLibraries(reader->ownerContext, reader->heap, entry.c_str()) == 0)
    return 0;
  LmContentLibrary opened{nullptr, nullptr};
  int found = 0;
  for (int16_t i = 0; i < count && libraries[i] != nullptr && found == 0; ++i) {
    opened = lmOpenContentLibrary(reader->ownerContext, libraries[i]);
    if (opened.lib != nullptr) found = readEntry(opened.lib, entry, reader->image);
    if (found == 0) lmReleaseContentLibrary(&opened);
  }
  if (found == 1) {
    const int companion = readEntry(opened.lib, companionEntryName(entryName), reader->companion);
    reader->hasCompanion = companion == 1;
    if (companion < 0) found = -1;
  }
  lmReleaseContentLibrary(&opened);
  if (found != 1) {
    reader->image.clear();
    reader->companion.clear();
    reader->hasCompanion = false;
    return 0;
  }
  return gfLoadImageBlocks(reader, IMAGE_MAGIC_LIBRARY);
}
