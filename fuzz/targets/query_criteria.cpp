// Fuzz target for criteria typed in query mode and the condition built from
// them: the input's first byte chooses the column types and the select
// syntax (plain or graphic), the rest holds one typed criterion a line for
// the cells of two criteria rows. Whatever is typed, the condition keeps
// every value inside its literal: outside single-quoted SQL strings the
// plain condition has no semicolon, comment marker or stray quote, and in
// graphic mode every double quote that is not escaped pairs up.
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>

#include "data/dbi/dbi_block.h"
#include "data/query/query_criteria.h"
#include "data/query/query_merge.h"
#include "data/query/query_parse.h"
#include "data/query/query_where.h"
#include "fuzz/support/fuzz_support.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/text/text_helpers.h"

namespace {

constexpr int kColumns = 3;
constexpr uint8_t kTypes[] = {DATATYPE_CHAR, DATATYPE_NUMBER, DATATYPE_LONG, DATATYPE_DATE, DATATYPE_DECIMAL};

int32_t fakeDriver(DbiBlock* /*block*/) { return 0; }

template <typename Record>
Record* zeroed(PoolHeap* heap, std::size_t size = sizeof(Record)) {
  void* piece = shPoolAlloc(heap, static_cast<uint32_t>(size), 0);
  std::memset(piece, 0, size);
  return static_cast<Record*>(piece);
}

ReportObject* newReport(PoolHeap* heap, uint8_t choice, DbiBlock* block) {
  auto* report = zeroed<ReportObject>(heap);
  std::memcpy(report->tag, REPORT_TAG, sizeof REPORT_TAG);
  report->heap = heap;
  report->modeFlags = MODE_NO_MESSAGE_BOXES;
  auto* table = zeroed<TableRecord>(heap, tableRecordSize(kColumns + 1));
  table->slotCount = kColumns + 1;
  table->viewCount = 1;
  table->transaction = block;
  table->selectText = shStrDup(heap,
                               (choice & 0x80) != 0
                                   ? "ZTSELECT(TABLE(NAME='t') COLUMN(NAME='t.a') COLUMN(NAME='t.b') COLUMN(NAME='t.c'))"
                                   : "select a, b, c from t",
                               0);
  for (int column = 1; column <= kColumns; ++column) {
    table->columns[column].type = kTypes[(choice >> (2 * (column - 1))) % sizeof kTypes];
    table->columns[column].dbName = shStrDup(heap, "t.x", 0);
    auto* object = zeroed<ColumnObject>(heap);
    object->head.kind = KIND_COLUMN;
    table->columns[column].object = &object->head;
  }
  report->table = table;
  table->queryCriteria = gfQueryNewCriteria(report, table);
  return report;
}

// Plain SQL: outside string literals no statement end, comment or quote
// left open.
void checkPlain(const std::string& sql) {
  bool quoted = false;
  for (std::size_t i = 0; i < sql.size(); ++i) {
    const char c = sql[i];
    if (quoted) {
      if (c == '\'' && i + 1 < sql.size() && sql[i + 1] == '\'') ++i;
      else if (c == '\'') quoted = false;
      continue;
    }
    if (c == '\'') quoted = true;
    fuzzCheck(c != ';' && c != '"', "no statement end or identifier quote outside a literal");
    fuzzCheck(!(c == '-' && i + 1 < sql.size() && sql[i + 1] == '-'), "no line comment outside a literal");
    fuzzCheck(!(c == '/' && i + 1 < sql.size() && sql[i + 1] == '*'), "no block comment outside a literal");
  }
  fuzzCheck(!quoted, "every string literal is closed");
}

// Graphic syntax: the quotes that are not escaped by "~" pair up.
void checkGraphic(const std::string& text) {
  int quotes = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '~') {
      ++i;
      continue;
    }
    if (text[i] == '"') ++quotes;
  }
  fuzzCheck(quotes % 2 == 0, "every quoted graphic value is closed");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  fuzzStartEngine();
  const uint8_t choice = data[0];
  const std::string input = fuzzText(data + 1, size - 1);
  const ResourceLedger ledger;

  PoolHeap* heap = shPoolCreate(0);
  auto* block = zeroed<DbiBlock>(heap);
  block->heap = heap;
  block->dispatcher = &fakeDriver;
  ReportObject* report = newReport(heap, choice, block);

  std::istringstream lines(input);
  std::string line;
  for (int cell = 0; cell < 2 * kColumns && std::getline(lines, line); ++cell) {
    gfQuerySetCriterion(report, line.c_str(), static_cast<int16_t>(cell % kColumns + 1), cell / kColumns);
  }
  char* where = gfQueryWhere(report);
  if (where != nullptr) {
    if ((choice & 0x80) != 0) checkGraphic(where);
    else checkPlain(where);
  }
  char* merged = gfQueryMergeWhere(report, report->table->selectText);
  fuzzCheck(merged != nullptr, "a merge always answers a text");
  if ((choice & 0x80) == 0) checkPlain(merged);

  shPoolDestroy(heap);
  ledger.expectUnchanged("query criteria");
  return 0;
}
