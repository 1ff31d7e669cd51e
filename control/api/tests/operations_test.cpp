// The window-handle operations on live controls: expressions checked,
// required items found and continued from, the window style changed with
// its scroll-bar children, and the pool written to a file without the
// connection texts and only where files may be written.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "control/api/api_codes.h"
#include "control/api/operations/api_operations.h"
#include "control/cursor/current_cell.h"
#include "control/window/control_messages.h"
#include "control/window/control_style.h"
#include "control/window/scroll_children.h"
#include "control/window/tests/control_window_fixture.h"
#include "control/window/tests/parent_row_rows.h"
#include "data/query/query_parse.h"
#include "data/sharing/share_attach.h"
#include "model/records/nested_link.h"
#include "model/records/object_record.h"
#include "model/records/table_record.h"
#include "platform/fault_points.h"
#include "platform/kernel/tests/temporary_directory.h"
#include "platform/policy/untrusted_content.h"
#include "platform/user/dialogs/dialog.h"
#include "platform/user/messages/messages.h"
#include "props/modify/modify.h"
#include "props/modify_result.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/text/text_helpers.h"

namespace {

// Four columns: a plain, a required edit named "required", a check box
// whose values are all texts (so it must not stay null) and a check box
// whose off value is "null!". Null items: row 3 required and last, row 4
// the first check box and the last, row 5 required.
const char kRequiredSource[] =
    "gridform(processing=0 units=1)\n"
    "header(height=0)\nsummary(height=0)\nfooter(height=0)\ndetail(height=20)\n"
    "table(column=(type=char(4) name=a dbname=\"t.a\") column=(type=char(4) name=required dbname=\"t.b\")"
    " column=(type=char(4) name=c dbname=\"t.c\") column=(type=char(4) name=d dbname=\"t.d\"))\n"
    "column(name=a id=1 x=\"0\" y=\"0\" width=\"30\" height=\"20\" tabsequence=10)\n"
    "column(name=required id=2 x=\"30\" y=\"0\" width=\"30\" height=\"20\" tabsequence=20 edit.required=yes)\n"
    "column(name=c id=3 x=\"60\" y=\"0\" width=\"30\" height=\"20\" tabsequence=30"
    " checkbox.text=\"c\" checkbox.on=\"Y\" checkbox.off=\"N\")\n"
    "column(name=d id=4 x=\"90\" y=\"0\" width=\"30\" height=\"20\" tabsequence=40"
    " checkbox.text=\"d\" checkbox.on=\"Y\" checkbox.off=\"null!\")\n"
    "data(\"x\", \"p\", \"Y\", \"Y\", \"x\", \"q\", \"Y\", \"Y\", \"x\", null, \"Y\", null,"
    " \"x\", \"r\", null, null, \"x\", null, \"Y\", \"Y\")\n";

// One long column and three rows, for the tests that need a working control but do not depend on
// its layout.
const char kPlainSource[] =
    "gridform(processing=0 units=1)\n"
    "header(height=0)\nsummary(height=0)\nfooter(height=0)\ndetail(height=20)\n"
    "table(column=(type=long name=a dbname=\"t.a\"))\n"
    "column(name=a id=1 x=\"0\" y=\"0\" width=\"50\" height=\"20\" tabsequence=10)\n"
    "data(1, 2, 3)\n";

// A column of texts 3 and 12 characters long in the fixed-metric face,
// under a 24-character heading; `processing` 0 free form, 1 grid.
std::string autosizeSource(int processing) {
  // Heading and column share one font, so a cell width measured on the column's texts also holds
  // for the heading.
  const std::string font = " font.face=\"Gridform Test\" font.height=\"20\" font.family=\"2\" font.pitch=\"2\"";
  return "gridform(processing=" + std::to_string(processing) +
         " units=1)\n"
         "header(height=20)\nsummary(height=0)\nfooter(height=0)\ndetail(height=20)\n"
         "table(column=(type=char(20) name=a dbname=\"t.a\"))\n"
         "text(band=header name=a_t x=\"0\" y=\"0\" width=\"50\" height=\"20\" text=\"a heading of 24 letters.\"" +
         font +
         ")\n"
         "column(name=a id=1 x=\"0\" y=\"0\" width=\"50\" height=\"20\" tabsequence=10" +
         font + ")\ndata(\"abc\", \"abcdefghijkl\")\n";
}

using ApiOperationsTest = ControlWindowTest;

TEST_F(ApiOperationsTest, AutosizeTakesTheWidestTextAndAddsTheExtraText) {
  HWND window = control(compiled(autosizeSource(0)));
  // Sets the width and reads it back from the column. The width is set anew by each call and can
  // shrink again, as the later call with last row 0 shows.
  auto widthAfter = [&](int32_t lastRow, const char* extra) {
    EXPECT_EQ(gfApiAutosizeColumn(window, 1, lastRow, 0, extra), 0);
    return std::stoi(describe(window, "a.width"));
  };
  const int32_t three = widthAfter(1, nullptr);
  // The width has to lie above the minimum of 4; otherwise the cell width worked out below would
  // come from the minimum and not from the three characters.
  ASSERT_GT(three, 4);
  EXPECT_EQ(three % 3, 0) << "a fixed-metric face: three equal cells";
  const int32_t cell = three / 3;
  EXPECT_EQ(widthAfter(2, nullptr), 12 * cell) << "the widest row wins";
  EXPECT_EQ(widthAfter(99, nullptr), 12 * cell) << "no further than the row count";
  // The extra text widens the widest row: 12 + 2 = 14 cells.
  EXPECT_EQ(widthAfter(2, "ab"), 14 * cell) << "the extra text is added";
  EXPECT_EQ(widthAfter(0, nullptr), 4) << "the minimum, the heading not counted outside a grid";
  EXPECT_EQ(gfApiAutosizeColumn(window, 2, 2, 0, nullptr), GF_API_BAD_COLUMN);
  EXPECT_EQ(gfApiAutosizeColumn(window, 0, 2, 0, nullptr), GF_API_BAD_COLUMN);
  EXPECT_EQ(gfApiAutosizeColumn(parent, 1, 2, 0, nullptr), GF_API_BAD_ARGUMENT);

  HWND grid = control(compiled(autosizeSource(1)));
  // A last row of 0 leaves out the data rows, so the 24 cells can come from the heading alone.
  EXPECT_EQ(gfApiAutosizeColumn(grid, 1, 0, 0, nullptr), 0);
  EXPECT_EQ(std::stoi(describe(grid, "a.width")), 24 * cell) << "a grid column measures its heading";
}

TEST_F(ApiOperationsTest, VerifyExpressionAnswersWhetherTheTextCompiles) {
  HWND window = control(compiled(kPlainSource));
  // Set before the failing expressions are tried, so that no message box waits for an answer
  // during the test.
  recordOf(window)->modeFlags |= MODE_NO_MESSAGE_BOXES;
  struct Case {
    const char* text;
    int32_t code;
  };
  // A broken syntax and an unknown column give the same code. A null text is a bad argument and
  // not a failed compile.
  const Case cases[] = {{"a + 1", 0}, {"string(a) + 'x'", 0}, {"a +", GF_API_NO_COMPILE},
                        {"nosuchcolumn * 2", GF_API_NO_COMPILE}, {nullptr, GF_API_BAD_ARGUMENT}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text != nullptr ? c.text : "(null)");
    EXPECT_EQ(gfApiVerifyExpression(window, c.text), c.code);
  }
  EXPECT_EQ(gfApiVerifyExpression(parent, "a + 1"), GF_API_BAD_ARGUMENT) << "no control";
}

