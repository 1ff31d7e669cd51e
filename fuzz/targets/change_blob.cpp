// Change blobs from anywhere: each is refused or applied to a small report
// with a (char, number, date) table, whose changed rows then write a change
// blob that applies again to a second such report; nothing of either report
// is left behind.
#include <cstdio>
#include <cstring>

#include "data/change_blob/change_blob.h"
#include "fuzz/support/fuzz_support.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "model/syntax/syntax_compiler.h"
#include "runtime/memory/pool_heap.h"

namespace {

constexpr const char* kSource =
    "release 6;\r\ntable(column=(type=char(8) name=s dbname=\"s\") column=(type=number name=n dbname=\"n\")"
    " column=(type=date name=d dbname=\"d\"))\r\n";

ReportObject* compileTable() {
  char error[256] = "";
  ReportObject* report = gfCompile(kSource, error, nullptr);
  if (report == nullptr) std::fprintf(stderr, "%s\n", error);
  fuzzCheck(report != nullptr, "the fuzz report compiles");
  return report;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzStartEngine();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzStartEngine();
  if (size > 0xFFFFFFFFu) return 0;
  const ResourceLedger ledger;
  ReportObject* report = compileTable();
  const int32_t result = gfChangeBlobApply(report, data, static_cast<uint32_t>(size), 0);
  fuzzCheck(result == 0 || result == -1 || result == -2 || result == -3, "the answer is one of the codes");
  if (result != 0) fuzzCheck(report->table->primary.count == 0, "a refused image adds no row");
  uint8_t* image = nullptr;
  int32_t rows = 0;
  const int32_t length = gfChangeBlobOf(report, &image, &rows);
  fuzzCheck(length > 0 || image == nullptr, "no image without flagged rows");
  if (length > 0) {
    ReportObject* again = compileTable();
    fuzzCheck(gfChangeBlobApply(again, image, static_cast<uint32_t>(length), 0) == 0,
              "a written change blob applies to a fresh report");
    shPoolDestroy(again->heap);
  }
  shPoolDestroy(report->heap);
  ledger.expectUnchanged("change blob");
  return 0;
}
