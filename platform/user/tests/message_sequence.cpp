// The message recorder and the sequence comparison.
#include "platform/user/tests/message_sequence.h"

#include <sstream>

#include "platform/user/controls/controls.h"
#include "platform/user/dialogs/dialog.h"
#include "platform/user/input/scripted_input.h"
#include "platform/user/messages/messages.h"
#include "platform/user/windows/window.h"

namespace {

// Captures the messages that reach chosen windows and checks them against a table of expected
// ones. A MessageRecorder is the message spy for as long as it lives; an event that passes its
// name, ignore and only filters is appended to the record. compare then walks record and table in
// step and returns a report at the first mismatch, with numbers turned into names through this
// table. A window must be named before the messages of interest arrive, because earlier ones are
// dropped. The plain window class and the fixture supply windows to test with.
const std::map<UINT, const char*>& names() {
  static const std::map<UINT, const char*> table = {
      {WM_CREATE, "WM_CREATE"}, {WM_DESTROY, "WM_DESTROY"}, {WM_MOVE, "WM_MOVE"}, {WM_SIZE, "WM_SIZE"},
      {WM_ACTIVATE, "WM_ACTIVATE"}, {WM_SETFOCUS, "WM_SETFOCUS"}, {WM_KILLFOCUS, "WM_KILLFOCUS"},
      {WM_ENABLE, "WM_ENABLE"}, {WM_SETTEXT, "WM_SETTEXT"}, {WM_GETTEXT, "WM_GETTEXT"}, {WM_PAINT, "WM_PAINT"},
      {WM_CLOSE, "WM_CLOSE"}, {WM_QUIT, "WM_QUIT"}, {WM_ERASEBKGND, "WM_ERASEBKGND"}, {WM_SHOWWINDOW, "WM_SHOWWINDOW"},
      {WM_ACTIVATEAPP, "WM_ACTIVATEAPP"}, {WM_CANCELMODE, "WM_CANCELMODE"}, {WM_SETCURSOR, "WM_SETCURSOR"},
      {WM_MOUSEACTIVATE, "WM_MOUSEACTIVATE"}, {WM_GETMINMAXINFO, "WM_GETMINMAXINFO"},
      {WM_WINDOWPOSCHANGING, "WM_WINDOWPOSCHANGING"}, {WM_WINDOWPOSCHANGED, "WM_WINDOWPOSCHANGED"},
      {WM_NCCREATE, "WM_NCCREATE"}, {WM_NCDESTROY, "WM_NCDESTROY"}, {WM_NCCALCSIZE, "WM_NCCALCSIZE"},
      {WM_NCHITTEST, "WM_NCHITTEST"}, {WM_NCACTIVATE, "WM_NCACTIVATE"}, {WM_GETDLGCODE, "WM_GETDLGCODE"},
      {WM_KEYDOWN, "WM_KEYDOWN"}, {WM_KEYUP, "WM_KEYUP"}, {WM_CHAR, "WM_CHAR"}, {WM_INITDIALOG, "WM_INITDIALOG"},
      {WM_COMMAND, "WM_COMMAND"}, {WM_TIMER, "WM_TIMER"}, {WM_HSCROLL, "WM_HSCROLL"}, {WM_VSCROLL, "WM_VSCROLL"},
      {WM_INITMENU, "WM_INITMENU"}, {WM_INITMENUPOPUP, "WM_INITMENUPOPUP"}, {WM_MENUSELECT, "WM_MENUSELECT"},
      {WM_MOUSEMOVE, "WM_MOUSEMOVE"}, {WM_LBUTTONDOWN, "WM_LBUTTONDOWN"}, {WM_LBUTTONUP, "WM_LBUTTONUP"},
      {WM_LBUTTONDBLCLK, "WM_LBUTTONDBLCLK"}, {WM_RBUTTONDOWN, "WM_RBUTTONDOWN"}, {WM_RBUTTONUP, "WM_RBUTTONUP"},
      {WM_PARENTNOTIFY, "WM_PARENTNOTIFY"}, {WM_USER, "WM_USER"}, {WM_NCLBUTTONDOWN, "WM_NCLBUTTONDOWN"},
      {WM_CTLCOLOR, "WM_CTLCOLOR"}, {WM_NCPAINT, "WM_NCPAINT"}, {WM_DRAWITEM, "WM_DRAWITEM"},
  };
  return table;
}

std::string expectedText(const ExpectedMessage& expected) {
  std::ostringstream text;
  text << expected.window << " " << messageName(expected.message)
       << (expected.kind == MessageKind::Posted ? " posted" : " sent");
  // A parameter is printed only when the table gives one, so a report shows just what was
  // demanded.
  if (expected.wParam) text << " wParam=0x" << std::hex << *expected.wParam;
  if (expected.lParam) text << " lParam=0x" << std::hex << *expected.lParam;
  return text.str();
}

}  // namespace