// Row and column go in as the place to start and come back as the place found. The next search
// starts one column further, so an item already reported is not found again.
TEST_F(ApiOperationsTest, FindRequiredFindsEachEmptyRequiredItemAndContinuesAfterIt) {
  HWND window = control(compiled(kRequiredSource));
  struct Step {
    int32_t startRow;
    int16_t startColumn;
    int32_t row;
    int16_t column;
    const char* name;
  };
  // Followed through the data: row 3 fails at column 2; from 3, 3 the null in d is allowed, as its
  // off value is "null!", and row 4 fails at c; from 4, 4 row 5 fails at column 2; from 5, 3
  // nothing is left and both numbers come back as 0.
  const Step steps[] = {
      {0, 0, 3, 2, "required"},  // below 1 counts as 1
      {3, 3, 4, 3, "c"},         // the null of column d in row 3 is allowed
      {4, 4, 5, 2, "required"},  // past column d of row 4 the search goes on in row 5
      {5, 5, 6, 1, ""},          // a column past the last starts at the next row, of which there is none
      {5, 3, 0, 0, ""},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << "from " << s.startRow << ", " << s.startColumn);
    int32_t row = s.startRow;
    int16_t column = s.startColumn;
    // Filled beforehand so that the steps without a find show that the name is emptied by the
    // call.
    char name[41] = "junk";
    ASSERT_EQ(gfApiFindRequired(window, 0, &row, &column, name, sizeof name, 0), 0);
    // Row 6 in the table marks a start past the last column of the last row. For it just the row
    // is checked, which comes back as 0.
    if (s.row == 6) {
      EXPECT_EQ(row, 0);
      continue;
    }
    EXPECT_EQ(row, s.row);
    EXPECT_EQ(column, s.column);
    EXPECT_STREQ(name, s.name);
  }
}

