// Report source from anywhere: it compiles or is refused with a message, and
// whatever compiles writes source that compiles again and writes the same
// text; nothing of either compile is left behind.
#include <cstring>
#include <string>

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
  const std::string source = fuzzText(data, size);
  const ResourceLedger ledger;
  char error[256] = "";
  ReportObject* report = gfCompile(source.c_str(), error, nullptr);
  fuzzCheck(std::strlen(error) < sizeof error, "the error text stays in its buffer");
  if (report != nullptr) {
    const std::string written = gfSrcReportText(report);
    shPoolDestroy(report->heap);
    ReportObject* again = gfCompile(written.c_str(), error, nullptr);
    if (again == nullptr) std::fprintf(stderr, "%s\n--- written as:\n%s\n", error, written.c_str());
    fuzzCheck(again != nullptr, "written source compiles again");
    const bool same = gfSrcReportText(again) == written;
    shPoolDestroy(again->heap);
    fuzzCheck(same, "the second write equals the first");
  }
  ledger.expectUnchanged("compile");
  return 0;
}
