// Collecting a crosstab from its source rows. Distinct values are found by
// sorting the calculation's copy of the row array one expression at a time
// and scanning for breaks: the column expressions, level by level, give the
// generated columns and cut the rows into runs (one per column group), and
// within each run the row expressions give the result rows, numbered in
// order of first appearance.
#include <cstring>
#include <string>

#include "composite/crosstab/crosstab_calc.h"
#include "composite/crosstab/crosstab_engine.h"
#include "composite/crosstab/crosstab_headings.h"
#include "composite/crosstab/crosstab_strings.h"
#include "control/notify/progress_notify.h"
#include "expr/aggregates/aggregate_compute.h"
#include "expr/eval/attribute_eval.h"
#include "format/value_format.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "runtime/containers/hash_table.h"
#include "runtime/containers/heap_sort.h"
#include "runtime/text/text_helpers.h"

namespace {

// Tables above this row count are sorted through the routine with a 32-bit count.
constexpr int32_t kHugeRows = 16000;
constexpr int kDateTextLength = 90;
// Ends each text of a row key, so that "ab"+"c" and "a"+"bc" stay apart.
constexpr char kKeySeparator = '\x1f';

// This is the live row array, not a copy, so sorting through it reorders the rows that later
// evaluation by row number sees.
RowRecord** sourceRows(ReportObject* report) { return report->table->primary.rows; }

int compareAt(CrosstabSortContext* sort, RowRecord** rows, int32_t a, int32_t b) {
  return gfCrossCompareRows(sort, rows[a], rows[b]);
}

// Sorts rows first .. first + count - 1 by `root`, ascending.
void sortRange(ReportObject* report, CompiledExpr* root, int32_t first, int32_t count, CrosstabSortContext* sort) {
  // The context stays set up after the sort, and the caller's scan for breaks compares through it.
  // Sorting and scanning therefore agree on which rows are equal.
  sort->report = report;
  sort->root = root;
  gfCrossSetFastCompare(report, sort, true);
  // Only the pointers inside the range move, so the groups an outer level has cut stay where they
  // are.
  auto** range = reinterpret_cast<void**>(sourceRows(report) + first);
  // The test takes the whole table's count, not the range's. A range in a table of at most 16000
  // rows is no longer than that, so the cast to 16 bits below loses nothing.
  if (report->table->primary.count > kHugeRows)
    shHeapSortHuge(sort, range, static_cast<uint32_t>(count), gfCrossCompareRows);
  else
    shHeapSortEx(sort, range, static_cast<uint16_t>(count), gfCrossCompareRows);
}

bool overLimit(const CrosstabWork* work) {
  // Room for one column per pair of value and column expression is demanded on top of the columns
  // already made. With 2 value expressions, 3 column expressions and a limit of 100, 94 columns
  // pass and 95 do not.
  return work->values->count * work->columns->count + work->columnCount > work->limit;
}

// The text of `root` at `row`; a date kind shows the date alone.
std::string valueText(ReportObject* report, CompiledExpr* root, int32_t row) {
  // The evaluation row is left set on return, so each evaluation here and in cellValue sets its
  // own first.
  report->evalRow = row;
  if (gfCrossKindOfExpression(root) == DATATYPE_DATE && root->head.type == ROOT_DATETIME) {
    auto* value = static_cast<DateTimeValue*>(gfCrossEvalValue(report, root, report->allocTag, nullptr));
    char text[kDateTextLength + 1];
    // A value without a date takes the format's null choice instead of having its parts printed.
    gfFormatDateTime(text, kDateTextLength, report->defaultDateFormat, value,
                     value->year == kNoDatePart ? FMT_CHOICE_NULL : FMT_CHOICE_VALUE);
    shPoolFree(report->heap, value);
    return text;
  }
  char* text = gfValueToText(report, root);
  std::string result = text;
  shPoolFree(report->heap, text);
  return result;
}

// The typed value of `root` at `row` under the work's mark; null for a null
// value.
void* cellValue(ReportObject* report, CrosstabWork* work, CompiledExpr* root, int32_t row) {
  report->evalRow = row;
  void* value = gfCrossEvalValue(report, root, work->mark, nullptr);
  // A null value is given back to the pool and becomes a null pointer, which is also what an
  // untouched slot holds.
  if (!gfCrossValueIsNull(value, gfCrossKindOfExpression(root))) return value;
  shPoolFree(report->heap, value);
  return nullptr;
}

CrosstabKey* newKey(CrosstabWork* work, const std::string& key, int32_t number) {
  // Entry and key text share the work's mark, so they live as long as each other.
  auto* entry = static_cast<CrosstabKey*>(shPoolAlloc(work->heap, sizeof(CrosstabKey), work->mark));
  entry->key = shStrDup(work->heap, key.c_str(), work->mark);
  entry->number = number;
  return entry;
}

const void* keyOf(void* item) { return static_cast<CrosstabKey*>(item)->key; }

void handleColumnGroup(ReportObject* report, CrosstabWork* work, int32_t first, int32_t count, int16_t level) {
  const int16_t last = static_cast<int16_t>(work->columns->count - 1);
  if (level == last) {
    // Runs are recorded from the first row onward without gaps, so gfCrossCollectValues can find
    // each start by adding up the lengths.
    work->runLengths[work->runCount++] = count;
    gfCrossAddValueColumns(report, work, first + count - 1, work->columns->items[last]);
    return;
  }
  const int16_t before = work->columnCount;
  gfCrossCollectColumns(report, work, first, count, static_cast<int16_t>(level + 1));
  // No new column means the deeper level stopped at the limit, and there is no last column to
  // mark.
  if (work->columnCount == before) return;
  // The last column of a group counts how many outer levels end at it. With year, quarter and
  // month, the last column of a quarter gets 1, and the last column of a year gets 2 because its
  // quarter ends there too.
  ++work->records[work->columnCount - 1]->headerCount;
  work->totalComputeCount = static_cast<int16_t>(work->totalComputeCount + work->aggregateValueCount);
}

// Stores the value expressions at `row` into result row `result` of run
// `run`'s generated columns.
void storeValues(ReportObject* report, CrosstabWork* work, int16_t run, int32_t result, int32_t row) {
  const int16_t values = work->values->count;
  // Each run made one column per value expression, in run order. With 2 row expressions and 3
  // values, run 2 starts at column 2 + 2 * 3 = 8 and fills 8 to 10.
  const auto firstColumn = static_cast<int16_t>(work->rowExpressionCount + run * values);
  for (int16_t v = 0; v < values; ++v) {
    void* value = cellValue(report, work, work->values->items[v], row);
    gfCrossSetSlot(report, work, static_cast<int16_t>(firstColumn + v), result, value);
  }
}

// A result group at the last row level: its aggregates, then its row key
// decides between an existing result row and a new one. Answers 1 for a
// new result row.
int32_t handleResultGroup(ReportObject* report, CrosstabWork* work, int32_t first, int32_t count) {
  const int32_t row = first + count - 1;
  // The end of the range is exclusive. The aggregates must cover this group before storeValues
  // evaluates the value expressions at its last row.
  gfComputeAggregates(report, &work->definition->head, first, first + count);
  std::string key;
  for (int16_t level = 0; level < work->rowExpressionCount; ++level)
    key += valueText(report, work->rows->items[level], row) + kKeySeparator;
  const int16_t run = work->runCursor;
  // The same row key turned up before, usually in an earlier run, so only the value columns are
  // filled. Answering 0 keeps the outer levels from setting their row values again.
  if (auto* known = static_cast<CrosstabKey*>(shHashLookup(work->rowKeys, key.c_str()))) {
    storeValues(report, work, run, known->number, row);
    return 0;
  }
  const int32_t result = work->resultRowCount++;
  shHashInsert(work->rowKeys, newKey(work, key, result));
  const auto last = static_cast<int16_t>(work->rowExpressionCount - 1);
  // Only the innermost row column is set here; gfCrossCollectRows fills the outer ones as its
  // recursion returns.
  gfCrossSetSlot(report, work, last, result, cellValue(report, work, work->rows->items[last], row));
  // The column groups before this run have no value for the new row and get an empty slot each,
  // which keeps their slots in step with the result rows.
  gfCrossPadSlots(report, work, run, work->values->count);
  storeValues(report, work, run, result, row);
  return 1;
}

}  // namespace

