// Typing into a control whose in-place edit is hidden: the keystroke is
// replayed into the edit as the keyboard would have sent it, with the
// edit's selection kept for styles that take typing; other styles pass the
// character on.
#include <gtest/gtest.h>

#include <vector>

#include "control/edit/edit_slot.h"
#include "control/input/tests/input_fixture.h"
#include "format/edit_style/drop_down_draw.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/user/controls/controls.h"
#include "platform/user/messages/message_spy.h"
#include "platform/user/messages/messages.h"
#include "platform/user/windows/window.h"

namespace {

// Sends one WM_CHAR to a control whose edit placement is suspended and checks, style by style,
// what the edit then receives. Each round opens a new control, gives it a hand-made slot and edit,
// and listens through a message spy. What was heard is cut down to selection and key messages and
// compared, in order, with a list built from the case's flags. The control's result, the edit's
// text and the current cell are checked as well.
struct Seen {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  bool operator==(const Seen&) const = default;
};

TEST_F(InputTest, AKeystrokeForAHiddenEditIsReplayedIntoItByItsStyle) {
  constexpr LPARAM kKeyData = 0x00100001;
  // Differs from kKeyData only in the top bit, which marks the key as going up.
  constexpr LPARAM kReleased = static_cast<LPARAM>(0x80100001u);
  const std::vector<Seen> keystroke = {{WM_KEYDOWN, 'Q', kKeyData}, {WM_CHAR, 'q', kKeyData}, {WM_KEYUP, 'Q', kReleased}};
  struct ReplayCase {
    const char* what;
    uint32_t style;
    LRESULT result;
    bool selectionKept;
    bool replayed;
  };
  const ReplayCase cases[] = {
      {"an edit", EDITSTYLE_EDIT, 1, true, true},
      {"a drop-down list", EDITSTYLE_DDLB, 1, false, true},
      {"a drop-down list that allows editing", EDITSTYLE_DDLB | EDITFLAG_DDLB_ALLOWEDIT, 1, true, true},
      {"a drop-down child report", EDITSTYLE_DDGF, 1, false, true},
      {"a check box", EDITSTYLE_CHECKBOX, 0, false, false},
  };
  for (const ReplayCase& c : cases) {
    SCOPED_TRACE(c.what);
    open(sixRows());
    place({2, 1});
    HWND edit = CreateWindow("edit", "ab", WS_CHILD, 0, 0, 50, 20, window, static_cast<HMENU>(10), 0, nullptr);
    // A slot made by hand, so that every style is tried on the same column.
    EditSlot slot{};
    slot.edit = edit;
    slot.styleFlags = c.style;
    slot.useCount = 1;
    EditSlotTable slots{1, &slot};
    EditSlotTable* ownSlots = report->editSlots;
    report->editSlots = &slots;
    report->currentEditSlot = 0;
    report->editWindow = edit;
    report->editPlacementSuspended = 1;
    // Both ends at 1 put the caret between "a" and "b", so a replayed "q" gives "aqb"; at either
    // end of the text the result would differ.
    SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(1, 1));
    std::vector<Seen> seen;
    MessageSpy previous = setMessageSpy([&](const MessageEvent& event) {
      if (event.hwnd == edit && event.message != WM_PAINT && event.message != WM_ERASEBKGND &&
          event.message != WM_CTLCOLOR) {
        seen.push_back({event.message, event.wParam, event.lParam});
      }
    });
    EXPECT_EQ(SendMessage(window, WM_CHAR, 'q', kKeyData), c.result);
    setMessageSpy(previous);
    std::vector<Seen> expected;
    // The selection is read and set again before the first key message; the comparison depends on
    // this order.
    if (c.selectionKept) expected.push_back({EM_GETSEL, 0, 0});
    if (c.selectionKept) expected.push_back({EM_SETSEL, 0, MAKELPARAM(1, 1)});
    if (c.replayed) expected.insert(expected.end(), keystroke.begin(), keystroke.end());
    std::vector<Seen> replay;
    for (const Seen& s : seen) {
      if (s.message == EM_GETSEL || s.message == EM_SETSEL || s.message == WM_KEYDOWN || s.message == WM_CHAR ||
          s.message == WM_KEYUP) {
        replay.push_back(s);
      }
    }
    EXPECT_EQ(replay, expected);
    char text[8] = {};
    GetWindowText(edit, text, sizeof text);
    EXPECT_STREQ(text, c.replayed ? "aqb" : "ab") << "typed where the selection stood";
    EXPECT_EQ(current(), (Cell{2, 1}));
    // The slot and its table are locals of this round, so the control gets its own table back
    // before it is destroyed and can't reach them while closing.
    report->editSlots = ownSlots;
    report->currentEditSlot = -1;
    report->editWindow = 0;
    DestroyWindow(window);
  }
}

}  // namespace
