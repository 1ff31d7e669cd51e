// WM_COMMAND on a live control: the first change of the edit's text told to
// the host with the text, the drop-down list following typing, a choice in the drop-down list put into the edit
// and accepted after the message, a drop-down child report's last-row edge
// moving to the next column or tabbing out, and the context menu's "Save
// Rows As..." accepting the pending text first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/child_windows/child_window_classes.h"
#include "control/child_windows/list_box.h"
#include "control/edit/edit_slot.h"
#include "control/input/tests/input_fixture.h"
#include "control/notify/event_args.h"
#include "control/notify/notify_codes.h"
#include "control/window/control_classes.h"
#include "control/window/control_create.h"
#include "control/window/control_messages.h"
#include "control/window/control_style.h"
#include "files/save_as/save_as.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/user/controls/controls.h"
#include "platform/user/input/input.h"
#include "platform/user/messages/message_spy.h"
#include "platform/user/messages/messages.h"
#include "platform/user/windows/window.h"

namespace {

// Sends WM_COMMAND to a live control as its edit, drop-down list, child report or menu would, and
// checks the outcome. Results are read from the notifications the parent hears, from messages
// caught by a spy, and from the control's own record. Some tests lend the control a window or a
// slot table made on the spot and take it back before they end. The id given to an edit or child
// here is the same one the command carries in wParam.
constexpr int kSlotId = 10;

// Packs the command's lParam with the child in the low word and the notification code in the high
// word. The menu commands further down pass 0 instead, having no child.
LPARAM fromChild(HWND child, int code) { return MAKELPARAM(child, code); }

TEST_F(InputTest, TheFirstChangeOfTheEditsTextIsToldOnceWithTheText) {
  open(sixRows());
  place({3, 1});
  HWND edit = CreateWindow("edit", "", WS_CHILD, 0, 0, 50, 20, window, static_cast<HMENU>(kSlotId), 0, nullptr);
  std::vector<std::string> texts;
  std::vector<int32_t> rows;
  std::vector<std::string> columns;
  // The arguments are read inside the handler, while the notification is being handled, and copied
  // into strings so that they can be compared later.
  onNotification = [&](HWND, uint16_t code) -> LRESULT {
    if (code != GFN_EDITCHANGED) return 0;
    rows.push_back(gfEventArgInt(report, 1));
    columns.emplace_back(gfEventArgText(report, 2));
    texts.emplace_back(gfEventArgText(report, 3));
    return 0;
  };
  SetWindowText(edit, "hello");
  SendMessage(window, WM_COMMAND, kSlotId, fromChild(edit, EN_CHANGE));
  // The second change finds EDITMARK_TEXT_CHANGED already set by the first, so the host hears
  // nothing more.
  SendMessage(window, WM_COMMAND, kSlotId, fromChild(edit, EN_CHANGE));
  EXPECT_EQ(texts, std::vector<std::string>{"hello"});
  // The host counts rows from 1: the cell placed at row 3 is told as 4.
  EXPECT_EQ(rows, std::vector<int32_t>{4});
  EXPECT_EQ(columns, std::vector<std::string>{"b"});
  EXPECT_NE(report->editMarks & EDITMARK_TEXT_CHANGED, 0u);

  // Clearing the mark by hand stands in for an acceptance, which lets the next change count as a
  // first one again.
  report->editMarks &= static_cast<uint8_t>(~EDITMARK_TEXT_CHANGED);
  SendMessage(window, WM_COMMAND, 5, fromChild(edit, EN_CHANGE));
  EXPECT_EQ(texts.size(), 1u) << "ids below 10 are no edit slot's";
  // An emptied edit is still a change: the host is told with an empty text.
  SetWindowText(edit, "");
  SendMessage(window, WM_COMMAND, kSlotId, fromChild(edit, EN_CHANGE));
  EXPECT_EQ(texts, (std::vector<std::string>{"hello", ""})) << "after acceptance the next change is told again";
}

TEST_F(InputTest, TheDropDownListFollowsTypingExactMatchFirstThenByPrefix) {
  open(sixRows());
  place({1, 1});
  HWND edit = CreateWindow("edit", "", WS_CHILD, 0, 0, 50, 20, window, static_cast<HMENU>(20), 0, nullptr);
  HWND list = CreateWindow(kListBoxClass, "", WS_POPUP | WS_VSCROLL, 0, 0, 100, 60, window, 0, 0, report);
  ASSERT_NE(list, 0u);
  // The order matters: "Two hundred" gets index 0, "Two" 1 and "Three" 2, so the longer entry
  // comes before the exact match.
  for (const char* item : {"Two hundred", "Two", "Three"}) {
    SendMessage(list, GFLB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
  }
  EditSlot slot{};
  slot.edit = edit;
  slot.dropDown = list;
  slot.styleFlags = EDITSTYLE_DDLB;
  slot.useCount = 1;
  EditSlotTable slots{1, &slot};
  EditSlotTable* ownSlots = report->editSlots;
  report->editSlots = &slots;
  report->currentEditSlot = 0;
  struct Typed {
    const char* text;
    LRESULT selected;
  };
  // A prefix alone only brings its entry into view: the first entry that
  // "Two" begins is "Two hundred", so without the exact search first
  // nothing would be selected.
  for (const Typed& typed : {Typed{"Two", 1}, Typed{"Th", -1}, Typed{"Three", 2}}) {
    SCOPED_TRACE(typed.text);
    SetWindowText(edit, typed.text);
    SendMessage(window, WM_COMMAND, 20, fromChild(edit, EN_CHANGE));
    EXPECT_EQ(SendMessage(list, GFLB_GETCURSEL, 0, 0), typed.selected);
  }
  // Three texts were typed but one notification is heard, since nothing clears the changed mark
  // between them.
  EXPECT_EQ(heardOf({GFN_EDITCHANGED}), std::vector<uint16_t>{GFN_EDITCHANGED})
      << "slot 10's id is the menu's 20, but a child's command is never taken for the menu's";
  // The slot table lives on this function's stack and must not stay in the record after the test
  // returns.
  report->editSlots = ownSlots;
  report->currentEditSlot = -1;
}

TEST_F(InputTest, AChoiceInTheDropDownListGoesIntoTheEditAndIsAcceptedAfterwards) {
  open(sixRows());
  place({1, 1});
  HWND edit = CreateWindow("edit", "", WS_CHILD, 0, 0, 50, 20, window, static_cast<HMENU>(kSlotId), 0, nullptr);
  HWND list = CreateWindow(kListBoxClass, "", WS_POPUP | WS_VSCROLL, 0, 0, 100, 60, window, 0, 0, report);
  ASSERT_NE(list, 0u);
  for (const char* item : {"One", "Two", "Three"}) SendMessage(list, GFLB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
  report->editWindow = edit;
  std::vector<MessageEvent> posted;
  MessageSpy previous = setMessageSpy([&](const MessageEvent& event) {
    if (event.hwnd == window && event.message == GFM_ACCEPTTEXT) posted.push_back(event);
  });
  // The list has entries but no selection yet, so the command must neither change the edit nor ask
  // for acceptance.
  SendMessage(window, WM_COMMAND, kSlotId, fromChild(list, LBN_SELCHANGE));
  EXPECT_TRUE(posted.empty()) << "nothing is chosen yet";
  SendMessage(list, GFLB_SETCURSEL, 1, 0);
  SendMessage(window, WM_COMMAND, kSlotId, fromChild(list, LBN_SELCHANGE));
  char text[16] = {};
  GetWindowText(edit, text, sizeof text);
  EXPECT_STREQ(text, "Two");
  EXPECT_NE(report->editMarks & EDITMARK_TEXT_CHANGED, 0u);
  EXPECT_TRUE(posted.empty()) << "acceptance waits until the message is done";
  // Delivers the waiting messages; the spy has to stay in place until then, or the acceptance
  // would go unseen.
  pump();
  setMessageSpy(previous);
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted.front().kind, MessageKind::Posted);
  // The edit was put into the record by hand, so it is taken out again before the control is torn
  // down.
  report->editWindow = 0;
}

TEST_F(InputTest, ADropDownChildsLastRowMovesToTheNextColumnOrTabsOut) {
  open(sixRows());
  HWND child = gfCreateControlWindow("", "", WS_CHILD | GFCS_DROPDOWN_CHILD, 0, 0, 100, 60, window,
                                     static_cast<HMENU>(kSlotId), 0, compiled(sixRows()));
  ASSERT_NE(child, 0u);
  // From column a there is a next column in the same row, so the child's edge moves the cell to
  // (0, 1) and the reply is 0.
  place({0, 0});
  EXPECT_EQ(SendMessage(window, WM_COMMAND, kSlotId, fromChild(child, GFN_LASTROWDOWN)), 0);
  EXPECT_EQ(current(), (Cell{0, 1}));
  // The last column of the last row leaves nowhere to go: the host hears GFN_TABOUT and the reply
  // is 1.
  place({5, 2});
  EXPECT_EQ(SendMessage(window, WM_COMMAND, kSlotId, fromChild(child, GFN_LASTROWDOWN)), 1);
  EXPECT_EQ(heardOf({GFN_TABOUT}), std::vector<uint16_t>{GFN_TABOUT});
  // Going up from the first cell tabs out in the same way. Placing the cell also empties the heard
  // list, so the single GFN_TABOUT below belongs to this command alone.
  place({0, 0});
  EXPECT_EQ(SendMessage(window, WM_COMMAND, kSlotId, fromChild(child, GFN_FIRSTROWUP)), 1);
  EXPECT_EQ(heardOf({GFN_TABOUT}), std::vector<uint16_t>{GFN_TABOUT});
  // With both masks 0 the same last cell as before now gives reply 0 and no notification.
  report->eventMaskA = 0;
  report->eventMaskB = 0;
  place({5, 2});
  EXPECT_EQ(SendMessage(window, WM_COMMAND, kSlotId, fromChild(child, GFN_LASTROWDOWN)), 0);
  EXPECT_TRUE(heardOf({GFN_TABOUT}).empty()) << "masks A and B both 0 turn the tab-out off";
}

TEST_F(InputTest, SaveRowsAsAcceptsThePendingTextFirstAndPrintNeedsAPrinter) {
  open(sixRows());
  std::vector<UINT> toControl;
  MessageSpy previous = setMessageSpy([&](const MessageEvent& event) {
    // Only the control's own message range is recorded, which keeps painting and focus traffic out
    // of the exact comparison below.
    if (event.hwnd == window && event.message >= GFM_FIRST && event.message <= GFM_LAST) {
      toControl.push_back(event.message);
    }
  });
  SendMessage(window, WM_COMMAND, GF_CMD_SAVE_ROWS_AS, 0);
  // Adds nothing to the list, because printing stops when there is no default printer; the two
  // recorded messages both come from the save command.
  SendMessage(window, WM_COMMAND, GF_CMD_PRINT, 0);
  setMessageSpy(previous);
  EXPECT_EQ(toControl, (std::vector<UINT>{GFM_ACCEPTTEXT, GFM_SAVEAS})) << "no default printer here";
  EXPECT_TRUE(GetFocus() == window || GetFocus() == report->editWindow) << "the control, or its edit";
}

}  // namespace
