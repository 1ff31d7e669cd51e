// Drop-down cells of a real control window: clicks on the arrow and the text
// part, the host's say over the list opening (including a host that destroys
// the control while it is asked), and placing the list again after a move.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/child_windows/child_window_classes.h"
#include "control/child_windows/drop_down_owner.h"
#include "control/cursor/current_cell.h"
#include "control/edit/edit_slot.h"
#include "control/notify/event_args.h"
#include "control/notify/notify_codes.h"
#include "control/view/row_rects.h"
#include "control/window/catch_frames.h"
#include "control/window/tests/control_window_fixture.h"
#include "data/query/query_mode.h"
#include "format/edit_style/drop_down_click.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/user/paint/paint.h"
#include "platform/user/paint/system_metrics.h"
#include "platform/user/rect.h"
#include "platform/user/windows/window.h"

namespace {

// Drives the drop-down click code through a real control window. `open` builds the control, makes
// the drop-down cell current and keeps the handles of its edit and list; a test then changes flags
// or the host's reply, clicks a point and looks at the list's visibility, its position and the
// notifications heard. `open` has to come first, since it fills the members the helpers use, and
// it may be called again for each case of a table.
constexpr int kListWidth = 140;
constexpr int kListHeight = 60;

class DropDownClickTest : public ControlWindowTest {
 protected:
  // A test's callback may hold references to locals of its body, which are gone by now, so it is
  // dropped before the base class is torn down.
  ~DropDownClickTest() override { onNotification = nullptr; }

  // A control whose second column, the current cell of the first row, is a
  // drop-down list with the options `style`, its slot holding its edit (a
  // static child unless the list is editable) and a list popup; the control
  // has the focus and hears drop-downs.
  void open(const std::string& style) {
    report = compiled(
        "gridform(processing=1 units=1)\n"
        "header(height=0)\nsummary(height=0)\nfooter(height=0)\ndetail(height=20)\n"
        "table(column=(type=long name=id dbname=\"t.id\") column=(type=char(10) name=name dbname=\"t.name\") "
        "retrieve=\"select id, name from t\")\n"
        "column(name=id id=1 x=\"0\" y=\"0\" width=\"50\" height=\"20\" tabsequence=10)\n"
        "column(name=name id=2 x=\"60\" y=\"0\" width=\"80\" height=\"20\" tabsequence=20 ddlb.limit=0 " +
        style + ")\n" + "data(1, \"a\", 2, \"b\")\n");
    ASSERT_NE(report, nullptr);
    window = control(report);
    ASSERT_NE(window, 0);
    gfSetCurrentCell(report, 0, 1, 0);
    ObjectRecord* column = report->table->displayColumns[report->table->currentColumn];
    ASSERT_EQ(objectAs<ColumnObject>(column)->editStyle & EDITSTYLE_CODE_MASK, EDITSTYLE_DDLB);
    ASSERT_NE(gfRowCellRect(report, &cell, 0, report->table->currentColumn), 0);
    // The control's own edit and list, placed by a first paint, then the
    // edit over the cell and the list of a known size.
    UpdateWindow(window);
    // The slot belongs to the report; only the two window handles are kept, because the tests
    // outlive this function.
    const EditSlot* slot = gfEditSlotOf(report, column);
    ASSERT_NE(slot, nullptr);
    edit = slot->edit;
    list = slot->dropDown;
    ASSERT_NE(edit, 0);
    ASSERT_NE(list, 0);
    MoveWindow(edit, cell.left, cell.top, cell.right - cell.left, cell.bottom - cell.top, FALSE);
    ShowWindow(edit, SW_SHOWNA);
    // At 140 the list is wider than the 80-pixel column, so a test can tell a list that kept its
    // size from one fitted to the cell.
    MoveWindow(list, 0, 0, kListWidth, kListHeight, FALSE);
    report->hasInputFocus = 1;
    report->eventMask |= GFMASK_DROPDOWN;
    // Cleared last, so that whatever the control sent while it was being set up does not count as
    // a result of the click.
    heard.clear();
  }