int16_t gfCrossNewColumn(CrosstabWork* work, const char* text, uint8_t kind, int16_t templateColumn) {
  auto* record = static_cast<CrosstabColumn*>(shPoolAlloc(work->heap, sizeof(CrosstabColumn), work->mark));
  // Zeroing makes the heading count 0 and the heading pointer null, the state in which later code
  // takes a column to have no headings.
  std::memset(static_cast<void*>(record), 0, sizeof(CrosstabColumn));
  record->text = shStrDup(work->heap, text, work->mark);
  record->kind = kind;
  record->templateColumn = templateColumn;
  record->capacity = CROSSTAB_FIRST_SLOTS;
  // One slot more than the stated capacity is allocated and cleared.
  const uint32_t bytes = (CROSSTAB_FIRST_SLOTS + 1u) * sizeof(void*);
  record->slots = static_cast<void**>(shPoolAllocHuge(work->heap, bytes, work->mark, sizeof(void*)));
  std::memset(static_cast<void*>(record->slots), 0, bytes);
  work->records[work->columnCount] = record;
  // Answers the index just filled, while the count moves on to the next free record.
  return work->columnCount++;
}

void gfCrossAddValueColumns(ReportObject* report, CrosstabWork* work, int32_t row, CompiledExpr* lastColumnExpression) {
  // The column's own text is that of the innermost column expression; the outer texts are kept
  // only in its headings.
  const std::string text = valueText(report, lastColumnExpression, row);
  const int16_t levels = work->columns->count;
  std::string headerTexts[CROSSTAB_COLUMN_LIMIT];
  for (int16_t level = 0; level < levels && level < CROSSTAB_COLUMN_LIMIT; ++level)
    headerTexts[level] = valueText(report, work->columns->items[level], row);
  // The value columns of one group share their headings but each gets its own copies. The template
  // column is 1-based and follows the row columns: with 2 row expressions the first value gives 3.
  for (int16_t v = 0; v < work->values->count; ++v) {
    const int16_t index = gfCrossNewColumn(work, text.c_str(), gfCrossKindOfExpression(work->values->items[v]),
                                           static_cast<int16_t>(work->rowExpressionCount + v + 1));
    CrosstabColumn* record = work->records[index];
    record->headers = static_cast<CrosstabHeader*>(
        shPoolAlloc(work->heap, static_cast<uint32_t>(sizeof(CrosstabHeader) * levels), work->mark));
    std::string joined;
    for (int16_t level = 0; level < levels; ++level) {
      joined += headerTexts[level];
      CrosstabHeader& header = record->headers[level];
      header.text = shStrDup(work->heap, headerTexts[level].c_str(), work->mark);
      // With three levels the texts 2024, Q1 and Jan are joined to 2024, 2024Q1 and 2024Q1Jan.
      // With one or two levels the joined text stays empty.
      header.joined = shStrDup(work->heap, levels > 2 ? joined.c_str() : "", work->mark);
      header.level = level;
    }
  }
}