TEST_F(ApiOperationsTest, FindRequiredKeepsToItsBufferTheModifiedRowsAndTheNameBuffer) {
  HWND window = control(compiled(kRequiredSource));
  int32_t row = 1;
  int16_t column = 1;
  char name[41] = "junk";
  EXPECT_EQ(gfApiFindRequired(window, 1, &row, &column, name, sizeof name, 0), 0);
  EXPECT_EQ(row, 0) << "the delete buffer has nothing to search";
  EXPECT_STREQ(name, "");
  // A search without a find has written 0 into the row, so it is set again before the next call.
  row = 1;
  // The last argument of 1 limits the search to modified rows. The rows come straight from the
  // source text and none has been changed, so even row 3 is passed over.
  EXPECT_EQ(gfApiFindRequired(window, 0, &row, &column, name, sizeof name, 1), 0);
  EXPECT_EQ(row, 0) << "no row is modified";
  // Four bytes hold three characters and the terminator, which gives "req".
  char small[4] = "";
  row = 1;
  column = 1;
  EXPECT_EQ(gfApiFindRequired(window, 0, &row, &column, small, sizeof small, 0), 0);
  EXPECT_EQ(row, 3);
  EXPECT_STREQ(small, "req") << "the name is cut to the buffer";
  EXPECT_EQ(gfApiFindRequired(window, 0, nullptr, &column, name, sizeof name, 0), GF_API_BAD_ARGUMENT);
  EXPECT_EQ(gfApiFindRequired(window, 0, &row, &column, name, 0, 0), GF_API_BAD_ARGUMENT);
}

TEST_F(ApiOperationsTest, FindRequiredInQueryModeChecksTheCriteriaFromTheFirstRow) {
  HWND window = control(compiled(
      "gridform(processing=0 units=1)\n"
      "header(height=0)\nsummary(height=0)\nfooter(height=0)\ndetail(height=20)\n"
      "table(column=(type=long name=a dbname=\"t.a\") column=(type=long name=b dbname=\"t.b\")"
      " retrieve=\"select a, b from t\")\n"
      "column(name=a id=1 x=\"0\" y=\"0\" width=\"30\" height=\"20\" tabsequence=10)\n"
      "column(name=b id=2 x=\"30\" y=\"0\" width=\"30\" height=\"20\" tabsequence=20 criteria.required=yes)\n"));
  ReportObject* report = recordOf(window);
  // The result text of gfModify belongs to the caller and has to be freed, also when it is not
  // looked at.
  gfModFreeResult(window, gfModify(window, "gridform.querymode=yes"));
  ASSERT_NE(report->stateFlags & STATE_QUERY_MODE, 0u);
  struct Case {
    const char* criterion;  // in the first criteria row of b
    int32_t row;
    int16_t column;
    const char* name;
  };
  const Case cases[] = {
      {nullptr, 1, 2, "b"},  // nothing given for a required column: the first row fails
      {"> 3", 1, 2, "b"},    // a required column takes only "="
      {"= 3", 0, 0, ""},
  };
  // The cases share one control and a criterion stays once set, so the case without one must come
  // first. Each later criterion takes the place of the one before.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.criterion != nullptr ? c.criterion : "(none)");
    // The column counts from 1 and the criteria row from 0, so 2, 0 is column b in the first row.
    if (c.criterion != nullptr) gfQuerySetCriterion(report, c.criterion, 2, 0);
    int32_t row = 1;
    int16_t column = 1;
    char name[41] = "junk";
    ASSERT_EQ(gfApiFindRequired(window, 0, &row, &column, name, sizeof name, 0), 0);
    EXPECT_EQ(row, c.row);
    EXPECT_EQ(column, c.column);
    EXPECT_STREQ(name, c.name);
  }
}

