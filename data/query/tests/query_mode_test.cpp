// Entering and leaving query mode: who may, what two swaps restore (also
// across an error), the sort row keeping criteria on their rows, and rows
// rebuilt from criteria.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "data/direct_access/data_access.h"
#include "data/query/query_mode_aside.h"
#include "data/query/tests/query_fixture.h"
#include "data/row_buffers.h"
#include "data/row_values.h"
#include "data/table_reset.h"
#include "model/records/processing_kinds.h"
#include "platform/user/messages/messages.h"
#include "platform/user/windows/window.h"

namespace {

// What the query field and the list were sent: the message, the window
// parameter and, for the texts, the text.
struct SentToChild {
  const char* className;
  UINT message;
  WPARAM wParam;
  std::string text;
  // The class name is compared as text, since equal names may sit at different addresses.
  bool operator==(const SentToChild& other) const {
    return std::string(className) == other.className && message == other.message && wParam == other.wParam &&
           text == other.text;
  }
};

// Global because a window procedure has no test object to reach; a test that reads it must clear
// it first.
std::vector<SentToChild> sentToChildren;

// The template argument gives each window class a procedure of its own, so a recorded message
// carries its class name without a lookup by handle.
template <const char* kName>
LRESULT CALLBACK recordingChild(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Only for these two messages is lParam read as a text pointer. The text is copied at once,
  // because the sender's buffer need not outlive the call.
  if (message == WM_USER + 1 || message == WM_SETTEXT) {
    const auto* text = reinterpret_cast<const char*>(lParam);
    sentToChildren.push_back({kName, message, wParam, text != nullptr ? text : ""});
  }
  return DefWindowProc(window, message, wParam, lParam);
}

// The first two names must be those under which query mode creates its field and list windows, or
// nothing would be recorded; the third is the test's own parent window.
constexpr char kFieldClass[] = "ztgfst60";
constexpr char kListClass[] = "ztgflb60";
constexpr char kParentClass[] = "gfQueryModeTest";

class QueryModeTest : public QueryTest {
 public:
  // A report of two long columns with three data rows and no criteria
  // block yet.
  ReportObject* dataReport(const char* select = "select a, b from t") {
    // queryReport already makes a criteria block. It is freed and cleared so that the first swap
    // has to make one itself. Column 1 then holds 10, 11 and 12 in rows 0 to 2.
    ReportObject* report = queryReport({DATATYPE_LONG, DATATYPE_LONG}, select);
    gfQueryFreeCriteria(report, report->table->queryCriteria, report->table->slotCount);
    report->table->queryCriteria = nullptr;
    for (int32_t row = 0; row < 3; ++row) tblStoreValue(report, row, 1, longValue(row + 10));
    return report;
  }