void gfCrossCollectColumns(ReportObject* report, CrosstabWork* work, int32_t first, int32_t count, int16_t level) {
  if (count <= 0) return;
  CrosstabSortContext sort{};
  sortRange(report, work->columns->items[level], first, count, &sort);
  RowRecord** rows = sourceRows(report);
  int32_t groupStart = first;
  for (int32_t at = first + 1; at < first + count; ++at) {
    // The limit is tested before a group is handled, so columns already made stay when the
    // collection stops.
    if (overLimit(work)) {
      work->overflow = 1;
      return;
    }
    if (compareAt(&sort, rows, at - 1, at) == 0) continue;
    // Deeper levels re-sort only rows groupStart to at - 1, which this scan has passed, so the
    // rows still to be compared keep this level's order.
    handleColumnGroup(report, work, groupStart, at - groupStart, level);
    // A deeper level may have hit the limit; returning here unwinds the whole recursion.
    if (work->overflow != 0) return;
    groupStart = at;
  }
  // No break follows the last group, so it is handled after the loop. A range of a single row
  // comes straight here.
  if (overLimit(work)) {
    work->overflow = 1;
    return;
  }
  handleColumnGroup(report, work, groupStart, first + count - groupStart, level);
}

int32_t gfCrossCollectRows(ReportObject* report, CrosstabWork* work, int32_t first, int32_t count, int16_t level) {
  if (count <= 0) return 0;
  CrosstabSortContext sort{};
  sortRange(report, work->rows->items[level], first, count, &sort);
  RowRecord** rows = sourceRows(report);
  const bool lastLevel = level == work->rowExpressionCount - 1;
  int32_t added = 0;
  int32_t groupStart = first;
  // The loop runs one step past the range so that the last group closes in the same place as the
  // others. The bounds test stands first and keeps the comparison from reading beyond the end.
  for (int32_t at = first + 1; at <= first + count; ++at) {
    if (at < first + count && compareAt(&sort, rows, at - 1, at) == 0) continue;
    const int32_t length = at - groupStart;
    if (lastLevel) {
      added += handleResultGroup(report, work, groupStart, length);
    } else {
      const int32_t made = gfCrossCollectRows(report, work, groupStart, length, static_cast<int16_t>(level + 1));
      // New result rows are numbered at the end, so the ones this group made are the last ones:
      // with 7 rows in all and 2 made, rows 5 and 6. Each gets a value of its own, because a slot
      // frees the value it replaces.
      for (int32_t result = work->resultRowCount - made; result < work->resultRowCount; ++result)
        gfCrossSetSlot(report, work, level, result,
                       cellValue(report, work, work->rows->items[level], groupStart + length - 1));
      added += made;
    }
    groupStart = at;
  }
  return added;
}