TEST_F(ApiOperationsTest, SetStyleMakesAndDestroysTheVerticalScrollBarChild) {
  const DWORD style = WS_CHILD | WS_VISIBLE | WS_HSCROLL | GFCS_SCROLL_CHILDREN;
  HWND window = control(compiled(kPlainSource), style);
  // The horizontal child is there from the start, so the control does use scroll children, and the
  // vertical one is missing merely because WS_VSCROLL is not set.
  ASSERT_NE(GetDlgItem(window, GF_CHILD_HSCROLL_LEFT), 0u);
  EXPECT_EQ(GetDlgItem(window, GF_CHILD_VSCROLL), 0u);
  EXPECT_EQ(gfApiSetStyle(window, style | WS_VSCROLL), 0);
  // The record keeps its own copy of the style, which has to follow the change.
  EXPECT_EQ(recordOf(window)->windowStyle, style | WS_VSCROLL);
  EXPECT_NE(GetDlgItem(window, GF_CHILD_VSCROLL), 0u);
  EXPECT_EQ(gfApiSetStyle(window, style), 0);
  EXPECT_EQ(GetDlgItem(window, GF_CHILD_VSCROLL), 0u);
  EXPECT_EQ(gfApiSetStyle(parent, style), GF_API_BAD_ARGUMENT);
}

// Opens the dump switch and allows one directory for the length of a test. Both settings live
// outside the fixture, so they are put back at the end or later tests would run with them.
class PoolDumpTest : public ControlWindowTest {
 protected:
  // shPoolAllowDumps answers the former setting, which is kept for the destructor. The directory
  // members are built before this body runs, so the path already exists when it is allowed.
  PoolDumpTest() : previous_(shPoolAllowDumps(true)) { untrustedAllowDirectory(allowed.path()); }
  // The body runs before the members are destroyed, so the directory is taken off the list while
  // it still exists.
  ~PoolDumpTest() override {
    shPoolAllowDumps(previous_);
    untrustedClearDirectories();
  }

  // Read in binary, so the bytes arrive unchanged. A file that cannot be opened gives an empty
  // string, in which no text would be found; that is why the caller first checks that the dump is
  // not empty.
  static std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  TemporaryDirectory allowed;
  // This directory is not put on the list, so a dump into it has to be refused.
  TemporaryDirectory elsewhere;

 private:
  bool previous_;
};

TEST_F(PoolDumpTest, TheDumpLeavesOutTheConnectionTextsAndGoesOnlyWhereFilesMayBeWritten) {
  HWND window = control(compiled(kPlainSource));
  ReportObject* report = recordOf(window);
  const char kPassword[] = "pw-7f3a9c-secret";
  const char kLogon[] = "logon-5e21-name";
  // References to the record's own pointers, so that the checks after the dump read what the
  // record holds then and not an earlier copy.
  char*& password = report->table->connection[6];
  char*& logon = report->table->connection[5];
  // Texts already there are freed before their pointers are overwritten. The new ones come from
  // the report's heap, the pool being dumped, so they would show up in the file if they were not
  // held back.
  if (password != nullptr) shPoolFree(report->heap, password);
  if (logon != nullptr) shPoolFree(report->heap, logon);
  password = shStrDup(report->heap, kPassword, report->allocTag);
  logon = shStrDup(report->heap, kLogon, report->allocTag);

  const std::string file = allowed.path() + "/pool.bin";
  ASSERT_EQ(gfApiDumpPool(window, file.c_str()), 0);
  const std::string dumped = contents(file);
  EXPECT_FALSE(dumped.empty());
  EXPECT_EQ(dumped.find(kPassword), std::string::npos);
  EXPECT_EQ(dumped.find(kLogon), std::string::npos);
  EXPECT_STREQ(password, kPassword) << "the texts come back after the dump";
  EXPECT_STREQ(logon, kLogon);

  // The armed fault strikes a file write, after the path itself has been accepted.
  faultArm(FaultPoint::FileWrite, 1, 1);
  EXPECT_EQ(gfApiDumpPool(window, (allowed.path() + "/short.bin").c_str()), GF_API_BAD_ARGUMENT)
      << "a short write is no dump";

  const std::string outside = elsewhere.path() + "/pool.bin";
  EXPECT_EQ(gfApiDumpPool(window, outside.c_str()), GF_API_BAD_ARGUMENT);
  // The refusal has to come before the file is created, so not even an empty one may be left
  // behind.
  EXPECT_FALSE(std::filesystem::exists(outside));
  EXPECT_EQ(gfApiDumpPool(window, nullptr), GF_API_BAD_ARGUMENT);
  // The path used next lies in the allowed directory, so the switch alone is the reason for that
  // refusal.
  shPoolAllowDumps(false);
  EXPECT_EQ(gfApiDumpPool(window, (allowed.path() + "/again.bin").c_str()), GF_API_BAD_ARGUMENT)
      << "dumps are forbidden";
  EXPECT_EQ(gfApiDumpPool(parent, file.c_str()), GF_API_BAD_ARGUMENT);
}

}  // namespace