std::string messageName(UINT message) {
  // Numbers outside the table come back in hexadecimal, so 1025 reads "0x401".
  auto found = names().find(message);
  if (found != names().end()) return found->second;
  std::ostringstream text;
  text << "0x" << std::hex << message;
  return text.str();
}

MessageRecorder::MessageRecorder() {
  // The spy captures `this`, so the recorder must stay at one address, which is why copying is
  // deleted. It does not pass events on to the previous spy, which gets nothing until the
  // destructor puts it back.
  previous_ = setMessageSpy([this](const MessageEvent& event) {
    // The ignore list is tested first, so a message in both lists is left out. An empty only_ set
    // means no restriction.
    if (!names_.count(event.hwnd) || ignored_.count(event.message)) return;
    if (!only_.empty() && !only_.count(event.message)) return;
    events_.push_back(event);
  });
}

// Recorders that overlap must end in reverse order of creation, or an ended recorder's spy would
// be put back.
MessageRecorder::~MessageRecorder() { setMessageSpy(std::move(previous_)); }

// Naming a window again replaces its name, also for events already recorded, since reports look
// names up when they are made.
void MessageRecorder::name(HWND hwnd, const std::string& name) { names_[hwnd] = name; }

void MessageRecorder::ignore(std::initializer_list<UINT> messages) { ignored_.insert(messages); }

std::string MessageRecorder::describe(const MessageEvent& event) const {
  std::ostringstream text;
  auto found = names_.find(event.hwnd);
  text << (found == names_.end() ? "?" : found->second) << " " << messageName(event.message)
       << (event.kind == MessageKind::Posted ? " posted" : " sent") << " wParam=0x" << std::hex << event.wParam
       << " lParam=0x" << std::hex << event.lParam;
  return text.str();
}

std::string MessageRecorder::compare(const std::vector<ExpectedMessage>& expected) const {
  // Running to the longer length makes a missing or surplus message a difference. With two
  // expected and three recorded, the first two matching, i = 2 reports "expected nothing".
  size_t count = std::max(expected.size(), events_.size());
  for (size_t i = 0; i < count; ++i) {
    bool haveExpected = i < expected.size();
    bool haveEvent = i < events_.size();
    bool same = haveExpected && haveEvent;
    if (same) {
      const ExpectedMessage& want = expected[i];
      const MessageEvent& got = events_[i];
      // at() finds a name because the spy stores events of named windows only and names are not
      // removed. An unset wParam or lParam in the table matches any value.
      same = names_.at(got.hwnd) == want.window && got.message == want.message && got.kind == want.kind &&
             (!want.wParam || *want.wParam == got.wParam) && (!want.lParam || *want.lParam == got.lParam);
    }
    if (same) continue;
    std::ostringstream report;
    report << "message " << i << ": expected " << (haveExpected ? expectedText(expected[i]) : "nothing") << ", got "
           << (haveEvent ? describe(events_[i]) : "nothing") << "\nrecorded:\n";
    for (const MessageEvent& event : events_) report << "  " << describe(event) << "\n";
    return report.str();
  }
  return std::string();
}

const char* plainWindowClass() {
  static const char* name = [] {
    // CS_DBLCLKS is needed for the class to get double-click messages. Each window also has 8
    // extra bytes for tests to use.
    WNDCLASS wndClass{CS_DBLCLKS, DefWindowProc, 0, 8, 0, 0, 0, 0, nullptr, "PlainWindow"};
    RegisterClass(&wndClass);
    return "PlainWindow";
  }();
  return name;
}

void ParentWindowTest::SetUp() {
  parent_ = CreateWindow(plainWindowClass(), "", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, 0, 0, 0, nullptr);
  // Pumping before the test body runs keeps messages dispatched here out of a recorder that the
  // body creates later.
  pumpPendingMessages();
}

void ParentWindowTest::TearDown() { DestroyWindow(parent_); }
