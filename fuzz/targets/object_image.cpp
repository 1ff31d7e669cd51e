// Compiled-object images from anywhere: each is refused, or reads as a
// report that the source writer and the compiler can work with; nothing of
// either is left behind. An image may carry settings the compiler would
// refuse in source (a negative print scale, say), as the reader keeps stored
// fields as they are, so its written source need not compile again.
#include <string>

#include "files/object_image/image_reader.h"
#include "fuzz/support/fuzz_support.h"
#include "model/records/report_object.h"
#include "model/syntax/syntax_compiler.h"
#include "model/writer/source_writer.h"
#include "runtime/memory/pool_heap.h"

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
    if (ReportObject* again = gfCompile(written.c_str(), error, nullptr)) shPoolDestroy(again->heap);
  }
  ledger.expectUnchanged("object image");
  return 0;
}
