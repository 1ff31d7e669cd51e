// Entering and leaving query mode: the criteria rows and the data rows
// trade places in the primary buffer, the criteria block keeping whichever
// set is out of view; the sort row; clearing and rebuilding the criteria
// rows; and the windows query mode edits with.
#include "data/query/query_mode.h"

#include <string>

#include "composite/ddgf_children.h"
#include "control/api/api_lookup.h"
#include "control/cursor/current_cell.h"
#include "control/events/edit_glue.h"
#include "control/view/row_geometry.h"
#include "control/view/scroll_bars.h"
#include "data/direct_access/data_access.h"
#include "data/query/query_parse.h"
#include "data/query/query_where.h"
#include "data/row_buffers.h"
#include "data/row_records.h"
#include "data/row_values.h"
#include "model/records/band_record.h"
#include "model/records/processing_kinds.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/kernel/ansi_text.h"
#include "platform/user/controls/controls.h"
#include "platform/user/messages/messages.h"
#include "platform/user/paint/paint.h"
#include "platform/user/windows/window.h"
#include "render/units.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/text/res_message.h"
#include "runtime/text/text_helpers.h"

namespace {

constexpr int16_t kQueryEditId = 9;
constexpr int16_t kQueryFieldId = 7;
constexpr UINT kQueryChildSetList = WM_USER + 1;  // to the field: its list; to the list: add an item

// The five fields of the primary buffer that trade places with the block.
struct PrimaryFields {
  int32_t count;
  int32_t capacity;
  int32_t firstVisible;
  int32_t lastVisible;
  RowRecord** rows;
};

// Takes the row array by pointer. Swapping two sets therefore costs five assignments and copies no
// row, but the array has one owner at a time: the table or the criteria block.
PrimaryFields primaryFields(const TableRecord* table) {
  return {table->primary.count, table->primary.capacity, table->firstRowOnPage, table->lastRowOnPage,
          table->primary.rows};
}

void setPrimaryFields(TableRecord* table, const PrimaryFields& fields) {
  table->primary.count = fields.count;
  table->primary.capacity = fields.capacity;
  table->firstRowOnPage = fields.firstVisible;
  table->lastRowOnPage = fields.lastVisible;
  table->primary.rows = fields.rows;
}

PrimaryFields savedFields(const QueryCriteriaBlock* block) {
  return {block->savedCount, block->savedCapacity, block->savedFirstVisible, block->savedLastVisible,
          block->savedRows};
}

void saveFields(QueryCriteriaBlock* block, const PrimaryFields& fields) {
  block->savedCount = fields.count;
  block->savedCapacity = fields.capacity;
  block->savedFirstVisible = fields.firstVisible;
  block->savedLastVisible = fields.lastVisible;
  block->savedRows = fields.rows;
}

// Sets a state bit for the life of the guard and clears it again, also
// when an error unwinds.
class StateBitSet {
 public:
  StateBitSet(ReportObject* control, uint32_t bit) : control_(control), bit_(bit) { control_->stateFlags |= bit_; }
  // The bit is cleared, not put back to its earlier state. Guards for the same bit must therefore
  // not be nested, or the inner one would end the outer one's effect; callers close a guard's
  // scope before they call gfQueryModeSwap.
  ~StateBitSet() { control_->stateFlags &= ~bit_; }
  StateBitSet(const StateBitSet&) = delete;
  StateBitSet& operator=(const StateBitSet&) = delete;

