// The import loop: the state and reader chosen, the lines read field by
// field into new rows (or criteria rows in query mode), each field taken
// in by the conversion typed text goes through, and the control brought up
// to date once at the end.
#include "files/import/import.h"

#include <climits>
#include <string>

#include "composite/code_table.h"
#include "data/dbi/dbi_connect.h"
#include "data/graph_layer.h"
#include "data/insert/row_insert.h"
#include "data/query/query_criteria.h"
#include "data/query/query_parse.h"
#include "data/recalculation.h"
#include "data/row_records.h"
#include "data/row_values.h"
#include "files/control_calls.h"
#include "files/import/import_readers.h"
#include "files/import/import_strings.h"
#include "files/import/text_reader.h"
#include "model/records/band_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "model/util/report_window.h"
#include "ole/column_items.h"
#include "platform/kernel/module_table.h"
#include "platform/user/dialogs/message_box.h"
#include "platform/user/paint/paint.h"
#include "render/layout_recalc.h"
#include "render/view_calls.h"
#include "runtime/library_instance.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/ui/wait_cursor.h"

namespace {

constexpr ImportReader kTextReader = {gfImportTextNextRow, gfImportTextGetItem, gfImportTextBegin, gfImportTextEnd};
constexpr ImportReader kClipboardReader = {gfImportTextNextRow, gfImportTextGetItem, gfImportClipboardBegin,
                                           gfImportClipboardEnd};

bool queryMode(const ReportObject* report) { return (report->stateFlags & STATE_QUERY_MODE) != 0; }

// Columns that take no imported field: computed, blob and OLE columns, and
// columns removed by Modify.
bool takesNoField(const TableColumn& column) {
  return column.computeText != nullptr || column.type == DATATYPE_BLOB || column.type == DATATYPE_OLE ||
         (column.flags & TCFLAG_DESTROYED) != 0;
}

// The index of a column's object among the display columns, or -1.
int16_t displayIndex(const TableRecord* table, const TableColumn& column) {
  for (int16_t index = 0; column.object != nullptr && index < table->displayColumnCount; ++index)
    if (table->displayColumns[index] == column.object) return index;
  return -1;
}

std::string engineString(unsigned id) {
  char text[256] = {};
  LoadString(shGetLibraryInstance(), id, text, sizeof text);
  return text;
}

// Asks whether to go on after a refused field: true for Yes. A report that
// shows no message boxes answers No.
bool personContinues(const ReportObject* report) {
  if ((report->modeFlags & MODE_NO_MESSAGE_BOXES) != 0) return false;
  const std::string caption = report->messageTitle != nullptr && *report->messageTitle != '\0'
                                  ? std::string(report->messageTitle)
                                  : engineString(GF_MSG_ERROR_CAPTION);
  const std::string text = engineString(IMPORT_STR_CONTINUE);
  return MessageBox(0, text.c_str(), caption.c_str(), MB_TASKMODAL | MB_ICONQUESTION | MB_YESNO) == IDYES;
}

// Takes `text` (owned) into column `column` of row `row`: true when it was
// taken or the column keeps its value, false when it was refused.
bool takeField(ReportObject* report, char* text, int32_t row, int16_t column) {
  TableRecord* table = report->table;
  // A column with a code table takes display texts, as typed text would be.
  text = gfCodeDisplayToData(report, text, column);
  if (text == nullptr) {
    if (!queryMode(report)) tblSetValue(report, row, column, nullptr);
    return true;
  }
  const int32_t savedRow = table->currentRow;
  const int16_t savedColumn = table->currentColumn;
  table->currentRow = row;
  table->currentColumn = displayIndex(table, table->columns[column]);
  bool taken;
  if (queryMode(report)) {
    taken = gfQuerySetCriterion(report, text, column, row) == 0;
    if (taken) {
      tblSetValue(report, row, column, text);
    } else {
      shPoolFree(report->heap, text);
    }
  } else {
    int16_t ok = 0;
    void* value = filesControlCalls().convertText(report, text, row, column, -1, &ok);
    taken = ok != 0;
    if (value != nullptr) tblSetValue(report, row, column, value);
  }
  table->currentRow = savedRow;
  table->currentColumn = savedColumn;
  return taken;
}

void markNewAndModified(ReportObject* report, int32_t row) {
  report->table->primary.rows[row]->status->flags |= ROWFLAG_NEW | ROWFLAG_MODIFIED;
}

// Reads the fields of one line into row `row`. 0 when the line ended
// without error, else the result that ends the import.
int32_t importLine(ReportObject* report, ImportState* state, int32_t row) {
  for (int16_t field = 1; field < state->firstColumn; ++field) {
    state->field = field;
    const int32_t read = state->reader.getItem(state);
    if (read == IMPORT_END_OF_ROW) break;
    if (read != 0) return read;
    shPoolFree(state->heap, state->item);
    state->item = nullptr;
  }
  const TableRecord* table = report->table;
  int16_t column = state->reportColumn;
  for (int16_t field = state->firstColumn; field <= state->lastColumn; ++field, ++column) {
    while (column < table->slotCount && takesNoField(table->columns[column])) ++column;
    if (column >= table->slotCount) break;
    state->field = field;
    const int32_t read = state->reader.getItem(state);
    if (read == IMPORT_END_OF_ROW) break;
    if (read != 0) return read;
    char* text = state->item;
    state->item = nullptr;
    if (*text == '\0') {
      shPoolFree(state->heap, text);
      continue;
    }
    if (!takeField(report, text, row, column) && !personContinues(report)) {
      markNewAndModified(report, row);
      return IMPORT_E_REFUSED;
    }
  }
  return 0;
}

// Brings the control up to date with its new rows.
void refreshAfterImport(ReportObject* report, bool wasEmpty) {
  if (!queryMode(report)) {
    gfRefreshComputed(report);
    gfResetReportGraphs(report);
    if ((report->modeFlags & MODE_HAS_OLE) != 0) ztoleRefreshReportObjects(report->window, 0);
    const bool autosized = report->detail != nullptr && report->detail->heightAutosize != 0;
    if (report->groups != nullptr || autosized || report->rowsAcross > 1) gfLayoutRecalc(report, 0);
  }
  renderViewCalls().visibleRows(report);
  renderViewCalls().updateScrollBars(report);
  gfModelInvalidate(report, nullptr);
  if (wasEmpty && report->table->primary.count > 0) renderCellCalls().setCurrentCell(report, 0, 0, 0);
  if (report->window != 0) UpdateWindow(report->window);
}

// The rows of an opened import. The result as importData returns it.
int32_t importRows(ReportObject* report, ImportState* state) {
  TableRecord* table = report->table;
  const bool query = queryMode(report);
  const bool wasEmpty = table->primary.count == 0;
  int32_t imported = 0;
  int32_t result = 0;
  for (int32_t line = state->firstRow - 1; result == 0 && line < state->lastRow;) {
    ++line;
    int32_t row;
    if (query) {
      // The first imported line fills the first criteria row.
      row = gfQueryFirstCriteriaRow(report) + imported;
      if (row >= table->primary.count) break;
    } else {
      tblAppendRow(report);
      row = table->primary.count - 1;
    }
    result = importLine(report, state, row);
    if (result != 0) break;
    if (!query) markNewAndModified(report, row);
    ++imported;
    result = state->reader.nextRow(state);
  }
  gfImportClose(state);
  refreshAfterImport(report, wasEmpty);
  return result == 0 || result == IMPORT_END_OF_ROWS ? imported : result;
}

}  // namespace

