// Values texts of code tables from anywhere (a report's column attribute):
// every parse gives entries with both halves, each found through both
// indexes, gives back its pool pieces when freed, and a table written back
// in the values syntax parses to the same entries.
#include <string>
#include <vector>

#include "composite/code_table.h"
#include "fuzz/support/fuzz_support.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "model/syntax/syntax_compiler.h"
#include "runtime/containers/hash_table.h"
#include "runtime/memory/pool_heap.h"

namespace {

ReportObject* fixture = nullptr;

uint32_t livePieces() {
  PoolStats stats{};
  shPoolGetStats(fixture->heap, &stats);
  return stats.livePieces;
}

using Entries = std::vector<std::pair<std::string, std::string>>;

// Checks the table's entries and indexes and returns the entries.
Entries checkedEntries(const CodeTable* table) {
  Entries entries;
  for (uint16_t index = 0; index < table->count; ++index) {
    const CodeTableEntry* entry = table->entries[index];
    fuzzCheck(entry != nullptr && entry->display != nullptr && entry->data != nullptr, "entries have both halves");
    const auto* byData = static_cast<const CodeTableEntry*>(shHashFind(table->dataIndex, entry->data));
    const auto* byDisplay = static_cast<const CodeTableEntry*>(shHashFind(table->displayIndex, entry->display));
    fuzzCheck(byData != nullptr && std::string(byData->data) == entry->data, "the data index finds every entry");
    fuzzCheck(byDisplay != nullptr && std::string(byDisplay->display) == entry->display,
              "the display index finds every entry");
    entries.emplace_back(entry->display, entry->data);
  }
  return entries;
}

std::string doubledSlashes(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '/') out += '/';
    out += c;
  }
  return out;
}

std::string valuesText(const Entries& entries) {
  std::string text;
  for (size_t index = 0; index < entries.size(); ++index) {
    if (index > 0) text += '/';
    text += doubledSlashes(entries[index].first) + '\t' + doubledSlashes(entries[index].second);
  }
  // An empty last data value needs the closing "/": a text ending in a tab
  // leaves the data value unset, which then copies the display value.
  if (!entries.empty() && entries.back().second.empty()) text += '/';
  return text;
}

Entries parsed(const std::string& text, uint8_t type) {
  CodeTable* table = gfCodeParseValues(fixture, text.c_str(), type);
  Entries entries = checkedEntries(table);
  gfCodeTableFree(fixture, table);
  return entries;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzStartEngine("[intl]\r\nsShortDate=yyyy-mm-dd\r\nsDate=-\r\n");
  char error[256] = "";
  fixture = gfCompile("release 6;\n", error, nullptr);
  fuzzCheck(fixture != nullptr, "an empty report compiles");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (fixture == nullptr) LLVMFuzzerInitialize(nullptr, nullptr);
  const std::string text = fuzzText(data, size);
  const uint32_t piecesBefore = livePieces();
  const Entries entries = parsed(text, DATATYPE_CHAR);
  parsed(text, DATATYPE_DATETIME);
  // The syntax has no way to write a display value that starts with "/":
  // after a separator "///" reads as a literal "/" and then a separator.
  bool writable = true;
  for (const auto& entry : entries) writable = writable && (entry.first.empty() || entry.first[0] != '/');
  if (writable) fuzzCheck(parsed(valuesText(entries), DATATYPE_CHAR) == entries, "written entries parse back");
  fuzzCheck(livePieces() == piecesBefore, "tables give back their pool pieces");
  return 0;
}
