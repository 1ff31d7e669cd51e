// Windows as Windows 3.1 makes and ends them: the creation and destruction
// message sequences, classes and their extra bytes, handles that die for
// good, subclassing, window longs, properties and geometry.
#include <gtest/gtest.h>

#include "platform/user/input/input.h"
#include "platform/user/paint/paint.h"
#include "platform/user/tests/message_sequence.h"
#include "platform/user/windows/window.h"

namespace {

// Drives the window calls through their public functions and checks the messages, return values
// and state they leave behind. Traffic is observed in two ways: a MessageRecorder compares what
// windows with given names receive, and window procedures defined here see messages from the first
// one on. Those procedures are plain functions with no link to the running test, so they share
// data with it through globals such as creationLog and subclassCalls.
constexpr MessageKind Sent = MessageKind::Sent;

TEST(WindowTest, ChildCreationAndDestructionFollowWindowsOrder) {
  HWND parent = CreateWindow(plainWindowClass(), "parent", WS_OVERLAPPEDWINDOW, 10, 10, 300, 200, 0, 0, 0, nullptr);
  ASSERT_NE(parent, 0);
  MessageRecorder recorder;
  recorder.name(parent, "parent");
  HWND child = CreateWindow(plainWindowClass(), "child", WS_CHILD | WS_VISIBLE, 5, 6, 50, 40, parent, 7, 0, nullptr);
  ASSERT_NE(child, 0);
  // The child gets its name only after CreateWindow returns, so the expected list below holds none
  // of its own creation messages, just the notice its parent receives.
  recorder.name(child, "child");
  HWND grandchild = CreateWindow(plainWindowClass(), "", WS_CHILD, 0, 0, 10, 10, child, 8, 0, nullptr);
  recorder.name(grandchild, "grandchild");
  // A notice climbs one level only: the parent hears of window 7, and the child hears of window 8.
  // The low word of lParam is the new window's handle, the high word its id.
  EXPECT_EQ(recorder.compare({
                {"parent", WM_PARENTNOTIFY, Sent, WM_CREATE, MAKELPARAM(child, 7)},
                {"child", WM_PARENTNOTIFY, Sent, WM_CREATE, MAKELPARAM(grandchild, 8)},
            }),
            "");
  recorder.clear();
  ASSERT_TRUE(DestroyWindow(child));
  // The grandchild causes no WM_PARENTNOTIFY and no hiding messages. Only the window passed to
  // DestroyWindow goes through those steps; its descendants just get WM_DESTROY and WM_NCDESTROY.
  EXPECT_EQ(recorder.compare({
                {"parent", WM_PARENTNOTIFY, Sent, WM_DESTROY, MAKELPARAM(child, 7)},
                {"child", WM_SHOWWINDOW, Sent, FALSE},
                {"child", WM_WINDOWPOSCHANGING},
                {"child", WM_WINDOWPOSCHANGED},
                {"child", WM_DESTROY},
                {"grandchild", WM_DESTROY},
                {"grandchild", WM_NCDESTROY},
                {"child", WM_NCDESTROY},
            }),
            "");
  DestroyWindow(parent);
}

// The full creation sequence, seen by a procedure that records every
// message from the very first one.
std::vector<UINT>* creationLog = nullptr;

LRESULT recordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // With no log set, messages pass through unrecorded, as they do when a case destroys its window.
  if (creationLog) creationLog->push_back(message);
  return DefWindowProc(hwnd, message, wParam, lParam);
}

const char* recordingClass() {
  // The static's initialiser runs once, so the class is registered on the first call and later
  // calls just return the name.
  static const char* name = [] {
    WNDCLASS wndClass{0, recordingProc, 0, 0, 0, 0, 0, 0, nullptr, "RecordingWindow"};
    RegisterClass(&wndClass);
    return "RecordingWindow";
  }();
  return name;
}

