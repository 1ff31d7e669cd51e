// Compiled-object images stored in library entries, with a companion entry
// of OLE data: the input is the companion's byte count (0: no companion
// entry), the companion's bytes, then the entry's bytes. Each image is
// refused, or reads as a report whose source can be written and whose ole
// objects hold no more saved data than the companion had; nothing is left
// behind.
#include <cstring>
#include <string>

#include "files/library/library_manager.h"
#include "files/object_image/image_reader.h"
#include "fuzz/support/fuzz_support.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/util/object_walk.h"
#include "model/writer/source_writer.h"
#include "platform/policy/untrusted_content.h"
#include "runtime/memory/pool_heap.h"

namespace {

const std::string& libraryPath() {
  static const std::string path = fuzzStartEngine() + "/images.pbl";
  return path;
}

bool writeEntry(LibraryFile* lib, const char* name, const uint8_t* bytes, size_t size) {
  if (lmOpenEntry(lib, name, LM_ENTRY_WRITE, nullptr) != 0) return false;
  const bool written = size == 0 || lmWriteEntry(lib, bytes, static_cast<uint32_t>(size)) == static_cast<long>(size);
  return lmCloseEntry(lib) == 0 && written;
}

// A new library holding the image entry and, when it has bytes, the companion.
bool writeLibrary(const uint8_t* companion, size_t companionSize, const uint8_t* image, size_t imageSize) {
  if (lmCreateLibrary(libraryPath().c_str(), nullptr) != 0) return false;
  PoolHeap* heap = shPoolCreate(0);
  LibraryFile* lib = gfOpenLibrary(heap, libraryPath().c_str(), LM_READ_WRITE, 0, false);
  bool written = lib != nullptr && writeEntry(lib, "fuzz.gfo", image, imageSize) &&
                 (companionSize == 0 || writeEntry(lib, "fuzz.bin", companion, companionSize));
  if (lib != nullptr) written = lmCloseLibrary(lib) == 0 && written;
  shPoolDestroy(heap);
  return written;
}

struct SavedDataCheck {
  size_t companionSize;
};

int checkSavedData(ReportObject*, ObjectRecord* object, void* argument) {
  const auto* ole = reinterpret_cast<const OleObject*>(object);
  if (ole->savedData != nullptr) {
    uint32_t length = 0;
    std::memcpy(&length, ole->savedData, 4);
    fuzzCheck(length + size_t{4} <= static_cast<const SavedDataCheck*>(argument)->companionSize,
              "saved data comes whole from inside the companion");
  }
  return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzStartEngine();
  untrustedAllowDirectory(fuzzStartEngine());
  untrustedAllowOleObjects(true);
  if (size < 4 || size > 1u << 20) return 0;
  uint32_t companionSize = 0;
  std::memcpy(&companionSize, data, 4);
  if (companionSize > size - 4) return 0;
  const uint8_t* companion = data + 4;
  const uint8_t* image = companion + companionSize;
  fuzzCheck(writeLibrary(companion, companionSize, image, size - 4 - companionSize), "the library is written");
  const ResourceLedger ledger;
  const char* libraries[] = {libraryPath().c_str(), nullptr};
  if (ReportObject* report = gfLoadImageLibrary(libraries, 1, "fuzz", nullptr)) {
    SavedDataCheck check{companionSize};
    forEachObject(report, &check, checkSavedData, KIND_OLE);
    gfSrcReportText(report);
    shPoolDestroy(report->heap);
  }
  ledger.expectUnchanged("library image");
  return 0;
}
