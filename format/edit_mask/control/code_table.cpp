// Reading and walking an edit-mask control's code table.
#include "format/edit_mask/control/code_table.h"

#include <cstring>

namespace {

// Splits a slash-separated text into entries, lists the indexes of those that carry data in a
// separate walk, and answers lookups and moves over both. The lookups scan the entries in order,
// so the first of two duplicates wins, and they pass over entries without a tab. Stepping and
// type-ahead work on the walk; they return a position and leave current as it is.
constexpr const char* kNullData = "null!";

}  // namespace

MaskCodeTable* emParseCodeTable(const char* text) {
  if (text == nullptr) return nullptr;
  auto* table = new MaskCodeTable;
  const char* p = text;
  if (*p == '/' && p[1] != '/') ++p;
  // For example "A<TAB>1/B//C<TAB>2" gives display "A" with data "1" and display "B/C" with data
  // "2". A single "/" at the very end adds no empty entry.
  while (*p != '\0') {
    std::string entry;
    while (*p != '\0') {
      if (*p == '/' && p[1] == '/') {
        entry += '/';
        p += 2;
      } else if (*p == '/') {
        ++p;
        break;
      } else {
        entry += *p++;
      }
    }
    size_t tab = entry.find('\t');
    MaskCodeEntry parsed{entry.substr(0, tab), tab == std::string::npos ? "" : entry.substr(tab + 1),
                         tab != std::string::npos};
    if (parsed.hasData) table->walk.push_back(static_cast<int>(table->entries.size()));
    table->entries.push_back(std::move(parsed));
  }
  return table;
}

void emFreeCodeTable(MaskCodeTable* table) { delete table; }

const char* emCodeDisplay(const MaskCodeTable* table, const char* data) {
  if (table == nullptr) return nullptr;
  const char* wanted = data != nullptr ? data : kNullData;
  for (const MaskCodeEntry& entry : table->entries)
    if (entry.hasData && entry.data == wanted) return entry.display.c_str();
  return nullptr;
}

const char* emCodeData(const MaskCodeTable* table, const char* display) {
  if (table == nullptr) return nullptr;
  for (const MaskCodeEntry& entry : table->entries) {
    if (!entry.hasData) continue;
    if (display == nullptr ? entry.data == kNullData : entry.display == display) return entry.data.c_str();
  }
  return nullptr;
}

int emCodeStep(const MaskCodeTable* table, bool up) {
  int count = table != nullptr ? static_cast<int>(table->walk.size()) : 0;
  if (count == 0) return -1;
  if (table->current < 0) return up ? 0 : count - 1;
  // Adding count before taking one off keeps the remainder from going negative: down from 0 of 3
  // is (0 + 3 - 1) % 3 = 2.
  return up ? (table->current + 1) % count : (table->current + count - 1) % count;
}

int emCodeTypeAhead(const MaskCodeTable* table, char c) {
  int count = table != nullptr ? static_cast<int>(table->walk.size()) : 0;
  // The last round comes back to the current entry itself, so a sole match is found again.
  for (int i = 1; i <= count; ++i) {
    int position = ((table->current < 0 ? -1 : table->current) + i) % count;
    if (position < 0) position += count;
    const std::string& display = table->entries[static_cast<size_t>(table->walk[static_cast<size_t>(position)])].display;
    if (!display.empty() && display[0] == c) return position;
  }
  return -1;
}