namespace {

// Rows 1 to 8 of one tab-stop column, texts "1" to "8".
const char kEightRows[] =
    "gridform(processing=0 units=1)\n"
    "header(height=0)\nsummary(height=0)\nfooter(height=0)\ndetail(height=20)\n"
    "table(column=(type=char(4) name=a dbname=\"t.a\") update=\"t\")\n"
    "column(name=a id=1 x=\"0\" y=\"0\" width=\"50\" height=\"20\" tabsequence=10)\n"
    "data(\"1\", \"2\", \"3\", \"4\", \"5\", \"6\", \"7\", \"8\")\n";

// With rows 2 to 4 gone, a current row behind the range moves up by three, 6 to 3. One inside the
// range goes to the row before it, 3 to 1, and one ahead of the range stays.
TEST_F(ApiOperationsTest, DiscardedRowsGoWithoutTraceAndTheCurrentRowFollows) {
  struct Case {
    int32_t current;  // 1-based before
    int32_t after;    // 1-based after discarding rows 2 to 4
  };
  for (const Case c : {Case{6, 3}, Case{3, 1}, Case{1, 1}}) {
    SCOPED_TRACE(c.current);
    HWND window = control(compiled(kEightRows));
    ReportObject* report = recordOf(window);
    gfSetCurrentCell(report, c.current - 1, 0, 0);
    ASSERT_EQ(gfApiRowsDiscard(window, 2, 4, 0), 0);
    EXPECT_EQ(report->table->primary.count, 5);
    EXPECT_EQ(report->table->deleted.count, 0) << "nothing goes to the delete buffer";
    // The row is counted from 0 here: index 1 now holds the text "5", which was row 5 before.
    EXPECT_EQ(text(report, 1, 1), "5");
    EXPECT_EQ(report->table->currentRow + 1, c.after);
  }
}

// Real row of the current cell, from 0: the shown row plus the current
// entry's line within the detail.
int32_t currentRealRow(const ReportObject* report) {
  const TableRecord* table = report->table;
  // Without an object for the current column the shown row itself is taken as the real one.
  const auto* object = objectAs<ColumnObject>(table->displayColumns[table->currentColumn]);
  return table->currentRow + (object != nullptr ? object->rowInDetail : 0);
}

TEST_F(ApiOperationsTest, DiscardWithTwoRowsPerDetailFollowsTheRealCurrentRow) {
  // Column a shown twice per detail: rows 1 and 2 of each detail.
  HWND window = control(compiled(
      "gridform(processing=0 units=1 rows_per_detail=2)\n"
      "header(height=0)\nsummary(height=0)\nfooter(height=0)\ndetail(height=40)\n"
      "table(column=(type=char(4) name=a dbname=\"t.a\"))\n"
      "column(name=a id=1 x=\"0\" y=\"0\" width=\"50\" height=\"20\" tabsequence=10 row_in_detail=1)\n"
      "column(name=a_2 id=1 x=\"0\" y=\"20\" width=\"50\" height=\"20\" tabsequence=20 row_in_detail=2)\n"
      "data(\"1\", \"2\", \"3\", \"4\", \"5\", \"6\", \"7\", \"8\")\n"));
  ReportObject* report = recordOf(window);
  gfSetCurrentCell(report, 4, 1, 0);  // the detail of rows 5 and 6, its second line
  ASSERT_EQ(currentRealRow(report), 5);
  ASSERT_EQ(gfApiRowsDiscard(window, 2, 4, 0), 0);
  EXPECT_EQ(report->table->primary.count, 5);
  // Texts 1, 5, 6, 7 and 8 are left, so "6" sits at index 2. That starts a detail, so the current
  // cell has to change from the second line to the first; moving the shown row alone would land on
  // another text.
  EXPECT_EQ(text(report, currentRealRow(report), 1), "6") << "the same row stays current";
  EXPECT_EQ(report->table->currentRow, 2) << "now the first line of the second detail";
}

TEST_F(ApiOperationsTest, DiscardThroughASharingControlRemovesTheOwnersRows) {
  HWND owner = control(compiled(kEightRows));
  HWND viewer = control(compiled(kEightRows));
  ASSERT_EQ(shareData(owner, viewer), 0);
  ASSERT_EQ(gfApiRowsDiscard(viewer, 2, 4, 0), 0);
  EXPECT_EQ(recordOf(owner)->table->primary.count, 5);
  EXPECT_EQ(text(recordOf(owner), 1, 1), "5");
  EXPECT_EQ(SendMessage(viewer, GFM_ROWCOUNT, 0, 0), 5) << "the viewer shows the owner's rows";
  // Sharing ends while both controls still exist.
  gfShareStop(viewer);
}

TEST_F(ApiOperationsTest, DiscardInANestedMemberKeepsTheRowsOfItsParentRow) {
  ReportObject* parentReport = compiled(kEightRows);
  ReportObject* child = compiled(kEightRows);
  HWND parentWindow = control(parentReport);
  HWND childWindow = control(child);
  // The object and the link are put together by hand on the stack, with just the fields that tie
  // the child to a row of the parent.
  NestedReportObject object{};
  object.head.kind = KIND_REPORT;
  object.head.band = parentReport->detail;
  object.number = 1;
  NestedLink link{};
  link.parent = parentReport;
  link.object = &object.head;
  link.parentRow = 1;
  child->nestedLink = &link;
  ParentRowRows rows;
  // From here the child's rows are held in the state of the parent row, and the child's own table
  // is empty between calls.
  rows.keep(parentReport, child, &object.head, 0);
  // A reference and not a copy, so the count read after the discard is the current one.
  const NestedRowState& state = rows.state;

  // The call has to enter the parent row, remove the rows there and leave again. The checks below
  // look at all three: five rows in the state, a nest count of 0 and an empty child table.
  ASSERT_EQ(gfApiRowsDiscard(childWindow, 2, 4, 0), 0);
  EXPECT_EQ(state.primary.count, 5) << "the rows stay with the parent row";
  EXPECT_EQ(link.nestCount, 0) << "left again";
  EXPECT_EQ(child->table->primary.count, 0);
  EXPECT_EQ(parentReport->table->primary.count, 8) << "the parent's own rows are untouched";
  // Five rows are left, so the last row is lowered from 8 to 5, below the first. The refusal must
  // leave the nest count at 0 too.
  EXPECT_EQ(gfApiRowsDiscard(childWindow, 6, 8, 0), GF_API_BAD_ARGUMENT) << "past the parent row's rows";
  EXPECT_EQ(link.nestCount, 0);

  // The rows go back and the link is dropped before the windows are destroyed, because the link,
  // the object and the kept state are locals of this test. The child goes before its parent.
  rows.giveBack();
  child->nestedLink = nullptr;
  DestroyWindow(childWindow);
  DestroyWindow(parentWindow);
}

TEST_F(ApiOperationsTest, DiscardRefusesAnEmptyRangeAndABadBuffer) {
  HWND window = control(compiled(kEightRows));
  ReportObject* report = recordOf(window);
  struct Case {
    int32_t first;
    int32_t last;
    int16_t buffer;
    int32_t code;
    int32_t rowsAfter;
  };
  // The refused cases must leave the eight rows alone, so the one that removes rows comes last.
  // There the last row is lowered from 20 to 8, rows 7 and 8 go and six are left.
  const Case cases[] = {
      {9, 20, 0, GF_API_BAD_ARGUMENT, 8},  // the last row is lowered to 8, below the first
      {0, 3, 0, GF_API_BAD_ARGUMENT, 8},   {3, 2, 0, GF_API_BAD_ARGUMENT, 8},
      {1, 1, 3, GF_API_BAD_ARGUMENT, 8},   {1, 3, 1, GF_API_BAD_ARGUMENT, 8},  // the delete buffer is empty
      {7, 20, 0, 0, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.first << ".." << c.last << " of " << c.buffer);
    EXPECT_EQ(gfApiRowsDiscard(window, c.first, c.last, c.buffer), c.code);
    EXPECT_EQ(report->table->primary.count, c.rowsAfter);
  }
  EXPECT_EQ(gfApiRowsDiscard(parent, 1, 1, 0), GF_API_BAD_ARGUMENT);
}

}  // namespace