TEST(WindowTest, CreationSequencesOfChildAndOverlappedWindows) {
  struct Case {
    const char* what;
    DWORD style;
    bool child;
    std::vector<UINT> expected;
  };
  // Overlapped windows start with WM_GETMINMAXINFO because applySizeLimits runs before
  // WM_NCCREATE; it returns early for a child without a thick frame. WS_VISIBLE only adds messages
  // at the end, since showing the window is the last step of creation.
  const Case cases[] = {
      {"hidden child", WS_CHILD, true, {WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE}},
      {"visible child",
       WS_CHILD | WS_VISIBLE,
       true,
       {WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW, WM_WINDOWPOSCHANGING,
        WM_WINDOWPOSCHANGED}},
      {"hidden overlapped",
       WS_OVERLAPPEDWINDOW,
       false,
       {WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE}},
      {"visible overlapped",
       WS_OVERLAPPEDWINDOW | WS_VISIBLE,
       false,
       {WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW,
        WM_WINDOWPOSCHANGING, WM_ACTIVATEAPP, WM_NCACTIVATE, WM_ACTIVATE, WM_SETFOCUS, WM_WINDOWPOSCHANGED}},
  };
  HWND host = CreateWindow(plainWindowClass(), "", WS_OVERLAPPED, 0, 0, 200, 200, 0, 0, 0, nullptr);
  for (const Case& c : cases) {
    std::vector<UINT> log;
    creationLog = &log;
    HWND hwnd = CreateWindow(recordingClass(), "", c.style, 0, 0, 150, 120, c.child ? host : 0, 0, 0, nullptr);
    // The log is local to the loop body, so the pointer is cleared before DestroyWindow sends more
    // messages and before the vector goes away.
    creationLog = nullptr;
    // Message names instead of numbers make a failed comparison readable.
    std::vector<std::string> got;
    std::vector<std::string> want;
    for (UINT message : log) got.push_back(messageName(message));
    for (UINT message : c.expected) want.push_back(messageName(message));
    EXPECT_EQ(got, want) << c.what;
    DestroyWindow(hwnd);
  }
  DestroyWindow(host);
}

TEST(WindowTest, DestroyedHandlesFailForGoodAndAreNeverGivenAgain) {
  HWND first = CreateWindow(plainWindowClass(), "", WS_OVERLAPPED, 0, 0, 10, 10, 0, 0, 0, nullptr);
  ASSERT_TRUE(IsWindow(first));
  DestroyWindow(first);
  EXPECT_FALSE(IsWindow(first));
  EXPECT_FALSE(DestroyWindow(first));
  EXPECT_EQ(SendMessage(first, WM_GETTEXTLENGTH, 0, 0), 0);
  EXPECT_FALSE(PostMessage(first, WM_USER, 0, 0));
  // Handles come from a counter that only goes up, so every later window must have a greater value
  // than the dead one.
  for (int i = 0; i < 50; ++i) {
    HWND next = CreateWindow(plainWindowClass(), "", WS_OVERLAPPED, 0, 0, 10, 10, 0, 0, 0, nullptr);
    EXPECT_NE(next, first);
    EXPECT_GT(next, first);
    DestroyWindow(next);
  }
  EXPECT_FALSE(IsWindow(first));
}

LRESULT refuseCreation(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // An answer of -1 to WM_CREATE makes CreateWindowEx free the window and return 0.
  if (message == WM_CREATE) return -1;
  return DefWindowProc(hwnd, message, wParam, lParam);
}

