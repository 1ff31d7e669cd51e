// Describe requests from anywhere (the expression function DESCRIBE hands
// on text that a report or a page built): every request gets an answer, a
// failed one ends with "!", nothing outside the report's heap is left
// behind, and the report keeps its evaluation row.
#include <cstring>
#include <string>

#include "data/row_values.h"
#include "fuzz/support/fuzz_support.h"
#include "model/records/report_object.h"
#include "model/syntax/syntax_compiler.h"
#include "props/describe.h"
#include "runtime/memory/pool_heap.h"

namespace {

const char* const kReport =
    "release 6;\n"
    "gridform(units=1 processing=1 message.title=\"Say ~\"hi~\"\")\n"
    "header(height=30)\n"
    "header[2](height=44)\n"
    "detail(height=20 color=\"0~tif(amount > 1, 255, 0)\")\n"
    "table(column=(type=char(20) name=who dbname=\"t.who\" values=\"A~ta/B~tb\")\n"
    " column=(type=number name=amount dbname=\"t.amount\")\n"
    " column=(type=date name=born dbname=\"t.born\")\n"
    " retrieve=\"select who, amount, born from t where who = :who\"\n"
    " arguments=((\"who\", string)) sort=\"who A\" filter=\"amount > 0\")\n"
    "group(level=1 by=(1) header.height=21 trailer.height=22)\n"
    "text(band=header x=\"1\" y=\"1\" height=\"10\" width=\"50\" text=\"Orders\")\n"
    "column(band=detail id=1 name=who_shown x=\"1\" y=\"1\" height=\"10\" width=\"50\")\n"
    "report(band=detail x=\"1\" y=\"20\" height=\"20\" width=\"100\" dataobject=\"child\"\n"
    " nest_arguments=((\"who + ~\"~~~\"\")))\n"
    "data(\"ann\", 1.5, 1970-03-15, \"b~tx\", 2, 2000-01-31, null, null, null)\n";

// The compiled report with its DATA rows as primary rows.
ReportObject* freshReport() {
  char error[256] = "";
  ReportObject* report = gfCompile(kReport, error, nullptr);
  fuzzCheck(report != nullptr, "the fixture report compiles");
  tblCopyDataRows(report);
  return report;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzStartEngine();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzStartEngine();
  const std::string request = fuzzText(data, size);
  const ResourceLedger ledger;
  ReportObject* report = freshReport();
  const int32_t evalRow = report->evalRow;
  int16_t status = -1;
  char* answer = gfDescribeObject(report, request.c_str(), &status, nullptr, nullptr);
  fuzzCheck(answer != nullptr, "every request gets an answer");
  fuzzCheck(status == 0 || status == 1, "the status is 0 or 1");
  const std::size_t length = std::strlen(answer);
  fuzzCheck(status == 0 || (length > 0 && answer[length - 1] == '!'), "a failed request ends with !");
  fuzzCheck(report->evalRow == evalRow, "the evaluation row is put back");
  shPoolDestroy(report->heap);
  ledger.expectUnchanged("describe");
  return 0;
}
