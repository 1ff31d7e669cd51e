// The crosstab tests' reports, windows and table copies.
#include "composite/crosstab/tests/crosstab_fixture.h"

#include <cstdio>
#include <cstring>

#include "control/notify/event_args.h"
#include "control/notify/notify_codes.h"
#include "data/row_records.h"
#include "model/records/report_object.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/text/text_helpers.h"
#include "runtime/values/date_time_value.h"

// Writes report source text, compiles it with its template, and gives tests copies of tables and
// their contents as text to compare. A crosstab is made from the source text and linked to its
// template first, because the default table copy is read through that link. Copies are allocated
// from the crosstab's own heap. Progress texts arrive through a static callback that shares one
// report pointer and one list, so one report can be listened to at a time.
std::string CrosstabTest::crosstabSource(const std::string& sourceColumns, const std::string& columns,
                                         const std::string& rows, const std::string& values, const std::string& data,
                                         bool dynamic) {
  // An empty data argument leaves out the whole data statement instead of writing "data()".
  return "release 6;\ngridform(processing=4" + std::string(dynamic ? " crosstab.dynamic=yes" : "") +
         ")\ndetail(height=20)\ntable(" + sourceColumns + ")\ncrosstab(band=foreground columns=\"" + columns +
         "\" rows=\"" + rows + "\" values=\"" + values + "\" crosstabonly=yes)\n" + (data.empty() ? std::string() : "data(" + data + ")\n");
}

// Returns null when either report is null, before the template link or the window is set.
ReportObject* CrosstabTest::crosstab(const std::string& source, const std::string& design) {
  ReportObject* crosstab = report(source);
  ReportObject* layout = report("release 6;\ngridform(processing=4)\ndetail(height=20)\ntable(" + design + ")\n");
  if (crosstab == nullptr || layout == nullptr) return nullptr;
  crosstab->crosstabReport = layout;
  crosstab->window = controlWindow(crosstab);
  return crosstab;
}

TableRecord* CrosstabTest::displayTable(ReportObject* report, const TableRecord* table) {
  if (table == nullptr) table = report->crosstabReport->table;
  const std::size_t size = tableRecordSize(table->slotCount);
  auto* copy = static_cast<TableRecord*>(shPoolAlloc(report->heap, static_cast<uint32_t>(size), report->allocTag));
  // The record and its columns are copied as one block, so for the moment the copy holds the
  // source's pointers. The assignments below clear or duplicate them, so that the two tables do
  // not share rows, texts or column objects.
  std::memcpy(static_cast<void*>(copy), table, size);
  copy->primary = RowBuffer{};
  copy->deleted = RowBuffer{};
  copy->filtered = RowBuffer{};
  copy->dataRows = nullptr;
  copy->dataRowCount = 0;
  copy->sort = nullptr;
  copy->aggregates = nullptr;
  copy->aggregateValues = nullptr;
  copy->selectText = nullptr;
  copy->crosstabData = nullptr;
  // Its own array of column objects: a build that removes them rebuilds it.
  copy->displayColumns = nullptr;
  copy->displayColumnCount = 0;
  if (const CrosstabData* data = table->crosstabData) {
    // Leaves room for one text pointer per chunk behind the header, so a count of 3 adds three
    // pointers.
    const uint32_t bytes = static_cast<uint32_t>(sizeof(CrosstabData) + sizeof(char*) * data->count);
    copy->crosstabData = static_cast<CrosstabData*>(shPoolAlloc(report->heap, bytes, report->allocTag));
    copy->crosstabData->count = data->count;
    for (uint16_t at = 0; at < data->count; ++at)
      copy->crosstabData->chunks[at] = shStrDup(report->heap, data->chunks[at], report->allocTag);
  }
  for (int16_t column = 0; column < table->slotCount; ++column) {
    TableColumn& entry = copy->columns[column];
    const TableColumn& from = table->columns[column];
    // Starts from an empty column, so whatever is not assigned below, such as the column's object,
    // does not carry over.
    entry = TableColumn{};
    entry.name = from.name != nullptr ? shStrDup(report->heap, from.name, report->allocTag) : nullptr;
    entry.dbName = from.dbName != nullptr ? shStrDup(report->heap, from.dbName, report->allocTag) : nullptr;
    entry.id = from.id;
    entry.length = from.length;
    entry.type = from.type;
    entry.scale = from.scale;
  }
  return copy;
}

std::vector<std::string> CrosstabTest::columnNames(const TableRecord* table) {
  std::vector<std::string> names;
  // Slot 0 is passed over: a slotCount of 4 gives the names of columns 1 to 3. An unnamed column
  // still adds "", which keeps positions aligned.
  for (int16_t column = 1; column < table->slotCount; ++column)
    names.emplace_back(table->columns[column].name != nullptr ? table->columns[column].name : "");
  return names;
}

std::vector<std::vector<std::string>> CrosstabTest::cells(const TableRecord* table) {
  std::vector<std::vector<std::string>> rows;
  for (int32_t row = 0; row < table->primary.count; ++row) {
    std::vector<std::string> texts;
    for (int16_t column = 1; column < table->slotCount; ++column) {
      const void* value = rowSlot(table->primary.rows[row], column);
      // Stays "-" when the slot is null; longer texts are cut to 63 characters.
      char text[64] = "-";
      if (value != nullptr && table->columns[column].type == DATATYPE_NUMBER) {
        double number;
        std::memcpy(&number, value, sizeof number);
        // Six significant digits without trailing zeros: 10 gives "10" and 3.5 gives "3.5".
        std::snprintf(text, sizeof text, "%g", number);
      } else if (value != nullptr && table->columns[column].type == DATATYPE_CHAR) {
        std::snprintf(text, sizeof text, "%s", static_cast<const char*>(value));
      } else if (value != nullptr) {
        // Types other than number and char are read as a date whose year counts from 1900 and
        // month from 0: 101, 0, 5 gives "2001-01-05".
        const auto* date = static_cast<const DateTimeValue*>(value);
        std::snprintf(text, sizeof text, "%d-%02d-%02d", date->year + 1900, date->month + 1, date->day);
      }
      texts.emplace_back(text);
    }
    rows.push_back(texts);
  }
  return rows;
}

std::string CrosstabTest::crosstabData(const TableRecord* table, int n) {
  const CrosstabData* data = table->crosstabData;
  if (data == nullptr || n >= data->count || data->chunks[n] == nullptr) return "";
  return data->chunks[n];
}

std::vector<std::string> CrosstabTest::progressHeard;
ReportObject* CrosstabTest::progressReport_ = nullptr;

LRESULT CrosstabTest::progressHost(HWND, UINT, WPARAM, LPARAM parameter) {
  // The high word carries the notification code; other codes are ignored. The text is the event's
  // argument 1, read from the remembered report.
  if (HIWORD(parameter) == GFN_PROGRESS) progressHeard.emplace_back(gfEventArgText(progressReport_, 1));
  return 0;
}

void CrosstabTest::listenToProgress(ReportObject* report, bool listening) {
  progressReport_ = report;
  progressHeard.clear();
  report->notifyCallback = &progressHost;
  // Replaces the whole mask, so other events asked for earlier are dropped; the callback stays
  // installed even when not listening.
  report->eventMask = listening ? GFMASK_PROGRESS : 0;
}
