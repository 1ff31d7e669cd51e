// Import text from anywhere. The first byte picks the separator (TAB or
// ',') and the first row; the rest is the text. Read field by field, every
// field is a text no longer than the input and the lines end; imported
// into a report of a char, a number, a date, a long and a decimal column
// with no person to ask, the answer is a row count equal to the rows added
// or one of the codes; nothing is left behind.
#include <cstdio>
#include <cstring>
#include <string>

#include "files/import/import.h"
#include "files/import/text_reader.h"
#include "fuzz/support/fuzz_support.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "model/syntax/syntax_compiler.h"
#include "runtime/memory/pool_heap.h"

namespace {

constexpr const char* kSource =
    "release 6;\r\ntable(column=(type=char(8) name=s dbname=\"s\") column=(type=number name=n dbname=\"n\")"
    " column=(type=date name=d dbname=\"d\") column=(type=long name=l dbname=\"l\")"
    " column=(type=decimal(2) name=m dbname=\"m\"))\r\n";

void readFields(const std::string& text, char separator, int32_t firstRow) {
  PoolHeap* heap = shPoolCreate(0);
  ImportState state{};
  state.heap = heap;
  state.cursor = text.c_str();
  state.separator = separator;
  state.firstRow = firstRow;
  std::size_t lines = 0;
  if (gfImportTextBegin(&state) == 0) {
    do {
      fuzzCheck(++lines <= text.size() + 1, "the lines end");
      std::size_t fields = 0;
      while (gfImportTextGetItem(&state) == 0) {
        fuzzCheck(++fields <= text.size() + 1, "the fields of a line end");
        fuzzCheck(std::strlen(state.item) <= text.size(), "a field is no longer than the text");
        shPoolFree(heap, state.item);
        state.item = nullptr;
      }
    } while (gfImportTextNextRow(&state) == 0);
  }
  fuzzCheck(state.cursor == nullptr || state.cursor <= text.c_str() + text.size(), "the cursor stays in the text");
  shPoolDestroy(heap);
}

void importIntoReport(const std::string& text, int32_t firstRow) {
  char error[256] = "";
  ReportObject* report = gfCompile(kSource, error, nullptr);
  if (report == nullptr) std::fprintf(stderr, "%s\n", error);
  fuzzCheck(report != nullptr, "the fuzz report compiles");
  report->modeFlags |= MODE_NO_MESSAGE_BOXES;
  const ImportRequest request{text.c_str(), IMPORT_STRING, firstRow, 0, 1, 0, 1};
  const int32_t result = importData(report, &request);
  const int32_t rows = report->table->primary.count;
  fuzzCheck(result >= 0 ? result == rows : result == IMPORT_E_NO_DATA || result == IMPORT_E_REFUSED,
            "the answer counts the rows added, or is a code");
  shPoolDestroy(report->heap);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzStartEngine("[intl]\r\nsShortDate=yyyy-MM-dd\r\n");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzStartEngine("[intl]\r\nsShortDate=yyyy-MM-dd\r\n");
  if (size == 0) return 0;
  const ResourceLedger ledger;
  const char separator = (data[0] & 1) != 0 ? ',' : '\t';
  const int32_t firstRow = (data[0] >> 1) % 4;
  const std::string text = fuzzText(data + 1, size - 1);
  readFields(text, separator, firstRow);
  importIntoReport(text, firstRow);
  ledger.expectUnchanged("import text");
  return 0;
}
