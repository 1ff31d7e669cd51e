// A tour of the runtime library: a pool heap, an allocation mark with pieces
// under it, messages formatted from a registered string table, and the heap's
// statistics before, during and after the mark.
#include <cstdio>

#include "platform/kernel/module_table.h"
#include "runtime/library_instance.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/text/res_message.h"

namespace {

const StringResource kStrings[] = {
    {14093, "Line %d  Column %d: incorrect syntax."},
    {20000, "%s made %ld pieces under mark %d."},
};

void printStats(const char* when, PoolHeap* heap) {
  PoolStats stats;
  shPoolGetStats(heap, &stats);
  std::printf("%-24s %7u live pieces %9u bytes held %9u in use %8u free\n", when, stats.livePieces,
              stats.totalBytes, stats.bytesInUse, stats.bytesFree);
}

}  // namespace

int main() {
  ModuleDefinition library;
  library.name = "GFTOUR";
  library.resources = {kStrings, sizeof kStrings / sizeof kStrings[0]};
  HMODULE module = registerModule(library);
  shSetLibraryInstance(module);

  PoolHeap* heap = shPoolCreate(0);
  printStats("a new heap:", heap);

  AllocMark mark = shPoolNewMark(heap);
  const LONG pieces = 20000;
  for (LONG index = 0; index < pieces; ++index) shPoolAlloc(heap, 8 + index % 193, mark);
  std::printf("%s\n", shFormatResMessage(heap, mark, 20000, "The tour", pieces, static_cast<int>(mark)));
  std::printf("%s\n", shFormatResMessage(heap, mark, 14093, 12, 7));
  std::printf("%s\n", shFormatResMessage(heap, mark, 20001));
  printStats("under the mark:", heap);

  shPoolFreeTag(heap, mark);
  printStats("after freeing the mark:", heap);

  shPoolDestroy(heap);
  unregisterModule(module);
  return 0;
}
