// Report files from anywhere, as flat storage files: each is refused, or
// gives a report whose rows load from "data" (into a report that keeps row
// status and into one that does not) and whose saved children are built by
// name; then everything is freed and nothing of the files, the reports or
// the task allocator is left behind.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "files/owner_context.h"
#include "files/report_file/child_lookup.h"
#include "files/report_file/report_file_layout.h"
#include "files/report_file/report_file_open.h"
#include "files/report_file/row_stream_load.h"
#include "files/storage/storage_roots.h"
#include "fuzz/support/fuzz_support.h"
#include "model/records/report_object.h"
#include "platform/ole/task_allocator.h"
#include "runtime/memory/pool_heap.h"

namespace {

std::string inputFile() {
  return fuzzStartEngine() + "/input" + std::to_string(getpid()) + ".gfr";
}

bool writeInput(const std::string& path, const uint8_t* data, size_t size) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(data, 1, size, file) == size;
  return std::fclose(file) == 0 && written;
}

void loadRowsAndChildren(const char* path, ReportObject* report) {
  rfLoadReportStream(path, report, kDataStream);
  report->modeFlags |= MODE_KEEPS_ROW_STATUS;
  rfLoadReportStream(path, report, "datanest_1_2");
  for (const char* name : {"grid", "orders_grid", "orders_free"})
    if (ReportObject* child = gfLoadChildObject(report, name)) shPoolDestroy(child->heap);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzStartEngine();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = inputFile();
  fuzzCheck(writeInput(path, data, size), "the input is written to its file");
  const ResourceLedger ledger;
  const std::size_t taskBlocks = taskAllocatorLiveBlocks();
  OwnerContext quiet{1};
  if (ReportObject* report = gfOpenReportFile(path.c_str(), &quiet)) {
    fuzzCheck(gfModelIsReport(report), "a report is handed out whole");
    loadRowsAndChildren(path.c_str(), report);
    shPoolDestroy(report->heap);
  }
  fuzzCheck(stgLiveRootCount() == 0, "no storage tree is left alive");
  fuzzCheck(taskAllocatorLiveBlocks() == taskBlocks, "no task-allocator block is left");
  ledger.expectUnchanged("report file");
  return 0;
}
