// Heading texts read back from the crosstab data, the value index and
// column kinds of generated columns, and pixels in report units. The parse
// works on copies: the table's crosstab data texts are never cut.
#include "composite/crosstab/crosstab_headings.h"

#include <cstring>
#include <string>
#include <vector>

#include "composite/crosstab/crosstab_engine.h"
#include "expr/tree/expr_tree.h"
#include "format/locale.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "runtime/text/number_text.h"
#include "runtime/text/text_helpers.h"

namespace {

// Turns the tab-separated crosstab data texts into heading texts held by each generated column,
// and answers smaller questions about value indexes, column kinds and units. Parsing first gives
// each generated column an empty set of headings, then fills the last level from the first data
// text and the levels above it from the runs in the others. The headings live in the report's pool
// and stay with their column until gfCrossFreeHeadings or the next parse releases them.
std::vector<std::string> split(const char* text) {
  std::vector<std::string> pieces;
  std::string piece;
  for (const char* at = text != nullptr ? text : ""; *at != '\0'; ++at) {
    if (*at == '\t') {
      pieces.push_back(piece);
      piece.clear();
    } else {
      piece += *at;
    }
  }
  pieces.push_back(piece);
  return pieces;
}

// Unstoring edits its text in place, so it is given a fresh pool copy and the caller's string
// stays as it was.
char* storedCopy(ReportObject* report, const std::string& text) {
  char* copy = shStrDup(report->heap, text.c_str(), report->allocTag);
  gfCrossUnstoreText(copy);
  return copy;
}

// The text pointers follow the struct in the same block. They are zeroed so that a level not yet
// filled reads as null, which freeHeadings relies on to skip it.
CrosstabHeadings* newHeadings(ReportObject* report, int16_t count) {
  const uint32_t size = static_cast<uint32_t>(sizeof(CrosstabHeadings) + sizeof(char*) * count);
  auto* headings = static_cast<CrosstabHeadings*>(shPoolAlloc(report->heap, size, report->allocTag));
  std::memset(static_cast<void*>(headings), 0, size);
  headings->count = count;
  return headings;
}

void freeHeadings(ReportObject* report, TableColumn* column) {
  CrosstabHeadings* headings = column->crossHeadings;
  if (headings == nullptr) return;
  for (int16_t index = 0; index < headings->count; ++index)
    if (headings->texts[index] != nullptr) shPoolFree(report->heap, headings->texts[index]);
  shPoolFree(report->heap, headings);
  column->crossHeadings = nullptr;
}

// Reads the runs of one data text into level `level` of the headings: false
// when a count is no number or out of range, or the runs do not cover the
// generated columns exactly.
bool parseRuns(ReportObject* report, TableRecord* table, int16_t first, const char* text, int16_t level) {
  const int32_t generated = table->slotCount - first;
  int32_t covered = 0;
  for (const std::string& run : split(text)) {
    // The count follows the last blank, so a heading may hold blanks itself: "New York 3" puts
    // "New York" over three columns. A piece without a blank, such as the empty one after a
    // closing tab, is skipped.
    const std::size_t blank = run.rfind(' ');
    if (blank == std::string::npos) continue;
    const std::string number = run.substr(blank + 1);
    if (!fmtIsNumberText(number.c_str())) return false;
    const int32_t count = shAtol(number.c_str());
    // Testing the count alone first keeps the sum from overflowing. With 6 generated columns, runs
    // of 4 and 2 pass, while 4 and 3 fail before the second run is stored.
    if (count < 0 || count > generated || covered + count > generated) return false;
    const std::string heading = run.substr(0, blank);
    for (int32_t at = 0; at < count; ++at) {
      CrosstabHeadings* headings = table->columns[first + covered + at].crossHeadings;
      headings->texts[level] = storedCopy(report, heading);
    }
    covered += count;
  }
  return covered == generated;
}

}  // namespace

