// The window procedure: the private messages on a three-row control, the
// shared and nested wrappers, catch points and the unwinding of nested
// activations, headless controls, a control destroyed inside a message,
// message delivery to foreign and stale handles, and the context menu.
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "composite/nested/nested_rows.h"
#include "control/window/catch_frames.h"
#include "control/window/control_classes.h"
#include "control/window/control_messages.h"
#include "control/window/control_style.h"
#include "control/window/message_wrappers.h"
#include "control/window/tests/parent_row_rows.h"
#include "control/window/tests/control_window_fixture.h"
#include "control/window/window_proc.h"
#include "data/sharing/share_attach.h"
#include "files/import/import.h"
#include "model/records/nested_link.h"
#include "model/records/object_record.h"
#include "model/records/processing_kinds.h"
#include "model/records/table_record.h"
#include "platform/gdi/gdi.h"
#include "platform/responder.h"
#include "platform/user/dialogs/menu.h"
#include "platform/user/messages/message_spy.h"
#include "platform/user/messages/messages.h"
#include "platform/user/paint/paint.h"
#include "platform/user/windows/window.h"
#include "runtime/memory/pool_heap.h"

namespace {

using WindowProcTest = ControlWindowTest;

// The receiver gets just the address, so the text has to last until the message is answered.
LPARAM textParameter(const char* value) { return reinterpret_cast<LPARAM>(value); }

TEST_F(WindowProcTest, PrivateMessagesOnThreeRows) {
  struct Case {
    const char* what;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    LRESULT result;
    int32_t rowsAfter;
  };
  // Row numbers in the messages count from 1. A 0 means the end for an insert and the current row
  // for a delete: the first insert answers 4, the new last row, while an insert before row 2
  // answers 2. Texts that do not parse answer -1, and a valid filter text leaves all three rows in
  // place until the filter is run.
  const Case cases[] = {
      {"row count", GFM_ROWCOUNT, 0, 0, 3, 3},
      {"filtered count", GFM_FILTEREDCOUNT, 0, 0, 0, 3},
      {"current row", GFM_GETROW, 0, 0, 1, 3},
      {"insert appends", GFM_INSERTROW, 0, 0, 4, 4},
      {"insert before row 2", GFM_INSERTROW, 0, 2, 2, 4},
      {"delete row 2", GFM_DELETEROW, 0, 2, 1, 2},
      {"delete the current row", GFM_DELETEROW, 0, 0, 1, 2},
      {"delete a row past the end", GFM_DELETEROW, 0, 9, -1, 3},
      {"sort text", GFM_SETSORT, 0, textParameter("name D"), 1, 3},
      {"bad sort text", GFM_SETSORT, 0, textParameter("nosuch Q"), -1, 3},
      {"filter without a filter", GFM_FILTER, 0, 0, 0, 3},
      {"filter text", GFM_SETFILTER, 0, textParameter("id > 1"), 0, 3},
      {"bad filter text", GFM_SETFILTER, 0, textParameter("id >"), -1, 3},
      {"reserved 518", GFM_RESERVED518, 0, 0, 0, 3},
      {"reserved 552", GFM_RESERVED552, 0, 0, 0, 3},
      {"reserved 53C", GFM_RESERVED53C, 0, 0, -1, 3},
      {"reserved 53D", GFM_RESERVED53D, 0, 0, -1, 3},
      {"reserved 53E", GFM_RESERVED53E, 0, 0, 0, 3},
      {"unhandled 533", 0x533, 0, 0, 0, 3},
      {"unhandled 534", 0x534, 0, 0, 0, 3},
      {"no activation", GFM_ISNOACTIVATE, 0, 0, 0, 3},
      {"system character", GFM_GETSYSCHAR, 0, 0, 0, 3},
      {"clicked row", GFM_GETCLICKEDROW, 0, 0, 0, 3},
      {"clicked column", GFM_GETCLICKEDCOLUMN, 0, 0, 0, 3},
      {"row indicator", GFM_SETROWINDICATOR, 1, -1, 1, 3},
      {"nested rows", GFM_NESTEDROWCOUNT, 0, 0, 0, 3},
      {"rebuild", GFM_REBUILD, 0, 0, 0, 3},
      {"print cancel without a job", GFM_PRINTCANCEL, 0, 0, -1, 3},
  };
  // Each case gets a fresh control, so no insert, delete or sort carries over into the next one.
  for (const Case& c : cases) {
    ReportObject* report = threeRows();
    HWND window = control(report);
    EXPECT_EQ(SendMessage(window, c.message, c.wParam, c.lParam), c.result) << c.what;
    EXPECT_EQ(report->table->primary.count, c.rowsAfter) << c.what;
    DestroyWindow(window);
  }
}

TEST_F(WindowProcTest, RowMessagesChangeTheRightRows) {
  ReportObject* report = threeRows();
  HWND window = control(report);
  ASSERT_EQ(SendMessage(window, GFM_DELETEROW, 0, 2), 1);
  EXPECT_EQ(text(report, 0, 2) + text(report, 1, 2), "ac");

  ASSERT_EQ(SendMessage(window, GFM_SETSORT, 0, textParameter("name D")), 1);
  // The text was only set by the message before; this one puts the rows in its order.
  SendMessage(window, GFM_SORT, 0, 0);
  EXPECT_EQ(text(report, 0, 2) + text(report, 1, 2), "ca");

  // Of the two rows left, one passes the filter. The other moves to the filtered rows and is
  // counted there.
  ASSERT_EQ(SendMessage(window, GFM_SETFILTER, 0, textParameter("id > 1")), 0);
  SendMessage(window, GFM_FILTER, 0, 0);
  EXPECT_EQ(SendMessage(window, GFM_ROWCOUNT, 0, 0), 1);
  EXPECT_EQ(SendMessage(window, GFM_FILTEREDCOUNT, 0, 0), 1);
}

TEST_F(WindowProcTest, NavigationAnswersTheFirstVisibleRow) {
  ReportObject* report = threeRows();
  // One row's height of detail area: any row can come to the top.
  HWND window = control(report, WS_CHILD | WS_VISIBLE, 200, 21);
  EXPECT_EQ(SendMessage(window, GFM_SCROLLTOROW, 0, 3), 3);
  // The table counts rows from 0 and the message from 1, so an answer of 3 goes with 2 here.
  EXPECT_EQ(report->table->firstRowOnPage, 2);
  EXPECT_EQ(SendMessage(window, GFM_SCROLLTOROW, 0, 2), 2);
  // Starting from row 2 at the top, the scroll makes the third row current, which is 2 in the
  // table's count.
  const LRESULT answer = SendMessage(window, GFM_SCROLLNEXTROW, 0, 0);
  EXPECT_EQ(answer, report->table->firstRowOnPage + 1);
  EXPECT_EQ(report->table->currentRow, 2) << "the current row followed";

  // The source has no data, so even row 1 does not exist.
  ReportObject* empty = compiled(
      "gridform(processing=1 units=1)\ndetail(height=20)\ntable(column=(type=long name=id dbname=\"t.id\"))\n");
  HWND emptyWindow = control(empty);
  EXPECT_EQ(SendMessage(emptyWindow, GFM_SCROLLTOROW, 0, 1), 0) << "no rows: no visible row";
}

TEST_F(WindowProcTest, ButtonEventNamesAreCutToTheBuffer) {
  ReportObject* report = threeRows();
  HWND window = control(report);
  ObjectRecord button{};
  char name[] = "abcdefghijkl";
  button.name = name;
  report->buttonEventObject = &button;
  // Counted from 0, so the message answers 2 for it.
  report->buttonEventRow = 1;
  char buffer[5] = "zzzz";
  // The size includes the closing zero: five bytes hold four letters of the name. The row is
  // answered whether or not the name fits.
  EXPECT_EQ(SendMessage(window, GFM_GETBUTTONEVENT, sizeof buffer, reinterpret_cast<LPARAM>(buffer)), 2);
  EXPECT_STREQ(buffer, "abcd");
  EXPECT_EQ(SendMessage(window, GFM_GETBUTTONEVENT, 0, reinterpret_cast<LPARAM>(buffer)), 2);
  EXPECT_STREQ(buffer, "abcd") << "a size of 0 copies nothing";
  // The button is a local of this test, so the control must not keep its address past the end.
  report->buttonEventObject = nullptr;
}

TEST_F(WindowProcTest, FontMetricsAndTheHostRoutineAreTakenFromMessages) {
  ReportObject* report = threeRows();
  HWND window = control(report);
  LOGFONT spec{};
  spec.lfHeight = -20;
  std::strcpy(spec.lfFaceName, "Arial");
  HFONT font = CreateFontIndirect(&spec);
  HDC screen = GetDC(0);
  // The test measures the font itself, to have figures to compare the control's with. The old font
  // is selected back before this one is deleted, because a font still selected into a device
  // context must not be deleted.
  HGDIOBJ old = SelectObject(screen, font);
  TEXTMETRIC metrics{};
  GetTextMetrics(screen, &metrics);
  SelectObject(screen, old);
  ReleaseDC(0, screen);
  EXPECT_EQ(SendMessage(window, GFM_SETFONTMETRICS, 0, font), 0);
  // The control keeps each measure one pixel larger than the font's own.
  EXPECT_EQ(report->charHeight, metrics.tmHeight + 1);
  EXPECT_EQ(report->charWidth, metrics.tmAveCharWidth + 1);
  DeleteObject(font);

  // Static, because a lambda without captures is needed for a WNDPROC and can still reach it. It
  // is cleared since it outlives a single run of the test.
  static std::vector<uint16_t> routed;
  routed.clear();
  const WNDPROC routine = [](HWND, UINT, WPARAM, LPARAM lParam) -> LRESULT {
    // The notification code travels in the high word of lParam.
    routed.push_back(HIWORD(static_cast<DWORD>(lParam)));
    return 0;
  };
  heard.clear();
  EXPECT_EQ(SendMessage(window, GFM_SETCALLBACK, 0, reinterpret_cast<LPARAM>(routine)), 0);
  SendMessage(window, WM_NCHITTEST, 0, 0);
  EXPECT_EQ(report->notifyCallback, routine);
  // The callback is set by now, yet the parent window hears the notification and the routine does
  // not.
  EXPECT_EQ(heard, (std::vector<Notification>{{window, GFN_NCHITTEST}})) << "a parent is preferred";
  HWND popup = control(threeRows(), WS_POPUP);
  EXPECT_EQ(SendMessage(popup, GFM_SETCALLBACK, 0, reinterpret_cast<LPARAM>(routine)), 0);
  SendMessage(popup, WM_NCHITTEST, 0, 0);
  EXPECT_EQ(routed, std::vector<uint16_t>{GFN_NCHITTEST}) << "without a receiver window the host routine hears it";
}

TEST_F(WindowProcTest, ASharingControlDeletesItsCurrentRowInTheOwner) {
  ReportObject* owner = threeRows();
  ReportObject* viewer = threeRows();
  HWND ownerWindow = control(owner);
  HWND viewerWindow = control(viewer);
  ASSERT_EQ(shareData(ownerWindow, viewerWindow), 0);
  // The two current rows differ so that the result tells which one was used: deleting the viewer's
  // leaves "ac", deleting the owner's would leave "bc".
  viewer->table->currentRow = 1;
  owner->table->currentRow = 0;

  EXPECT_EQ(SendMessage(viewerWindow, GFM_DELETEROW, 0, 0), 1);
  ASSERT_EQ(owner->table->primary.count, 2);
  EXPECT_EQ(text(owner, 0, 2) + text(owner, 1, 2), "ac") << "the viewer's current row, not the owner's";
  EXPECT_EQ(SendMessage(viewerWindow, GFM_ROWCOUNT, 0, 0), 2);
  // The viewer passes a 0 on as an append: two rows are left, so the new one is row 3.
  EXPECT_EQ(SendMessage(viewerWindow, GFM_INSERTROW, 0, 0), 3) << "inserted by the owner";
  EXPECT_EQ(owner->table->primary.count, 3);
  gfShareStop(viewerWindow);
}

// A parent control and a child control that the parent's nested object
// shows; the child is linked to the parent until the fixture ends.
class NestedChildTest : public ControlWindowTest {
 protected:
  // Links the child by hand to the parent's second row, 1 counted from 0. No rows are kept for
  // that parent row yet, so messages to the child cannot enter it until a test calls
  // ParentRowRows::keep.
  NestedChildTest() {
    parentReport = threeRows();
    child = threeRows();
    parentWindow = control(parentReport);
    childWindow = control(child);
    object.head.kind = KIND_REPORT;
    object.head.band = parentReport->detail;
    object.number = 1;
    link.parent = parentReport;
    link.object = &object.head;
    link.parentRow = 1;
    child->nestedLink = &link;
  }
  ~NestedChildTest() override {
    // The link is a member of this fixture. The child lets go of it first, so that its window is
    // destroyed as that of an ordinary control.
    child->nestedLink = nullptr;
    DestroyWindow(childWindow);
    DestroyWindow(parentWindow);
  }