TEST(WindowTest, ClassesRegisterOnceWithTheirExtraBytes) {
  WNDCLASS wndClass{CS_DBLCLKS, refuseCreation, 6, 12, 0x77, 0, 0, 16, nullptr, "RefusingClass"};
  ASSERT_NE(RegisterClass(&wndClass), 0);
  EXPECT_EQ(RegisterClass(&wndClass), 0) << "the same name for the same instance";
  WNDCLASS found{};
  // Registered in mixed case and looked up in lower case: class names compare case-blind.
  ASSERT_TRUE(GetClassInfo(0x77, "refusingclass", &found));
  EXPECT_EQ(found.cbWndExtra, 12);
  EXPECT_EQ(found.cbClsExtra, 6);
  EXPECT_EQ(found.hbrBackground, 16);
  EXPECT_FALSE(GetClassInfo(0x78, "RefusingClass", &found)) << "a local class is its instance's alone";
  // The class is found, but its procedure refuses WM_CREATE. The failed window must not stay in
  // the class's count, or the UnregisterClass that follows would be refused.
  EXPECT_EQ(CreateWindow("RefusingClass", "", WS_OVERLAPPED, 0, 0, 10, 10, 0, 0, 0x77, nullptr), 0);
  EXPECT_TRUE(UnregisterClass("RefusingClass", 0x77));
  EXPECT_FALSE(GetClassInfo(0x77, "RefusingClass", &found));

  WNDCLASS edit{};
  ASSERT_TRUE(GetClassInfo(0, "EDIT", &edit)) << "the system classes are there for everyone";
  EXPECT_NE(edit.lpfnWndProc, nullptr);

  HWND hwnd = CreateWindow(plainWindowClass(), "", WS_OVERLAPPED, 0, 0, 10, 10, 0, 0, 0, nullptr);
  EXPECT_FALSE(UnregisterClass(plainWindowClass(), 0)) << "a class with windows stays";
  char name[32];
  // The result counts the 11 letters of the name without the closing zero.
  EXPECT_EQ(GetClassName(hwnd, name, sizeof name), 11);
  EXPECT_STREQ(name, "PlainWindow");
  DestroyWindow(hwnd);
}

TEST(WindowTest, WindowLongsKeepPointersAndAliasWords) {
  HWND hwnd = CreateWindow(plainWindowClass(), "", WS_OVERLAPPED, 0, 0, 10, 10, 0, 0, 0, nullptr);
  int record = 0;
  auto address = reinterpret_cast<LONG_PTR>(&record);
  EXPECT_EQ(SetWindowLong(hwnd, 0, address), 0);
  EXPECT_EQ(GetWindowLong(hwnd, 0), address);
  // The offsets used here fit an area of 8 bytes: a long at 4 fills it to the end, one at 6 would
  // need bytes 6 to 9, and one at 8 starts outside.
  SetWindowLong(hwnd, 4, 0x12345678);
  // The low half is stored first, so 0x12345678 at offset 4 puts 0x5678 at 4 and 0x1234 at 6.
  EXPECT_EQ(GetWindowWord(hwnd, 4), 0x5678);
  EXPECT_EQ(GetWindowWord(hwnd, 6), 0x1234);
  SetWindowWord(hwnd, 0, 0xBEEF);
  // Only the low 16 bits are compared, because the next two bytes still hold part of the address,
  // which can differ from run to run.
  EXPECT_EQ(GetWindowLong(hwnd, 0) & 0xFFFF, 0xBEEF) << "writing a word drops the rest of a wide long";
  EXPECT_EQ(GetWindowLong(hwnd, 6), 0) << "a long reaching past the extra bytes";
  EXPECT_EQ(SetWindowLong(hwnd, 8, 5), 0);
  EXPECT_EQ(GetWindowLong(hwnd, 8), 0);
  EXPECT_EQ(GetWindowLong(hwnd, -1), 0);
  DestroyWindow(hwnd);
}

WNDPROC basePlainProc = nullptr;
int subclassCalls = 0;

// Hands the earlier procedure an upper-cased copy of a new title and forwards everything else
// unchanged. The copy is a local string, so its pointer is good only until CallWindowProc returns.
LRESULT upperCaseTitles(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SETTEXT) {
    ++subclassCalls;
    std::string text = reinterpret_cast<const char*>(lParam);
    for (char& c : text) c = static_cast<char>(toupper(c));
    return CallWindowProc(basePlainProc, hwnd, message, wParam, reinterpret_cast<LPARAM>(text.c_str()));
  }
  return CallWindowProc(basePlainProc, hwnd, message, wParam, lParam);
}