  bool shown() const { return IsWindowVisible(list) != FALSE; }
  void click(POINT point) { gfEditStyleDropDownClick(report, point); }
  // Two pixels in from the right edge falls on the arrow, which stands at that end of the cell;
  // `onText` stays near the left edge, in the text part.
  POINT onArrow() const { return {cell.right - 2, cell.top + 5}; }
  POINT onText() const { return {cell.left + 5, cell.top + 5}; }

  std::vector<uint16_t> codesHeard() const {
    std::vector<uint16_t> codes;
    for (const Notification& n : heard) codes.push_back(n.code);
    return codes;
  }

  ReportObject* report = nullptr;
  HWND window = 0;
  HWND edit = 0;
  HWND list = 0;
  RECT cell{};
};

TEST_F(DropDownClickTest, ClicksToggleTheListWhereTheStyleLetsThem) {
  enum Where { kText, kArrow, kOutside };
  struct Case {
    const char* what;
    const char* style;
    Where where;
    bool shownBefore;
    bool shownAfter;
  };
  const Case cases[] = {
      {"the text of a plain list opens it", "", kText, false, true},
      {"the arrow of a plain list opens it", "", kArrow, false, true},
      {"a second click closes it", "", kArrow, true, false},
      {"a click outside the cell closes it", "", kOutside, true, false},
      {"an editable list leaves its text to the edit", "ddlb.allowedit=yes", kText, false, false},
      {"nor does the text close it", "ddlb.allowedit=yes", kText, true, true},
      {"the arrow of an editable list opens it", "ddlb.allowedit=yes", kArrow, false, true},
      {"an always shown list stays on a click", "ddlb.showlist=yes", kText, true, true},
      {"and on a click outside", "ddlb.showlist=yes", kOutside, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    open(c.style);
    // The list is shown directly and not by a first click, so the case tests one click only and no
    // drop-down notification precedes it.
    if (c.shownBefore) ShowWindow(list, SW_SHOWNA);
    click(c.where == kText ? onText() : c.where == kArrow ? onArrow() : POINT{-1, -1});
    EXPECT_EQ(shown(), c.shownAfter);
    // An opening click must notify the host exactly once, and the control must also report its
    // list as open.
    if (!c.shownBefore && c.shownAfter) {
      EXPECT_EQ(codesHeard(), std::vector<uint16_t>{GFN_DROPDOWN});
      EXPECT_TRUE(gfDropDownIsOpen(report));
    }
    if (c.shownBefore && !c.shownAfter) {
      EXPECT_FALSE(gfDropDownIsOpen(report));
    }
  }
}

// In query mode the cell is served by the query's windows: on the sort row
// a click opens the control's sort list, never the column's own list.
TEST_F(DropDownClickTest, OnTheQuerySortRowAClickOpensTheSortList) {
  open("");
  report->modeFlags |= MODE_QUERY_SORT;
  ASSERT_EQ(gfQueryModeSwap(report, 1), 1);
  // The cell is made current again after the swap to query mode, where row 0 is the sort row; its
  // rectangle is read again below for the same reason.
  gfSetCurrentCell(report, 0, 1, 0);
  ASSERT_EQ(report->table->currentRow, 0);
  HWND sortList = report->listWindow;
  ASSERT_NE(sortList, 0);
  // Both lists are hidden beforehand, so whichever is visible afterwards was opened by the click.
  ShowWindow(sortList, SW_HIDE);
  ShowWindow(list, SW_HIDE);
  ASSERT_NE(gfRowCellRect(report, &cell, 0, report->table->currentColumn), 0);
  report->hasInputFocus = 1;
  click(onText());
  EXPECT_TRUE(IsWindowVisible(sortList));
  EXPECT_FALSE(shown()) << "the column's own list stays hidden";
  click(POINT{-1, -1});
  EXPECT_FALSE(IsWindowVisible(sortList));
}

TEST_F(DropDownClickTest, NoListOpensWhereTheControlTakesNoClick) {
  struct Case {
    const char* what;
    uint32_t state;
    uint8_t focus;
  };
  const Case cases[] = {
      {"read-only", STATE_READONLY, 1},
      {"print preview", STATE_PRINT_PREVIEW, 1},
      {"without the focus", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    open("");
    // The state is changed after `open`, which sets the focus and the event mask itself. The host
    // is still listening, so an empty list of codes shows that the click was refused before the
    // host was asked.
    report->stateFlags |= c.state;
    report->hasInputFocus = c.focus;
    click(onArrow());
    EXPECT_FALSE(shown());
    EXPECT_TRUE(codesHeard().empty()) << "the host is not asked";
  }
}

TEST_F(DropDownClickTest, TheHostsReplyDecidesWhetherTheListOpens) {
  struct Case {
    const char* what;
    bool masked;
    LRESULT reply;
    bool shownAfter;
    std::vector<uint16_t> codes;
  };
  // In the last case the host would answer 1 and keep the list closed. The list opens all the
  // same, which shows that the event mask is checked before the reply matters.
  const Case cases[] = {
      {"a reply of 0 lets it open", true, 0, true, {GFN_DROPDOWN}},
      {"a reply of 1 keeps it closed", true, 1, false, {GFN_DROPDOWN}},
      {"a host that does not listen is not asked", false, 1, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    open("");
    if (!c.masked) report->eventMask &= ~GFMASK_DROPDOWN;
    onNotification = [&](HWND, uint16_t code) -> LRESULT { return code == GFN_DROPDOWN ? c.reply : 0; };
    click(onArrow());
    EXPECT_EQ(shown(), c.shownAfter);
    EXPECT_EQ(gfDropDownIsOpen(report), c.shownAfter);
    EXPECT_EQ(codesHeard(), c.codes);
  }
}

// Opening by a click moves the list to the edit, 2 pixels left of it and 1 below its bottom, but
// leaves the 140 by 60 size alone; both rectangles are in screen coordinates.
TEST_F(DropDownClickTest, TheShownListKeepsItsSizeUnderTheEdit) {
  open("");
  RECT editRect{};
  GetWindowRect(edit, &editRect);
  click(onArrow());
  RECT placed{};
  GetWindowRect(list, &placed);
  EXPECT_EQ(placed.left, editRect.left - 2);
  EXPECT_EQ(placed.top, editRect.bottom + 1);
  EXPECT_EQ(placed.right - placed.left, kListWidth);
  EXPECT_EQ(placed.bottom - placed.top, kListHeight);
}

TEST_F(DropDownClickTest, AHostDestroyingTheControlUnwindsToItsCatchPoint) {
  open("");
  // The host destroys the control from inside the notification, so the click code must not go on
  // using it when the call comes back.
  onNotification = [](HWND control, uint16_t code) -> LRESULT {
    if (code == GFN_DROPDOWN) DestroyWindow(control);
    return 0;
  };
  // The frame the control's window procedure puts around every message.
  const bool finished = gfCtlRunCaught(gfCtlCatchBuffer(report), [&] { click(onArrow()); });
  EXPECT_FALSE(finished) << "the click ends at the control's catch point";
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(codesHeard(), std::vector<uint16_t>{GFN_DROPDOWN}) << "nothing is sent after the control died";
}

TEST_F(DropDownClickTest, AMovedControlPlacesItsListAgainAtItsOldHeight) {
  open("");
  click(onArrow());
  RECT before{};
  GetWindowRect(list, &before);
  // The list is a popup and does not move along with the control, so it has to be placed again.
  MoveWindow(window, 40, 30, 300, 200, TRUE);
  gfEditStyleRepositionDropDown(report, 0);
  // `cell` is in client coordinates and so remains valid after the move; only the conversion to
  // the screen must come later. The expected list is as wide as the enlarged cell, 2 pixels more
  // than the cell and no longer 140, and overlaps its bottom by one pixel.
  RECT grown = cell;
  InflateRect(&grown, 1, 1);
  POINT corner{grown.left, grown.bottom};
  ClientToScreen(window, &corner);
  RECT after{};
  GetWindowRect(list, &after);
  EXPECT_EQ(after.left, corner.x);
  EXPECT_EQ(after.top, corner.y - 1);
  EXPECT_EQ(after.right - after.left, grown.right - grown.left);
  EXPECT_EQ(after.bottom - after.top, before.bottom - before.top);
}

}  // namespace