void gfCrossCollectValues(ReportObject* report, CrosstabWork* work, int32_t rowCount) {
  work->runLengths = static_cast<int32_t*>(
      shPoolAlloc(work->heap, static_cast<uint32_t>(sizeof(int32_t) * CROSSTAB_COLUMN_LIMIT), work->mark));
  work->runCount = 0;
  work->runStart = 0;
  work->columnKeys = shHashCreate(gfCtlHashPrime(static_cast<uint32_t>(rowCount) * work->columns->count), keyOf, 1, 0,
                                  work->heap, work->mark);
  gfLayoutNotifyProgress(report, CROSSTAB_STR_COLUMNS);
  // The records of the row expressions must already be in place, since the generated columns are
  // counted from rowExpressionCount on. This call also cuts the rows into the runs used below.
  gfCrossCollectColumns(report, work, 0, rowCount, 0);
  const int16_t values = work->values->count;
  // One key per column group, taken from its first column: with 2 row expressions and 3 values the
  // indexes are 2, 5, 8. The step relies on there being at least one value expression.
  for (int16_t index = work->rowExpressionCount; index < work->columnCount; index = static_cast<int16_t>(index + values)) {
    const CrosstabColumn* record = work->records[index];
    char* texts[CROSSTAB_COLUMN_LIMIT];
    for (int16_t level = 0; level < work->columns->count; ++level) texts[level] = record->headers[level].text;
    char* key = gfCrossJoinKey(work->heap, work->mark, texts, work->columns->count);
    auto* entry = static_cast<CrosstabKey*>(shPoolAlloc(work->heap, sizeof(CrosstabKey), work->mark));
    *entry = CrosstabKey{key, index};
    shHashInsert(work->columnKeys, entry);
  }
  gfLayoutNotifyProgress(report, CROSSTAB_STR_ROWS);
  // The cursor is a member because handleResultGroup reads it to find the run's columns. The row
  // key table is shared by all runs, which lets a later run find the rows of an earlier one; it
  // must exist before this call.
  for (work->runCursor = 0; work->runCursor < work->runCount; ++work->runCursor) {
    const int32_t length = work->runLengths[work->runCursor];
    gfCrossCollectRows(report, work, work->runStart, length, 0);
    // Sorting by row expressions stays inside the run, so the next run still begins right after
    // it.
    work->runStart += length;
  }
  shPoolFree(work->heap, work->runLengths);
  work->runLengths = nullptr;
}