TEST(WindowTest, SubclassingThroughTheWindowProcedureLong) {
  HWND hwnd = CreateWindow(plainWindowClass(), "first", WS_OVERLAPPED, 0, 0, 10, 10, 0, 0, 0, nullptr);
  // SetWindowLong returns the procedure it replaces. That value has to be kept, since
  // upperCaseTitles forwards every message to it.
  basePlainProc = reinterpret_cast<WNDPROC>(SetWindowLong(hwnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(upperCaseTitles)));
  EXPECT_EQ(basePlainProc, &DefWindowProc);
  EXPECT_EQ(GetWindowLong(hwnd, GWL_WNDPROC), reinterpret_cast<LONG_PTR>(upperCaseTitles));
  SetWindowText(hwnd, "report");
  char text[16];
  GetWindowText(hwnd, text, sizeof text);
  EXPECT_STREQ(text, "REPORT");
  // The title given to CreateWindow is not counted, because the subclass was installed after
  // creation.
  EXPECT_EQ(subclassCalls, 1);
  // A new window copies its procedure from the class, which the change to the first window left
  // alone.
  HWND other = CreateWindow(plainWindowClass(), "other", WS_OVERLAPPED, 0, 0, 10, 10, 0, 0, 0, nullptr);
  SetWindowText(other, "plain");
  GetWindowText(other, text, sizeof text);
  EXPECT_STREQ(text, "plain") << "subclassing touches one window, not its class";
  DestroyWindow(hwnd);
  DestroyWindow(other);
}

TEST(WindowTest, PropertiesAndTextAndTreeQueries) {
  HWND parent = CreateWindow(plainWindowClass(), "Parent", WS_OVERLAPPED, 0, 0, 100, 100, 0, 0, 0, nullptr);
  HWND a = CreateWindow(plainWindowClass(), "a", WS_CHILD, 0, 0, 10, 10, parent, 1, 0, nullptr);
  HWND b = CreateWindow(plainWindowClass(), "b", WS_CHILD, 0, 0, 10, 10, parent, 2, 0, nullptr);
  // The pop-up names the child as its parent, but CreateWindowEx climbs from there to the
  // top-level window and stores that as the owner.
  HWND popup = CreateWindow(plainWindowClass(), "pop", WS_POPUP, 0, 0, 10, 10, a, 0, 0, nullptr);
  EXPECT_TRUE(SetProp(parent, "gfprop", 0x1234));
  EXPECT_EQ(GetProp(parent, "GFPROP"), 0x1234) << "property names are case-blind";
  EXPECT_EQ(RemoveProp(parent, "gfprop"), 0x1234);
  EXPECT_EQ(GetProp(parent, "gfprop"), 0);

  EXPECT_EQ(GetWindowTextLength(parent), 6);
  char small[4];
  // Four bytes hold three letters and the closing zero, so the title is cut.
  EXPECT_EQ(GetWindowText(parent, small, sizeof small), 3);
  EXPECT_STREQ(small, "Par");

  EXPECT_EQ(GetWindow(parent, GW_CHILD), a) << "children keep their creation order";
  EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), b);
  EXPECT_EQ(GetParent(a), parent);
  EXPECT_EQ(GetParent(popup), parent) << "a pop-up's parent is its owner, the top-level window";
  EXPECT_EQ(GetWindow(popup, GW_OWNER), parent);
  EXPECT_EQ(GetParent(parent), 0);
  EXPECT_TRUE(IsChild(parent, b));
  // IsChild follows WS_CHILD windows only, so being owned does not make a window a descendant.
  EXPECT_FALSE(IsChild(parent, popup));
  EXPECT_EQ(GetWindowWord(b, GWW_ID), 2);

  std::vector<HWND> seen;
  // The lambda captures nothing, so it converts to a plain callback pointer; the vector reaches it
  // through the LPARAM.
  EnumChildWindows(parent, [](HWND hwnd, LPARAM data) {
    reinterpret_cast<std::vector<HWND>*>(data)->push_back(hwnd);
    return TRUE;
  }, reinterpret_cast<LPARAM>(&seen));
  EXPECT_EQ(seen, (std::vector<HWND>{a, b}));
  DestroyWindow(parent);
  EXPECT_FALSE(IsWindow(popup)) << "owned windows go with their owner";
  EXPECT_FALSE(IsWindow(a));
}

