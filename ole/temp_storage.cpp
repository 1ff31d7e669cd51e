// An empty flat storage file under a fresh temporary name. The file is made
// now, so that the name stays taken and a writer opening it later finds a
// storage tree in it.
#include "ole/temp_storage.h"

#include "files/storage/storage_roots.h"
#include "model/records/report_object.h"
#include "model/util/file_blocks.h"
#include "runtime/system_helpers.h"
#include "runtime/memory/pool_heap.h"

char* ztoleTempStorageName(ReportObject* report, int) {
  char* name = gfModelTempFileName(report);
  if (name == nullptr) return nullptr;
  IStorage* root = nullptr;
  if (stgCreateFlat(name, STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_CREATE, 0, &root) != S_OK) {
    shRemoveFile(name);
    shPoolFree(report->heap, name);
    return nullptr;
  }
  root->Release();
  return name;
}