int gfCrossParseCrosstabData(ReportObject* report, CrosstabWork* work) {
  TableRecord* table = report->table;
  const CrosstabData* data = table->crosstabData;
  // Without data the previous headings stay, as this returns before they are freed.
  if (data == nullptr || data->count == 0) return 1;
  const auto n = static_cast<int16_t>(data->count);
  const auto first = static_cast<int16_t>(work->rowExpressionCount + 1);
  const std::vector<std::string> values = split(data->chunks[0]);
  for (int16_t column = first; column < table->slotCount; ++column) {
    freeHeadings(report, &table->columns[column]);
    table->columns[column].crossHeadings = newHeadings(report, n);
    const std::size_t piece = static_cast<std::size_t>(column - first);
    // The first data text holds one piece per column. Columns beyond its pieces keep a null text
    // here, and surplus pieces are ignored.
    if (piece < values.size()) table->columns[column].crossHeadings->texts[n - 1] = storedCopy(report, values[piece]);
  }
  for (int16_t u = 1; u < n; ++u) {
    // Levels fill backwards: with n = 3, text 1 goes to level 1 and text 2 to level 0. On failure
    // the headings stored so far remain with their columns.
    if (!parseRuns(report, table, first, data->chunks[u], static_cast<int16_t>(n - 1 - u))) return 1;
  }
  return 0;
}

void gfCrossFreeHeadings(ReportObject* report, TableRecord* table) {
  for (int16_t column = 0; column < table->slotCount; ++column) freeHeadings(report, &table->columns[column]);
}

int16_t gfCrossValueIndex(const CrosstabWork* work, int16_t column) {
  const int16_t values = work->values->count;
  // With 2 row columns and 3 values, columns 3, 4 and 5 leave remainders 1, 2 and 0, and the 0 is
  // turned into 3 below. The work must have at least one value.
  const auto index = static_cast<int16_t>((column - work->rowExpressionCount) % values);
  return index == 0 ? values : index;
}

void gfCrossSetValueIndexes(ReportObject* report, const CrosstabWork* work) {
  TableRecord* table = report->table;
  for (int16_t column = 1; column < table->slotCount; ++column)
    table->columns[column].crossValueIndex =
        column > work->rowExpressionCount ? gfCrossValueIndex(work, column) : int16_t{0};
}

uint8_t gfCrossKindOfType(uint16_t rootType) {
  switch (rootType) {
    case ROOT_NUMBER:
    case ROOT_INTEGER: return DATATYPE_NUMBER;
    case ROOT_DATE: return DATATYPE_DATE;
    case ROOT_TIME: return DATATYPE_TIME;
    case ROOT_DATETIME: return DATATYPE_DATETIME;
    default: return DATATYPE_CHAR;
  }
}

uint8_t gfCrossKindOfExpression(const CompiledExpr* root) {
  // Just the topmost node is looked at, so a date column inside a larger expression goes by the
  // type of the result.
  const auto* reference = exprAs<ColumnRefNode>(root->tree);
  if (reference != nullptr && reference->head.type == NODE_COLUMN_DATE && reference->original == 0)
    return DATATYPE_DATE;
  return gfCrossKindOfType(root->head.type);
}

int32_t gfCrossPixelsToUnits(const ReportObject* report, int32_t pixels) {
  int32_t dpi = report->printerDpiX > 0 ? report->printerDpiX : report->screenDpiX;
  if (dpi <= 0) dpi = 96;
  switch (report->units) {
    case 1: return pixels;
    case 2: return pixels * 1000 / dpi;
    case 3: return pixels * 2540 / dpi;
    // Adding half the divisor, with the sign of the pixels, rounds to the nearest unit: 96 pixels
    // at 96 per inch give 590496 / 1344 = 439, and -96 give -439. The two cases above drop the
    // fraction instead.
    default: return (pixels * 6144 + 7 * (pixels < 0 ? -dpi : dpi)) / (14 * dpi);
  }
}

int32_t gfCrossCountChar(const char* text, char character) {
  int32_t count = 0;
  for (const char* at = text != nullptr ? text : ""; *at != '\0'; ++at)
    if (*at == character) ++count;
  return count;
}
