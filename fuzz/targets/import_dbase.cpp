// dBASE tables from anywhere, read by the import reader: each is refused,
// or gives records whose fields are texts no longer than a field can be
// (255 bytes) and no more records than its bytes hold; nothing is left
// behind.
#include <cstring>

#include "files/import/dbase_reader.h"
#include "files/import/import.h"
#include "fuzz/support/fuzz_support.h"
#include "runtime/memory/pool_heap.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzStartEngine();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzStartEngine();
  if (size > 0xFFFFFFFFu) return 0;
  const ResourceLedger ledger;
  PoolHeap* heap = shPoolCreate(0);
  ImportState state{};
  state.heap = heap;
  state.firstRow = size > 0 ? data[size - 1] % 3 : 0;
  const int32_t begun = gfImportDbaseBeginBytes(&state, data, static_cast<uint32_t>(size));
  fuzzCheck(begun == 0 || begun == IMPORT_E_NO_DATA || begun == IMPORT_E_FILE, "the answer is one of the codes");
  if (begun == 0) {
    std::size_t records = 0;
    do {
      fuzzCheck(++records <= size, "no more records than bytes");
      while (gfImportDbaseGetItem(&state) == 0) {
        fuzzCheck(std::strlen(state.item) <= 255, "a field's text fits a field");
        shPoolFree(heap, state.item);
        state.item = nullptr;
      }
    } while (gfImportDbaseNextRow(&state) == 0);
  }
  gfImportDbaseEnd(&state);
  shPoolDestroy(heap);
  ledger.expectUnchanged("import dbase");
  return 0;
}
