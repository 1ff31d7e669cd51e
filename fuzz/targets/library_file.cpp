// Library files from anywhere: each is refused at open, or lists its
// entries, reads every one of them, takes a new entry and closes, in
// bounded time; no pool heap or global block is left behind.
#include <fstream>
#include <string>
#include <vector>

#include "files/library/library_manager.h"
#include "fuzz/support/fuzz_support.h"
#include "platform/policy/untrusted_content.h"
#include "runtime/containers/list.h"

namespace {

// The static is set on the first call only, so later calls return the same path.
const std::string& libraryPath() {
  static const std::string path = fuzzStartEngine() + "/fuzz.exe";
  return path;
}

// Copies the names into strings before any entry is opened, so reading does not depend on the
// list. The list itself is not freed here; it goes when the caller destroys the heap.
std::vector<std::string> entryNames(LibraryFile* lib, PoolHeap* heap) {
  std::vector<std::string> names;
  ShList* list = shListCreate(heap, 0);
  int listed = lmListEntriesWithComments(lib, ".", [](const LmListRecord* record, void* data) {
    fuzzCheck(record->name != nullptr && record->comment != nullptr, "a listed entry has a name and a comment");
    lmCollectEntryName(record, data);
  }, list);
  fuzzCheck(listed == 0 || listed < 0, "listing gives 0 or an error code");
  // The walk ends by comparing with the last node, so it does not rely on that node's next being
  // null.
  for (ShListNode* node = list->first; node; node = node == list->last ? nullptr : node->next)
    names.emplace_back(static_cast<const char*>(shNodeItem(node)));
  return names;
}

// An entry that cannot be opened is accepted and skipped. Once open, it must give its information
// and close without error.
void readAll(LibraryFile* lib, const std::string& name) {
  if (lmOpenEntry(lib, name.c_str(), LM_ENTRY_READ, nullptr) != 0) return;
  LmEntryInfo info{};
  fuzzCheck(lmEntryInfo(lib, name.c_str(), &info) == 0, "the open entry's information is at hand");
  char buffer[1000];
  uint64_t total = 0;
  // The count is signed, so both 0 at the end and a negative error code stop the loop. An entry of
  // 2500 bytes read in full pieces adds 1000, 1000 and 500.
  for (long got; (got = lmReadEntry(lib, buffer, sizeof buffer)) > 0;) total += static_cast<uint64_t>(got);
  fuzzCheck(total <= info.length, "no more bytes are read than the entry holds");
  fuzzCheck(lmCloseEntry(lib) == 0, "a read entry closes");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  untrustedAllowDirectory(fuzzStartEngine());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzStartEngine();
  untrustedAllowDirectory(fuzzStartEngine());
  // Inputs above 1048576 bytes are skipped, which bounds the time spent on one input.
  if (size > 1u << 20) return 0;
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the library is opened.
  std::ofstream(libraryPath(), std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                         static_cast<std::streamsize>(size));
  const ResourceLedger ledger;
  PoolHeap* heap = shPoolCreate(0);
  // The reading pass comes first, while the file still holds exactly the input's bytes; the
  // writing pass below may change it.
  if (LibraryFile* lib = gfOpenLibrary(heap, libraryPath().c_str(), LM_READ, 0, false)) {
    for (const std::string& name : entryNames(lib, heap)) readAll(lib, name);
    fuzzCheck(lmCloseLibrary(lib) == 0, "a library opened for reading closes");
  }
  if (LibraryFile* lib = gfOpenLibrary(heap, libraryPath().c_str(), LM_READ_WRITE, 0, false)) {
    const std::string bytes(700, 'w');
    // The results of writing and closing are not checked, because a damaged library may refuse a
    // new entry. What counts in this pass is that it ends and leaves nothing behind.
    if (lmOpenEntry(lib, "fuzz.gfo", LM_ENTRY_WRITE, "comment") == 0) {
      lmWriteEntry(lib, bytes.data(), static_cast<uint32_t>(bytes.size()));
      lmCloseEntry(lib);
    }
    lmCloseLibrary(lib);
  }
  // The heap goes before the ledger is compared, since it was created after the ledger was taken.
  shPoolDestroy(heap);
  ledger.expectUnchanged("library file");
  return 0;
}