  // Reads the slot as a C string, so it suits the text cells of criteria rows, not the long values
  // of data rows.
  static std::string cell(ReportObject* report, int32_t row, int16_t column) {
    const void* value = rowSlot(report->table->primary.rows[row], column);
    return value != nullptr ? static_cast<const char*>(value) : "NULL";
  }
};

TEST_F(QueryModeTest, WhoMayUseQueryMode) {
  struct Case {
    const char* select;
    int allowed;
  };
  // The refused statements are a UNION and a graphic select with a nested select; the plain and
  // graphic single selects are accepted.
  const Case cases[] = {
      {"select a, b from t", 1},
      {"select a from t UNION select b from u", 0},
      {"ZTSELECT(TABLE(NAME='t') COLUMN(NAME='t.a'))", 1},
      {"ZTSELECT(TABLE(NAME='t') COLUMN(NAME='t.a') WHERE(EXP1='a' OP='in' NEST = ZTSELECT(TABLE(NAME='u'))))", 0},
  };
  for (const Case& c : cases) {
    ReportObject* report = dataReport(c.select);
    EXPECT_EQ(gfQueryModeSwap(report, 0), c.allowed) << c.select;
  }
  // Each ground for refusal is undone before the next is set, so every 0 has a single cause. The
  // last two checks show that a refused swap leaves the data rows alone and makes no criteria
  // block.
  ReportObject* report = dataReport();
  report->table->flags |= TABLEFLAG_NO_QUERY;
  EXPECT_EQ(gfQueryModeSwap(report, 0), 0);
  report->table->flags = 0;
  report->processing = PROCESSING_COMPOSITE;
  EXPECT_EQ(gfQueryModeSwap(report, 0), 0);
  report->processing = PROCESSING_FREE_FORM;
  report->table->owningWindow = 7;
  EXPECT_EQ(gfQueryModeSwap(report, 0), 0);
  EXPECT_EQ(report->table->primary.count, 3);
  EXPECT_EQ(report->table->queryCriteria, nullptr);
}

TEST_F(QueryModeTest, TwoSwapsRestoreTheRowsAlsoAcrossAnError) {
  ReportObject* report = dataReport();
  TableRecord* table = report->table;
  // Keeping the pointer lets the test prove that the very same row array returns, not a copy with
  // equal content.
  RowRecord** dataRows = table->primary.rows;
  ASSERT_EQ(gfQueryModeSwap(report, 0), 1);
  EXPECT_NE(report->stateFlags & STATE_QUERY_MODE, 0u);
  EXPECT_EQ(table->primary.count, kQueryCriteriaRows);
  EXPECT_EQ(rowSlot(table->primary.rows[5], 1), nullptr);
  EXPECT_NE(table->primary.rows[5]->status->flags & ROWFLAG_NEW, 0);
  EXPECT_EQ(tblOwnViewState(table, table->primary.rows[1])->top, kDetailHeight);
  RowRecord** criteriaRows = table->primary.rows;

  ASSERT_EQ(gfQueryModeSwap(report, 0), 1);
  EXPECT_EQ(report->stateFlags & (STATE_QUERY_MODE | STATE_QUERY_BUILDING), 0u);
  EXPECT_EQ(table->primary.rows, dataRows);
  EXPECT_EQ(table->primary.count, 3);
  // Outside query mode the criteria rows are parked in savedRows, ready for the next entry.
  EXPECT_EQ(table->queryCriteria->savedRows, criteriaRows);

  ASSERT_EQ(gfQueryModeSwap(report, 0), 1);
  try {
    // The constructor brings the data rows back into view, and the destructor must return to query
    // mode even when it runs during stack unwinding, which the throw forces.
    const QueryModeAside aside(report);
    EXPECT_EQ(table->primary.rows, dataRows);
    throw std::runtime_error("unwind");
  } catch (const std::runtime_error&) {
  }
  EXPECT_NE(report->stateFlags & STATE_QUERY_MODE, 0u);
  EXPECT_EQ(table->primary.rows, criteriaRows);
  EXPECT_EQ(table->primary.count, kQueryCriteriaRows);
}

TEST_F(QueryModeTest, SortRowKeepsCriteriaOnTheirRows) {
  ReportObject* report = dataReport();
  ASSERT_EQ(gfQueryModeSwap(report, 0), 1);
  ASSERT_EQ(gfQuerySetCriterion(report, "5", 1, 0), 0);
  // Turning the sort row on inserts it as row 0 and moves the criteria down by one, so the "5" is
  // found in row 1 until the second toggle moves it back.
  gfQuerySortToggle(report);
  TableRecord* table = report->table;
  EXPECT_EQ(table->primary.count, kQueryCriteriaRows + 1);
  EXPECT_EQ(cell(report, 0, 2), "(not sorted)");
  // A sort entry is a lone value without an operator.
  EXPECT_EQ(entries(report, 1, 0), "3:(not sorted)");
  EXPECT_EQ(entries(report, 1, 1), "1:=*|3:5");
  EXPECT_EQ(tblOwnViewState(table, table->primary.rows[1])->top, kDetailHeight);
  gfQuerySortToggle(report);
  EXPECT_EQ(table->primary.count, kQueryCriteriaRows);
  EXPECT_EQ(entries(report, 1, 0), "1:=*|3:5");
  EXPECT_EQ(entries(report, 2, 0), "-");
}

TEST_F(QueryModeTest, RowsRebuiltFromCriteriaShowTheTypedText) {
  ReportObject* report = dataReport();
  ASSERT_EQ(gfQueryModeSwap(report, 0), 1);
  gfQuerySetCriterion(report, "5", 1, 0);
  gfQuerySetCriterion(report, "> 7", 2, 3);
  ASSERT_EQ(gfQueryModeSwap(report, 0), 1);
  QueryCriteriaBlock* block = report->table->queryCriteria;
  // The swap just before parked the criteria rows in savedRows. In query mode the same fields
  // would hold the data rows, and this call would free those.
  gfDataFreeRows(report, block->savedRows, block->savedCount);
  gfQueryCreateRows(report, block);
  // Rebuilding must not leave the report in query mode or put the new rows in view; the three data
  // rows are still the current ones.
  EXPECT_EQ(report->stateFlags & (STATE_QUERY_MODE | STATE_QUERY_BUILDING), 0u);
  EXPECT_EQ(report->table->primary.count, 3);
  ASSERT_EQ(gfQueryModeSwap(report, 0), 1);
  // The implied "=" is not shown, while the typed ">" in the next check is. The rebuilt text ends
  // in a blank.
  EXPECT_EQ(cell(report, 0, 1), "5 ");
  EXPECT_EQ(cell(report, 3, 2), "> 7 ");
  EXPECT_EQ(cell(report, 3, 1), "NULL");

  gfQueryClear(report, block, report->table->slotCount);
  EXPECT_EQ(entries(report, 1, 0), "-");
  EXPECT_EQ(cell(report, 0, 1), "NULL");
  EXPECT_EQ(report->table->primary.count, kQueryCriteriaRows);
}

}  // namespace