  ReportObject* parentReport = nullptr;
  ReportObject* child = nullptr;
  HWND parentWindow = 0;
  HWND childWindow = 0;
  NestedReportObject object{};
  NestedLink link{};
};

TEST_F(NestedChildTest, AChildWhoseEntryFailsAnswersZero) {
  // The link names a parent row that keeps no rows for the child, so the entry fails before the
  // message is carried out. The three rows in the child's own table stay as they are.
  EXPECT_EQ(SendMessage(childWindow, GFM_ROWCOUNT, 0, 0), 0) << "the child's own rows are not counted";
  EXPECT_EQ(SendMessage(childWindow, GFM_DELETEROW, 0, 1), 0);
  EXPECT_EQ(SendMessage(childWindow, GFM_SORT, 0, 0), 0);
  EXPECT_EQ(child->table->primary.count, 3);
  // The print messages report the failure with -1, where the row messages above answer 0.
  EXPECT_EQ(SendMessage(childWindow, GFM_PRINT, 0, 0), -1);
  EXPECT_EQ(SendMessage(childWindow, GFM_PRINTSETUP, 0, 0), -1);
  EXPECT_EQ(SendMessage(childWindow, GFM_SCROLLTOROW, 0, 1), parentReport->table->firstRowOnPage + 1)
      << "navigation acts on the parent";
}

TEST_F(NestedChildTest, AChildWorksOnTheRowsOfItsParentRow) {
  ParentRowRows rows;
  // Row 1 is the one the link names. The child's table is empty from here on, and its three rows
  // wait in the state.
  rows.keep(parentReport, child, &object.head, 1);
  const NestedRowState& state = rows.state;

  EXPECT_EQ(SendMessage(childWindow, GFM_ROWCOUNT, 0, 0), 3);
  // The rows are in the child's table only while a message runs: entering puts them there and
  // leaving takes them back to the state.
  EXPECT_EQ(child->table->primary.count, 0) << "left again";
  EXPECT_EQ(SendMessage(childWindow, GFM_INSERTROW, 0, 0), 4);
  // Leaving has to write the changed buffer back. With the old one kept, the inserted row would be
  // gone at the next message.
  EXPECT_EQ(state.primary.count, 4) << "the new row stays with the parent row";
  EXPECT_EQ(SendMessage(childWindow, GFM_ROWCOUNT, 0, 0), 4);
  // Back at 0 after several messages, so each entry was matched by a leave.
  EXPECT_EQ(link.nestCount, 0);

  // The buffer, now with four rows, returns to the table before the fixture destroys the child
  // window.
  rows.giveBack();
}

TEST_F(WindowProcTest, ATransactionResetForgetsOnlyTheControlsOwnTransaction) {
  ReportObject* report = threeRows();
  HWND window = control(report);
  // Only an address to compare with, never read as a block. The address of window serves as the
  // other transaction, which must leave this one in place.
  auto* own = reinterpret_cast<DbiBlock*>(&report);
  report->table->transaction = own;
  EXPECT_EQ(SendMessage(window, GFM_RESETTRANSOBJECT, 0, reinterpret_cast<LPARAM>(&window)), 0);
  EXPECT_EQ(report->table->transaction, own);
  EXPECT_EQ(SendMessage(window, GFM_RESETTRANSOBJECT, 0, reinterpret_cast<LPARAM>(own)), 0);
  EXPECT_EQ(report->table->transaction, nullptr);
}

// Notifications of the tests below: a host that throws at a control's catch
// point while it handles them, as an error deep in a handler would.
TEST_F(WindowProcTest, AThrowEndsTheMessageWithMinusOneAndAnInnerThrowKeepsTheOuterCatch) {
  ReportObject* report = threeRows();
  HWND window = control(report);
  LRESULT inner = 0;
  // The hit test throws at once. The key handler first sends a hit test of its own, whose throw
  // ends only that inner message, and then throws itself. The second throw needs the outer catch
  // point, so the inner unwinding must have put it back.
  onNotification = [&](HWND, uint16_t code) -> LRESULT {
    if (code == GFN_NCHITTEST) gfCtlThrow(report, 5);
    if (code == GFN_KEYDOWN) {
      inner = SendMessage(window, WM_NCHITTEST, 0, 0);
      EXPECT_EQ(SendMessage(window, GFM_ROWCOUNT, 0, 0), 3) << "the control answers between the throws";
      gfCtlThrow(report, 6);
    }
    return 0;
  };
  EXPECT_EQ(SendMessage(window, WM_NCHITTEST, 0, 0), -1);
  EXPECT_EQ(SendMessage(window, WM_KEYDOWN, 'A', 0), -1);
  EXPECT_EQ(inner, -1);
  // The handler refers to locals of this test and would throw again at the next hit test, so it
  // goes before the last check.
  onNotification = nullptr;
  EXPECT_EQ(SendMessage(window, GFM_ROWCOUNT, 0, 0), 3);
}

TEST_F(WindowProcTest, AThrowAimedAtAnotherControlStopsAtTheHostBoundary) {
  ReportObject* first = threeRows();
  ReportObject* second = threeRows();
  HWND firstWindow = control(first);
  HWND secondWindow = control(second);
  LRESULT inner = 0;
  // The key message of the first control leads to a hit test in the second, whose handler throws
  // at the first. The first one's catch point is active further out, but the throw ends at the
  // second control's message, which answers -1, and the key message runs to its normal end.
  onNotification = [&](HWND control, uint16_t code) -> LRESULT {
    if (control == firstWindow && code == GFN_KEYDOWN) inner = SendMessage(secondWindow, WM_NCHITTEST, 0, 0);
    if (control == secondWindow && code == GFN_NCHITTEST) gfCtlThrow(first, 9);
    return 0;
  };
  EXPECT_NE(SendMessage(firstWindow, WM_KEYDOWN, 'A', 0), -1) << "the signal never crossed the host";
  EXPECT_EQ(inner, -1);
  // Sent directly this time, with no message of the first control under way. The throw still ends
  // as -1 here.
  EXPECT_EQ(SendMessage(secondWindow, WM_NCHITTEST, 0, 0), -1) << "nobody holds the first control's point now";
}

TEST_F(WindowProcTest, AControlDestroyedInsideAMessageIsNeverTouchedAgain) {
  for (const UINT message : {UINT{WM_KEYDOWN}, UINT{WM_NCHITTEST}, UINT{WM_SYSCHAR}}) {
    HWND window = control(threeRows());
    // Destroys whichever control notifies, while that control's window procedure is still at work.
    // The procedure must notice this on return and give up with -1 instead of going on with the
    // record.
    onNotification = [&](HWND control, uint16_t) -> LRESULT {
      DestroyWindow(control);
      return 0;
    };
    EXPECT_EQ(SendMessage(window, message, 'A', 0), -1) << message;
    EXPECT_FALSE(IsWindow(window));
    // Taken away before the next round, or the handler could destroy the new control while it is
    // being made.
    onNotification = nullptr;
  }
}

TEST_F(WindowProcTest, AHeadlessControlLeavesInputAndPaintToTheSystem) {
  ReportObject* report = threeRows();
  HWND window = control(report, WS_CHILD | WS_VISIBLE | GFCS_HEADLESS);
  for (const UINT message : {UINT{WM_KEYDOWN}, UINT{WM_NCHITTEST}, UINT{WM_LBUTTONDOWN}, UINT{WM_SYSCHAR}}) {
    SendMessage(window, message, 'A', 0);
  }
  EXPECT_TRUE(heard.empty());
  // The button press left no trace in the record, so no later release or move is taken for the end
  // of a click or a drag.
  EXPECT_EQ(report->controlFlags & CTLFLAG_LBUTTON_DOWN, 0u);
  EXPECT_EQ(SendMessage(window, WM_GETDLGCODE, 0, 0), 0);
  EXPECT_EQ(SendMessage(window, GFM_ROWCOUNT, 0, 0), 3) << "private messages are handled";
  // All fields start at 0, so the 32767 can only have been filled in by the message.
  MINMAXINFO info{};
  SendMessage(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(info.ptMaxTrackSize.x, 32767);

  // An ordinary control for comparison: it answers the erase and dialog code messages itself and
  // notifies its parent of the key, so the silence above is due to the headless style.
  ReportObject* shown = threeRows();
  HWND shownWindow = control(shown);
  EXPECT_EQ(SendMessage(shownWindow, WM_ERASEBKGND, 0, 0), 1);
  EXPECT_EQ(SendMessage(shownWindow, WM_GETDLGCODE, 0, 0), 6);
  heard.clear();
  SendMessage(shownWindow, WM_KEYDOWN, 'A', 0);
  EXPECT_EQ(heard, (std::vector<Notification>{{shownWindow, GFN_KEYDOWN}}));
}

TEST_F(WindowProcTest, AWindowWithoutARecordStillAnswersMinMaxInfo) {
  MINMAXINFO limits{};
  // The fixture's host window has no control record. The control's procedure is called on it
  // directly, since a sent message would go to the window's own procedure.
  const HWND bare = parent;
  // Windows can send this message to a window before WM_NCCREATE, at a time when no record can be
  // attached, so the answer must not depend on one.
  EXPECT_EQ(GFWINPROC(bare, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits)), 0);
  EXPECT_EQ(limits.ptMaxTrackSize.y, 32767);
  EXPECT_EQ(limits.ptMinTrackSize.x, 0);
  EXPECT_EQ(GFWINPROC(bare, WM_GETDLGCODE, 0, 0), 0) << "everything else goes to DefWindowProc";
  EXPECT_EQ(GFWINPROC(bare, GFM_ROWCOUNT, 0, 0), 0);
}

TEST_F(WindowProcTest, ControlMessagesReachOnlyLiveControlsDirectly) {
  ReportObject* report = threeRows();
  HWND window = control(report);
  std::vector<HWND> sent;
  // The spy sees sent messages but no direct calls of the window procedure, which is how the two
  // ways of delivery are told apart.
  MessageSpy previous = setMessageSpy([&](const MessageEvent& event) {
    if (event.message == GFM_ROWCOUNT) sent.push_back(event.hwnd);
  });
  EXPECT_EQ(gfSendControlMessage(window, GFM_ROWCOUNT, 0, 0), 3);
  EXPECT_TRUE(sent.empty()) << "a control is called directly";
  // Changed on the live record just to switch the way of delivery; the rows and the answer of 3
  // stay the same.
  report->processing = PROCESSING_RICH_TEXT;
  EXPECT_EQ(gfSendControlMessage(window, GFM_ROWCOUNT, 0, 0), 3);
  EXPECT_EQ(sent, std::vector<HWND>{window}) << "a rich-text control gets a sent message";
  report->processing = PROCESSING_GRID;
  sent.clear();

  // A window of another class whose first long points to a tagged record
  // gets the message as a message, through its own procedure.
  static int foreignCalls = 0;
  foreignCalls = 0;
  WNDCLASS foreignClass{};
  foreignClass.lpfnWndProc = [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
    // An answer of 77 cannot be mistaken for a row count of the control, and the counter shows
    // that the message came just once.
    if (message == GFM_ROWCOUNT) return ++foreignCalls, 77;
    return DefWindowProc(hwnd, message, wParam, lParam);
  };
  foreignClass.cbWndExtra = sizeof(void*);
  foreignClass.lpszClassName = "gfForeignTestWindow";
  RegisterClass(&foreignClass);
  HWND foreign = CreateWindow("gfForeignTestWindow", "", WS_CHILD, 0, 0, 10, 10, parent, 0, 0, nullptr);
  ReportObject lookalike{};
  // With the right tag in place, the record alone looks like a control's. The delivery must
  // therefore not go by the tag only.
  std::memcpy(lookalike.tag, REPORT_TAG, sizeof REPORT_TAG);
  SetWindowLong(foreign, 0, reinterpret_cast<LONG_PTR>(&lookalike));
  EXPECT_EQ(gfSendControlMessage(foreign, GFM_ROWCOUNT, 0, 0), 77);
  EXPECT_EQ(foreignCalls, 1);

  DestroyWindow(window);
  EXPECT_EQ(gfSendControlMessage(window, GFM_ROWCOUNT, 0, 0), 0) << "a stale handle reaches nothing";
  setMessageSpy(previous);
  // The list was emptied before the foreign window was made, so the destroyed control's handle led
  // neither to a call nor to a sent message.
  EXPECT_EQ(sent, std::vector<HWND>{foreign});
  DestroyWindow(foreign);
  // A class can be unregistered only after its last window is gone.
  UnregisterClass("gfForeignTestWindow", 0);
}

// Takes the place of the person at the menu: it writes down each item as its number, a blank and
// its label, then chooses Print.
class MenuResponder : public Responder {
 public:
  UINT popupMenu(HWND, HMENU menu, POINT) override {
    for (int item = 0; item < GetMenuItemCount(menu); ++item) {
      char label[64] = {};
      // Asked by position, so that the separator is listed as well.
      GetMenuString(menu, static_cast<UINT>(item), label, sizeof label, MF_BYPOSITION);
      items.push_back(std::to_string(GetMenuItemID(menu, item)) + " " + label);
    }
    return GF_CMD_PRINT;
  }
  std::vector<std::string> items;
};

TEST_F(WindowProcTest, TheRightButtonShowsTheContextMenu) {
  HWND window = control(threeRows());
  MenuResponder responder;
  Responder* previous = setResponder(&responder);
  std::vector<WPARAM> commands;
  MessageSpy spy = setMessageSpy([&](const MessageEvent& event) {
    if (event.hwnd == window && event.message == WM_COMMAND) commands.push_back(event.wParam);
  });
  EXPECT_EQ(SendMessage(window, WM_RBUTTONDOWN, 0, 0), 0);
  // Empties the queue while the spy is still set, so that a posted command is counted too.
  pump();
  setMessageSpy(spy);
  setResponder(previous);
  const std::vector<std::string> expected = {"20 Save Rows As...", std::to_string(static_cast<UINT>(-1)) + " ",
                                             "21 Print..."};
  // The middle item is only counted; the first and the last are compared by number and label.
  ASSERT_EQ(responder.items.size(), 3u);
  EXPECT_EQ(responder.items.front(), expected.front());
  EXPECT_EQ(responder.items.back(), expected.back());
  EXPECT_EQ(commands, std::vector<WPARAM>{GF_CMD_PRINT});
}

}  // namespace
