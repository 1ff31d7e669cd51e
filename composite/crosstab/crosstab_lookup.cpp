// The crosstab functions' questions about a generated column of the shown
// table: which value expression it holds and what its headings say.
#include <cstring>
#include <string>

#include "composite/crosstab/crosstab_engine.h"
#include "model/records/report_object.h"
#include "platform/kernel/ansi_text.h"
#include "runtime/text/text_helpers.h"

namespace {

// Answers from the value index and headings stored on a table column, and changes neither. Each
// question first passes the column number through a range check that accepts 1 up to the last
// slot, so a bad number yields 0 or null. Levels count from the innermost heading, while the texts
// are stored outermost first, so both heading functions convert with count - level.
const TableColumn* generatedColumn(const ReportObject* report, int16_t column) {
  const TableRecord* table = report != nullptr ? report->table : nullptr;
  if (table == nullptr || column < 1 || column >= table->slotCount) return nullptr;
  return &table->columns[column];
}

std::string joined(const CrosstabHeadings* headings, int16_t last) {
  std::string text;
  for (int16_t index = 0; index <= last; ++index)
    if (headings->texts[index] != nullptr) text += headings->texts[index];
  return text;
}

}  // namespace

int gfCrossColumnIsValue(ReportObject* report, int16_t column, int16_t value) {
  const TableColumn* entry = generatedColumn(report, column);
  // Row columns carry index 0, so a value of 0 is refused rather than matched with them.
  return entry != nullptr && value != 0 && entry->crossValueIndex == value ? 1 : 0;
}

int gfCrossColumnMatchesHeader(ReportObject* report, int16_t column, int16_t value, int16_t level, const char* text) {
  const TableColumn* entry = generatedColumn(report, column);
  if (entry == nullptr || text == nullptr || entry->crossValueIndex != value || entry->crossHeadings == nullptr)
    return 0;
  const CrosstabHeadings* headings = entry->crossHeadings;
  const int16_t count = headings->count;
  // With 3 headings, level 1 gives depth 2, the last text, and level 3 gives depth 0. Level 0 or
  // one above the count falls out of range below.
  const auto depth = static_cast<int16_t>(count - level);
  if (depth < 0 || depth >= count) return 0;
  // From three levels on, the text must equal all headings down to this depth run together without
  // a separator: "1997" and "Q1" match "1997Q1". With fewer levels, the one heading is compared
  // alone.
  if (count > 2) return joined(headings, depth) == text ? 1 : 0;
  const char* heading = headings->texts[depth];
  return heading != nullptr && lstrcmp(heading, text) == 0 ? 1 : 0;
}

char* gfCrossColumnHeaderText(ReportObject* report, int16_t column, int16_t level) {
  const TableColumn* entry = generatedColumn(report, column);
  if (entry == nullptr || entry->crossHeadings == nullptr) return nullptr;
  const CrosstabHeadings* headings = entry->crossHeadings;
  const int16_t count = headings->count;
  if (level < 1 || count < level) return nullptr;
  const auto depth = static_cast<int16_t>(count - level);
  // A missing heading comes back as an empty string, unlike the null for a bad column or level.
  // The result is a pool copy that the caller frees.
  if (count < 3) return shStrDup(report->heap, headings->texts[depth] != nullptr ? headings->texts[depth] : "",
                                 report->allocTag);
  return shStrDup(report->heap, joined(headings, depth).c_str(), report->allocTag);
}