namespace {

TEST_F(QueryModeTest, QueryWindowsAreMadeOnFirstEntryAndFilled) {
  for (auto [name, procedure] : {std::pair{kFieldClass, &recordingChild<kFieldClass>},
                                 std::pair{kListClass, &recordingChild<kListClass>},
                                 std::pair{kParentClass, &recordingChild<kParentClass>}}) {
    WNDCLASS windowClass{};
    windowClass.lpfnWndProc = procedure;
    windowClass.cbWndExtra = 4;
    windowClass.lpszClassName = name;
    RegisterClass(&windowClass);
  }
  // The record is shared by the whole program, so earlier entries would spoil the exact comparison
  // below.
  sentToChildren.clear();
  ReportObject* report = dataReport();
  report->window = CreateWindow(kParentClass, "", WS_POPUP, 0, 0, 100, 100, 0, 0, 0, nullptr);
  ASSERT_EQ(gfQueryModeSwap(report, 1), 1);
  EXPECT_NE(report->queryEdit, 0);
  ASSERT_NE(report->queryField, 0);
  ASSERT_NE(report->listWindow, 0);
  EXPECT_EQ(GetParent(report->queryEdit), report->window);
  const WPARAM list = report->listWindow;
  // The order counts too: the list gets its three sort texts first, then the field gets the list's
  // handle in wParam, and its text comes last.
  const std::vector<SentToChild> expected = {
      {kListClass, WM_USER + 1, 0, "Ascending"},
      {kListClass, WM_USER + 1, 0, "Descending"},
      {kListClass, WM_USER + 1, 0, "(not sorted)"},
      {kFieldClass, WM_USER + 1, list, ""},
      {kFieldClass, WM_SETTEXT, 0, "(not sorted)"},
  };
  EXPECT_EQ(sentToChildren, expected);

  // Later entries reuse them.
  ASSERT_EQ(gfQueryModeSwap(report, 1), 1);
  // One swap leaves query mode and this one enters it again; the unchanged number of messages
  // shows that the windows were not filled a second time.
  ASSERT_EQ(gfQueryModeSwap(report, 1), 1);
  EXPECT_EQ(sentToChildren.size(), expected.size());
  // The windows go first, since UnregisterClass fails while a window of the class still exists.
  DestroyWindow(report->window);
  for (const char* name : {kFieldClass, kListClass, kParentClass}) UnregisterClass(name, 0);
}

TEST_F(QueryModeTest, ResetInQueryModeEmptiesTheDataRowsAndKeepsTheCriteria) {
  ReportObject* report = dataReport();
  ASSERT_EQ(gfQueryModeSwap(report, 0), 1);
  gfQuerySetCriterion(report, "5", 1, 0);
  RowRecord** criteriaRows = report->table->primary.rows;
  EXPECT_EQ(tblReset(report), 1);
  EXPECT_NE(report->stateFlags & STATE_QUERY_MODE, 0u);
  EXPECT_EQ(report->table->primary.rows, criteriaRows);
  EXPECT_EQ(report->table->primary.count, kQueryCriteriaRows);
  // In query mode the data rows are the parked ones, so the saved count shows that the reset
  // emptied them, while the criteria rows stay in view.
  EXPECT_EQ(report->table->queryCriteria->savedCount, 0);
  EXPECT_EQ(entries(report, 1, 0), "1:=*|3:5");
}

}  // namespace