TEST(WindowTest, GeometryOfFramedAndChildWindows) {
  HWND top = CreateWindow(plainWindowClass(), "", WS_POPUP | WS_BORDER, 100, 50, 200, 150, 0, 0, 0, nullptr);
  HWND child = CreateWindow(plainWindowClass(), "", WS_CHILD | WS_VSCROLL, 10, 20, 60, 40, top, 0, 0, nullptr);
  RECT rect;
  GetWindowRect(top, &rect);
  EXPECT_EQ(rect.left, 100);
  EXPECT_EQ(rect.bottom, 200);
  GetClientRect(top, &rect);
  EXPECT_EQ(rect.right, 198) << "a border takes one pixel each side";
  GetWindowRect(child, &rect);
  // A child's position counts from its parent's client area: 100 + 1 for the border + 10 gives
  // 111, and 50 + 1 + 20 gives 71.
  EXPECT_EQ(rect.left, 111);
  EXPECT_EQ(rect.top, 71);
  GetClientRect(child, &rect);
  EXPECT_EQ(rect.right, 60 - 17) << "the vertical bar takes its width";
  POINT point{0, 0};
  ClientToScreen(child, &point);
  EXPECT_EQ(point.x, 111);
  // The top window's client area starts at 101, 51, so 111, 71 on the screen comes back as 10, 20.
  ScreenToClient(top, &point);
  EXPECT_EQ(point.x, 10);
  EXPECT_EQ(point.y, 20);

  MessageRecorder recorder;
  recorder.name(child, "child");
  // Both position and size change here, so WM_MOVE and WM_SIZE both follow. The client width
  // reported is 80 - 17 = 63.
  MoveWindow(child, 15, 25, 80, 40, TRUE);
  EXPECT_EQ(recorder.compare({
                {"child", WM_WINDOWPOSCHANGING},
                {"child", WM_NCCALCSIZE},
                {"child", WM_WINDOWPOSCHANGED},
                {"child", WM_MOVE, Sent, 0, MAKELPARAM(15, 25)},
                {"child", WM_SIZE, Sent, SIZE_RESTORED, MAKELPARAM(80 - 17, 40)},
            }),
            "");
  recorder.clear();
  MoveWindow(child, 15, 25, 80, 40, TRUE);
  EXPECT_EQ(recorder.compare({{"child", WM_WINDOWPOSCHANGING}, {"child", WM_WINDOWPOSCHANGED}}), "")
      << "no WM_MOVE or WM_SIZE when nothing changed";
  EXPECT_FALSE(IsWindowVisible(child));
  // Both windows were created without WS_VISIBLE, and a child is visible only when its whole
  // parent chain is, so both must be shown.
  ShowWindow(top, SW_SHOW);
  ShowWindow(child, SW_SHOW);
  EXPECT_TRUE(IsWindowVisible(child));
  // After the move the child's corner is at 101 + 15 = 116 and 51 + 25 = 76 on the screen, so this
  // point lies 4 pixels inside its left and top edges.
  POINT inChild{120, 80};
  EXPECT_EQ(WindowFromPoint(inChild), child);
  EnableWindow(child, FALSE);
  EXPECT_EQ(WindowFromPoint(inChild), top) << "a disabled child lets the point through to its parent";
  DestroyWindow(top);
}

}  // namespace