 private:
  ReportObject* control_;
  uint32_t bit_;
};

bool isStyleWithoutQuery(int16_t processing) {
  // Tests a range, so it relies on the numbering of the processing kinds: a kind numbered between
  // these two is excluded from query mode as well.
  return processing >= PROCESSING_CROSSTAB && processing <= PROCESSING_RICH_TEXT;
}

std::string upperCopy(const char* text) {
  std::string upper = text;
  for (char& c : upper) c = AnsiUpperChar(c);
  return upper;
}

bool controlAllowsQuery(const ReportObject* control) {
  const TableRecord* table = control->table;
  if (table == nullptr || gfQueryIsNestedChild(control)) return false;
  if ((table->flags & TABLEFLAG_NO_QUERY) != 0 || table->owningWindow != 0) return false;
  if (isStyleWithoutQuery(control->processing) || table->selectText == nullptr) return false;
  // The criteria are merged at a single place of the statement, so a select made of several is
  // turned down.
  return gfQuerySelectIsCompound(table->selectText) == 0;
}

int32_t detailHeightPixels(const ReportObject* control) {
  return control->detail != nullptr ? gfUnitsToPixelsY(control, control->detail->height) : 0;
}

// Appends an empty criteria row: every value NULL, flagged new, below the
// previous row.
void appendCriteriaRow(ReportObject* control) {
  TableRecord* table = control->table;
  // Slot 0 is no column, so fewer than two slots means there is no cell to store into.
  if (table->slotCount < 2) return;
  const int32_t row = table->primary.count;
  // Worked out before the store below, while the count still leaves the new row out. The first row
  // has none above it and so passes a height of 0.
  const int32_t top = tblRowTopAfterPrevious(control, table->primary.rows, row, table->viewIndex,
                                             row > 0 ? detailHeightPixels(control) : 0);
  // Storing NULL in column 1 at the index just past the last row is what creates the row. The row
  // array is read again afterwards, as it may have been reallocated.
  tblStoreValue(control, row, 1, nullptr);
  RowRecord* record = table->primary.rows[row];
  record->status->flags |= ROWFLAG_NEW;
  if (RowViewState* state = tblOwnViewState(table, record)) state->top = top;
}

// Lays the criteria rows out again from the top, one detail height apart
// (rows side by side share a line).
void relayRowTops(ReportObject* control) {
  TableRecord* table = control->table;
  const int32_t height = detailHeightPixels(control);
  for (int32_t row = 0; row < table->primary.count; ++row) {
    // A row without a view state for this control has no top to set and is skipped.
    RowViewState* state = tblOwnViewState(table, table->primary.rows[row]);
    if (state == nullptr) continue;
    state->top = tblRowTopAfterPrevious(control, table->primary.rows, row, table->viewIndex, height);
  }
}

// Criteria rows hold text in every column but the blob and OLE ones, whose
// cells stay NULL.
bool cellTakesText(const TableRecord* table, int16_t column) {
  return !rowTypeHoldsItem(table->columns[column].type);
}

void setCellText(ReportObject* control, int32_t row, int16_t column, const std::string& text) {
  if (!cellTakesText(control->table, column)) return;
  tblSetValue(control, row, column, shStrDup(control->heap, text.c_str(), control->allocTag));
}

// The query edit, the query field and its list. Windows of classes this
// library does not register are not made; criteria are then still typed
// into the cells.
void createQueryChildren(ReportObject* control) {
  if (control->window == 0) return;
  // WS_VISIBLE is left out and the windows are made with no size, so nothing shows until they are
  // placed and shown.
  const DWORD style = WS_CHILD | WS_TABSTOP | ES_MULTILINE | ES_AUTOHSCROLL;
  control->queryEdit = CreateWindow("edit", "", style, 0, 0, 0, 0, control->window,
                                    static_cast<HMENU>(kQueryEditId), 0, nullptr);
  control->queryField = CreateWindow("ztgfst60", "", style, 0, 0, 0, 0, control->window,
                                     static_cast<HMENU>(kQueryFieldId), 0, control);
  // The handle is about to be overwritten, so an earlier list window has to be destroyed first.
  if (control->listWindow != 0 && IsWindow(control->listWindow)) DestroyWindow(control->listWindow);
  control->listWindow =
      CreateWindow("ztgflb60", "", WS_POPUP | WS_BORDER, 0, 0, 0, 0, control->window, 0, 0, control);
  std::string texts[] = {gfQueryMessageText(control, GF_MSG_QUERY_ASCENDING), gfQueryMessageText(control, GF_MSG_QUERY_DESCENDING),
                         gfQueryMessageText(control, GF_MSG_QUERY_NOT_SORTED)};
  if (control->listWindow != 0) {
    // The items go in as ascending, descending, not sorted. The last of them is also the field's
    // first text, matching what gfQuerySortRowOn puts into the sort cells.
    for (std::string& text : texts) {
      SendMessage(control->listWindow, kQueryChildSetList, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
  }
  if (control->queryField != 0) {
    SendMessage(control->queryField, kQueryChildSetList, static_cast<WPARAM>(control->listWindow), 0);
    SendMessage(control->queryField, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(texts[2].c_str()));
  }
}

// Shows the criteria or data rows from the top with the first cell
// current.
void showFromTop(ReportObject* control) {
  // The offsets are reset before the visible rows are worked out, and the scroll bars follow from
  // those. The current cell is not touched here; gfQueryModeSwap sets it after this call.
  control->scrollX = control->scrollX2 = control->scrollY = 0;
  control->rowInnerOffset = 0;
  gfVisibleRows(control);
  gfUpdateScrollBars(control);
  if (control->window != 0) InvalidateRect(control->window, nullptr, TRUE);
}

}  // namespace

int gfQuerySelectIsCompound(const char* select) {
  if (select == nullptr) return 0;
  const std::string upper = upperCopy(select);
  // In plain SQL the blanks around the word keep a name such as union_dues from counting as a
  // UNION.
  if (!gfQueryIsGraphic(select)) return upper.find(" UNION ") != std::string::npos ? 1 : 0;
  if (upper.find("UNION") != std::string::npos) return 1;
  const std::size_t first = upper.find("SELECT");
  // Starting one past the first hit finds a second SELECT, such as that of a nested select, which
  // makes a graphic statement compound.
  return first != std::string::npos && upper.find("SELECT", first + 1) != std::string::npos ? 1 : 0;
}

int gfQueryModeAllowed(HWND window) {
  const ReportObject* control = gfApiControlFromHwnd(window);
  return control != nullptr && controlAllowsQuery(control) ? 1 : 0;
}

int gfQueryModeSwap(ReportObject* report, int redraw) {
  TableRecord* table = report->table;
  if (table == nullptr) return 0;
  const bool entering = (report->stateFlags & STATE_QUERY_MODE) == 0;
  // These conditions apply to entering alone. Leaving is not held up by them, so a control whose
  // settings changed during query mode can still get its data rows back.
  if (entering && (!controlAllowsQuery(report) || report->processing == PROCESSING_LABEL ||
                   report->processing == PROCESSING_AVAILABLE_WIDTH))
    return 0;
  const PrimaryFields remembered = primaryFields(table);
  gfEditAcceptPending(report);
  if (entering) gfDdgfRetrieveChildren(report, nullptr);
  {
    const StateBitSet building(report, STATE_QUERY_BUILDING);
    // Toggles in both directions, and comes before any criteria row is built so that the stores
    // below already run in query mode.
    report->stateFlags ^= STATE_QUERY_MODE;
    QueryCriteriaBlock* block = table->queryCriteria;
    if (block != nullptr) {
      // The saved set is brought into the table before saveFields overwrites it with the
      // remembered one. With 100 data rows in view and 24 criteria rows saved, the table ends up
      // with 24 and the block with 100; the next call reverses that.
      setPrimaryFields(table, savedFields(block));
    } else {
      // First entry: the buffer starts empty, without touching the data rows that `remembered`
      // holds, and the 24 criteria rows are built in it.
      setPrimaryFields(table, {0, 0, -1, -1, nullptr});
      // Stored in the table at once, because gfQuerySortRowOn fetches the block from there.
      block = table->queryCriteria = gfQueryNewCriteria(report, table);
      for (int row = 0; row < kQueryCriteriaRows; ++row) appendCriteriaRow(report);
      if (!gfQueryIsNestedChild(report)) createQueryChildren(report);
      if ((report->modeFlags & MODE_QUERY_SORT) != 0) gfQuerySortRowOn(report);
    }
    saveFields(block, remembered);
  }
  if (redraw != 0 && !gfQueryIsNestedChild(report)) {
    showFromTop(report);
    gfSetCurrentCell(report, 0, 0, 0);
  }
  return 1;
}

void gfQuerySortToggle(ReportObject* control) {
  TableRecord* table = control->table;
  if (table == nullptr || (table->flags & TABLEFLAG_NO_QUERY) != 0) return;
  gfEditAcceptPending(control);
  control->modeFlags ^= MODE_QUERY_SORT;
  // The first entry builds the sort row itself when the flag set above asks for it. Going on from
  // here would add a second one.
  if (table->queryCriteria == nullptr) {
    gfQueryModeSwap(control, 1);
    return;
  }
  // The sort row functions work on the primary buffer, so the criteria rows have to be in it
  // first; otherwise a data row would be moved or freed. The control then stays in query mode.
  if ((control->stateFlags & STATE_QUERY_MODE) == 0 && gfQueryModeSwap(control, 0) == 0) return;
  {
    const StateBitSet building(control, STATE_QUERY_BUILDING);
    if ((control->modeFlags & MODE_QUERY_SORT) != 0) gfQuerySortRowOn(control);
    else gfQuerySortRowOff(control);
  }
  showFromTop(control);
}

void gfQuerySortRowOn(ReportObject* control) {
  TableRecord* table = control->table;
  QueryCriteriaBlock* block = table->queryCriteria;
  appendCriteriaRow(control);
  RowRecord** rows = table->primary.rows;
  RowRecord* added = rows[table->primary.count - 1];
  // The new row was appended at the end and is now rotated to the front: 24 criteria rows move
  // from 0..23 to 1..24 and the new one becomes row 0. Only pointers move, so the tops have to be
  // laid out again.
  for (int32_t row = table->primary.count - 1; row > 0; --row) rows[row] = rows[row - 1];
  rows[0] = added;
  relayRowTops(control);
  const std::string notSorted = gfQueryMessageText(control, GF_MSG_QUERY_NOT_SORTED);
  for (int16_t column = 1; column < table->slotCount; ++column) {
    setCellText(control, 0, column, notSorted);
    QueryColumnCriteria criteria = gfQueryColumnArray(control, block, column);
    // Runs from the bottom up so that no criterion is overwritten before it has moved. The
    // criteria stay in step with the rows shifted above: the one of row 3 is now at 4.
    for (int row = kQueryCriteriaRows; row > 0; --row) criteria[row] = criteria[row - 1];
    // The old pointer of slot 0 already lives in slot 1, so nothing is lost. The entry added next
    // repeats the text shown in the cell.
    criteria[0] = gfQueryNewCriterion(control);
    gfQueryAddEntry(control, &criteria[0], QUERY_ENTRY_VALUE, notSorted.c_str(), 0);
  }
}

void gfQuerySortRowOff(ReportObject* control) {
  TableRecord* table = control->table;
  QueryCriteriaBlock* block = table->queryCriteria;
  if (table->primary.count > 0) {
    // Frees the sort row alone, which requires the criteria rows to be in the primary buffer.
    gfDataFreeRows(control, table->primary.rows, 1);
    RowRecord** rows = table->primary.rows;
    for (int32_t row = 1; row < table->primary.count; ++row) rows[row - 1] = rows[row];
    // After the shift the last row is listed twice; clearing the spare slot leaves one pointer to
    // it.
    rows[--table->primary.count] = nullptr;
    relayRowTops(control);
  }
  for (int16_t column = 1; column < table->slotCount; ++column) {
    QueryColumnCriteria criteria = block->columns[column];
    if (criteria == nullptr) continue;
    if (criteria[0] != nullptr) {
      gfQueryFreeEntries(control, criteria[0]);
      shPoolFree(control->heap, criteria[0]);
    }
    // Undoes the shift of gfQuerySortRowOn from the top down: slots 1 to 25 move to 0 to 24, so
    // the criterion of row 3 returns to 2. Slot 0 was freed just above, and slot 25 is cleared so
    // that no criterion is held twice.
    for (int row = 1; row <= kQueryCriteriaRows + 1; ++row) criteria[row - 1] = criteria[row];
    criteria[kQueryCriteriaRows + 1] = nullptr;
  }
}

void gfQueryClear(ReportObject* control, QueryCriteriaBlock* block, int slotCount) {
  if (block == nullptr) return;
  // Cleared before the swap below, which would otherwise add a sort row if it had to build the
  // criteria rows for the first time.
  control->modeFlags &= ~MODE_QUERY_SORT;
  gfQueryFreeColumns(control, block, slotCount);
  // Remembers whether this call did the entering, so that the end of the function leaves query
  // mode just in that case and a user already in it stays there.
  const bool entered = (control->stateFlags & STATE_QUERY_MODE) == 0 && gfQueryModeSwap(control, 0) != 0;
  if ((control->stateFlags & STATE_QUERY_MODE) != 0) {
    const StateBitSet building(control, STATE_QUERY_BUILDING);
    TableRecord* table = control->table;
    // The old rows, a sort row among them, are freed and the count is set to 0, while the row
    // array stays and takes the 24 empty rows. If query mode could not be entered, the buffer
    // holds data rows and is left alone.
    gfDataFreeRows(control, table->primary.rows, table->primary.count);
    table->primary.count = 0;
    for (int row = 0; row < kQueryCriteriaRows; ++row) appendCriteriaRow(control);
  }
  if (entered) gfQueryModeSwap(control, 0);
}

void gfQueryCreateRows(ReportObject* control, QueryCriteriaBlock* block) {
  TableRecord* table = control->table;
  // The primary buffer serves as a workbench: its data rows are set aside, the criteria rows are
  // built in it and handed to the block, and the data rows return. The control must be out of
  // query mode, and the block must hold no saved rows yet, since its saved fields are overwritten.
  const PrimaryFields aside = primaryFields(table);
  const uint32_t savedState = control->stateFlags;
  control->stateFlags |= STATE_QUERY_MODE | STATE_QUERY_BUILDING;
  setPrimaryFields(table, {0, 0, -1, -1, nullptr});
  // The last row number plus one: 24 rows, or 25 with the sort row.
  const int32_t rows = gfQueryLastCriteriaRow(control) + 1;
  for (int32_t row = 0; row < rows; ++row) appendCriteriaRow(control);
  for (int16_t column = 1; column < table->slotCount; ++column) {
    for (int32_t row = 0; row < rows; ++row) {
      const QueryCriterion* criterion = gfQueryCriterionAt(block, column, row);
      // Cells without entries keep the NULL they were created with.
      if (criterion == nullptr || criterion->count == 0) continue;
      std::string text;
      for (uint16_t i = 0; i < criterion->count; ++i) {
        // An operator the user did not type is left out, so the cell reads as it was entered: an
        // implicit "=" with 5 gives "5 ", a typed ">" with 5 gives "> 5 ".
        if (criterion->entries[i].implicit == 0) text += std::string(criterion->entries[i].text) + " ";
      }
      setCellText(control, row, column, text);
    }
  }
  // The new rows must be saved before the next line puts the data rows back, as the table holds
  // the only pointer to them.
  saveFields(block, primaryFields(table));
  setPrimaryFields(table, aside);
  // Puts back the whole flag word, which also drops any other state bit changed while the rows
  // were built.
  control->stateFlags = savedState;
}
