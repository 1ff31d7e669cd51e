// Compiled-object images from anywhere: each is refused, or reads as a
// report whose written source compiles again; nothing of either is left
// behind.
#include <cstdio>
#include <string>

#include "files/object_image/image_reader.h"
#include "fuzz/support/fuzz_support.h"
#include "model/records/report_object.h"
#include "model/syntax/syntax_compiler.h"
#include "model/writer/source_writer.h"
#include "runtime/pool_heap.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzStartEngine();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzStartEngine();
  const ResourceLedger ledger;
  ReportObject* report = gfLoadImageMemory(data, size, nullptr);
  if (report != nullptr) {
    const std::string written = gfSrcReportText(report);
    shPoolDestroy(report->heap);
    char error[256] = "";
    ReportObject* again = gfCompile(written.c_str(), error, nullptr);
    if (again == nullptr) std::fprintf(stderr, "%s\n--- written as:\n%s\n", error, written.c_str());
    fuzzCheck(again != nullptr, "the source of a read image compiles");
    shPoolDestroy(again->heap);
  }
  ledger.expectUnchanged("object image");
  return 0;
}