int32_t gfImportOpen(ImportState* state, PoolHeap* heap, HWND window, uint32_t tag, const ImportRequest* request,
                     int16_t columns) {
  *state = ImportState{};
  state->heap = heap;
  state->tag = tag;
  state->window = window;
  state->data = request->data;
  state->source = request->source;
  state->firstRow = request->firstRow;
  state->lastRow = request->lastRow > 0 ? request->lastRow : INT32_MAX;
  state->firstColumn = request->firstColumn < 1 ? int16_t{1} : request->firstColumn;
  state->reportColumn = request->reportColumn < 1 ? int16_t{1} : request->reportColumn;
  state->lastColumn = request->lastColumn;
  const int columnCount = columns - 1;
  const int fitting = state->firstColumn + (columnCount - state->reportColumn);
  if (state->lastColumn < 1 || state->lastColumn > fitting) state->lastColumn = static_cast<int16_t>(fitting);
  if (state->lastColumn < state->firstColumn) return IMPORT_E_NO_COLUMNS;
  state->separator = '\t';
  state->textReader = kTextReader;
  switch (state->source) {
    case IMPORT_CLIPBOARD:
      state->reader = kClipboardReader;
      break;
    case IMPORT_STRING:
      state->reader = kTextReader;
      state->cursor = state->data;
      break;
    case IMPORT_FILE: {
      const ImportReader* reader = gfImportFileReader(state->data);
      if (reader == nullptr) return IMPORT_E_NO_READER;
      state->reader = *reader;
      break;
    }
    default:
      return IMPORT_E_SOURCE;
  }
  return state->reader.begin(state);
}

void gfImportClose(ImportState* state) {
  shPoolFree(state->heap, state->item);
  state->item = nullptr;
  if (state->reader.end != nullptr) state->reader.end(state);
  state->reader = ImportReader{};
}

int32_t importData(ReportObject* report, const ImportRequest* request) {
  ImportRequest* chosen = nullptr;
  if (request == nullptr) {
    chosen = gfImportChooseFile(report);
    if (chosen == nullptr) return 0;
    request = chosen;
  }
  int32_t result;
  {
    WaitCursor wait;
    filesControlCalls().acceptText(report, nullptr);
    ImportState state;
    const int16_t columns = report->table != nullptr ? report->table->slotCount : 0;
    result = gfImportOpen(&state, report->heap, report->window, report->allocTag, request, columns);
    if (result != 0) {
      gfImportClose(&state);
    } else {
      result = importRows(report, &state);
    }
  }
  gfImportFreeRequest(report, chosen);
  return result;
}

LRESULT gfImportMessage(ReportObject* report, WPARAM /*wParam*/, LPARAM lParam) {
  return importData(report, reinterpret_cast<const ImportRequest*>(lParam));
}
