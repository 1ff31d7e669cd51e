// The scripted input queue and its translation into window messages when
// the program retrieves them: hit testing, activation by a click, the
// cursor shape, double clicks, the key state and the key-message bits.
#include "platform/user/input/scripted_input.h"

#include <cstdlib>
#include <deque>
#include <vector>

#include "platform/kernel/clock.h"
#include "platform/user/dialogs/dialog.h"
#include "platform/user/input/input.h"
#include "platform/user/input/keyboard_layout.h"
#include "platform/user/input/keyboard_state.h"
#include "platform/user/messages/queue_internal.h"
#include "platform/user/paint/system_metrics.h"
#include "platform/user/rect.h"
#include "platform/user/windows/window_internal.h"

namespace {

// Queues raw mouse and keyboard input and turns it into window messages only when the program asks
// for one. The user functions append to the pending queue; takeInputMessage works on its head
// through takeMouse or takeKey, which choose the target window, build the message and apply the
// filter. Peeking without removal leaves the queue, key table and cursor position alone, while
// removal updates them and may send messages to windows. Target and key state therefore depend on
// how things stand at retrieval, not at queueing.
enum class InputKind { Mouse, Key, Character };

struct RawInput {
  InputKind kind;
  UINT message;    // WM_MOUSEMOVE, WM_LBUTTONDOWN ..., or WM_KEYDOWN / WM_KEYUP
  int key;         // virtual key, or the character
  POINT point;     // screen position of mouse input
  DWORD time;
};

// The last button press retrieved, against which the next one is measured. A zero window matches
// no target, so an empty record cannot start a double click.
struct LastClick {
  HWND window = 0;
  UINT message = 0;
  POINT point{0, 0};
  DWORD time = 0;
};

struct InputState {
  std::deque<RawInput> pending;
  LastClick lastClick;
};

InputState& inputState() {
  static InputState state;
  return state;
}

void queueMouse(UINT message, POINT point) {
  inputState().pending.push_back(RawInput{InputKind::Mouse, message, 0, point, GetTickCount()});
}

void queueKey(UINT message, int key) {
  POINT point;
  // The position as of now; mouse moves still waiting in the queue are not reflected in it.
  GetCursorPos(&point);
  inputState().pending.push_back(RawInput{InputKind::Key, message, key, point, GetTickCount()});
}

bool isButtonDown(UINT message) { return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN; }

// Gives 0 for a mouse move, which takeMouse reads as no key to record.
int buttonKey(UINT message) {
  if (message == WM_LBUTTONDOWN || message == WM_LBUTTONUP) return VK_LBUTTON;
  if (message == WM_RBUTTONDOWN || message == WM_RBUTTONUP) return VK_RBUTTON;
  return 0;
}

WPARAM mouseKeyFlags(UINT message) {
  WPARAM flags = 0;
  bool left = GetKeyState(VK_LBUTTON) < 0;
  bool right = GetKeyState(VK_RBUTTON) < 0;
  // The message is built before its transition is recorded, so the button it concerns is corrected
  // by hand: a press reports its button as down, a release as up.
  if (message == WM_LBUTTONDOWN) left = true;
  if (message == WM_LBUTTONUP) left = false;
  if (message == WM_RBUTTONDOWN) right = true;
  if (message == WM_RBUTTONUP) right = false;
  if (left) flags |= MK_LBUTTON;
  if (right) flags |= MK_RBUTTON;
  if (GetKeyState(VK_SHIFT) < 0) flags |= MK_SHIFT;
  if (GetKeyState(VK_CONTROL) < 0) flags |= MK_CONTROL;
  return flags;
}

LPARAM pointParam(POINT point) { return MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y)); }

// The window a mouse input is for and its hit code: the capture takes
// everything as client input; otherwise the window under the point,
// passing through the windows that call themselves transparent to the one
// beneath.
HWND mouseTarget(POINT point, LRESULT* hit, bool askHitTest) {
  HWND capture = GetCapture();
  *hit = HTCLIENT;
  // A captured mouse skips the hit test, so the hit code stays HTCLIENT even for points outside
  // the window.
  if (capture) return capture;
  std::vector<HWND> transparent;
  for (;;) {
    HWND target = windowAtPoint(point, transparent);
    // Without askHitTest no message is sent, which lets a mere peek find the target without
    // running window code.
    if (!askHitTest || target == 0) return target;
    *hit = SendMessage(target, WM_NCHITTEST, 0, pointParam(point));
    if (*hit != HTTRANSPARENT) return target;
    // The list grows by one window each round, so the next search looks beneath all those already
    // found transparent.
    transparent.push_back(target);
  }
}

bool isDoubleClick(HWND target, UINT message, POINT point, DWORD time) {
  Window* window = findWindow(target);
  const LastClick& last = inputState().lastClick;
  // Only window classes that ask for double clicks with CS_DBLCLKS get them; others see two plain
  // presses.
  if (!window || !(window->windowClass->style & CS_DBLCLKS)) return false;
  if (last.window != target || last.message != message) return false;
  // Unsigned subtraction gives the right interval even when the tick count wraps between the two
  // presses.
  if (time - last.time > GetDoubleClickTime()) return false;
  // The metric is the full width of the area around the first press, so half of it is allowed on
  // each side: 4 would permit 2 pixels left or right.
  return std::abs(point.x - last.point.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
         std::abs(point.y - last.point.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
}

// The window message for a mouse input at `hit` of `target`.
MSG mouseMessage(const RawInput& input, HWND target, LRESULT hit) {
  MSG msg{target, input.message, 0, 0, input.time, input.point};
  if (hit == HTCLIENT) {
    POINT local = input.point;
    ScreenToClient(target, &local);
    msg.wParam = mouseKeyFlags(input.message);
    msg.lParam = pointParam(local);
  } else {
    // The nonclient messages follow the same order as the client ones, so a fixed shift converts
    // them: WM_LBUTTONDOWN becomes WM_NCLBUTTONDOWN. These carry the hit code and screen
    // coordinates instead of key flags and client coordinates.
    msg.message = input.message - WM_MOUSEMOVE + WM_NCMOUSEMOVE;
    msg.wParam = static_cast<WPARAM>(hit);
    msg.lParam = pointParam(input.point);
  }
  return msg;
}

// Activation by a click: true when the click is eaten by it.
bool activateByClick(HWND target, LRESULT hit, UINT message) {
  HWND top = topLevelOf(target);
  // A click in the window already active asks nothing and is never eaten.
  if (top == GetActiveWindow()) return false;
  LRESULT answer = SendMessage(target, WM_MOUSEACTIVATE, top, MAKELPARAM(static_cast<WORD>(hit), static_cast<WORD>(message)));
  if (answer == MA_ACTIVATE || answer == MA_ACTIVATEANDEAT) SetActiveWindow(top);
  // Eating the click and activating are separate: the answer 4 swallows the click but leaves
  // activation as it was.
  return answer == MA_ACTIVATEANDEAT || answer == 4;
}

// A disabled top-level window blocks its children too, even those that are enabled themselves.
bool disabledForInput(HWND target) {
  HWND top = topLevelOf(target);
  return !IsWindowEnabled(target) || !IsWindowEnabled(top);
}

// Turns the mouse input at the head of the queue into a message; false
// when it was consumed without one (a click on a disabled window, a click
// eaten by activation) or does not pass the filter.
bool takeMouse(MSG* msg, HWND hwnd, UINT first, UINT last, bool remove, bool* consumed) {
  // A copy, because the head is popped below while its fields are still needed.
  RawInput input = inputState().pending.front();
  LRESULT hit = HTCLIENT;
  HWND target = mouseTarget(input.point, &hit, false);
  bool disabled = target && disabledForInput(target);
  // The real hit test sends messages, so it runs only on removal and only for an enabled target; a
  // peek assumes a client hit.
  if (!disabled && remove) target = mouseTarget(input.point, &hit, true);
  *consumed = false;
  if (target == 0 || (remove && disabled)) {
    if (!remove) return false;
    inputState().pending.pop_front();
    // The mouse has moved there even though no window gets a message.
    SetCursorPos(input.point.x, input.point.y);
    if (target) SendMessage(target, WM_SETCURSOR, target, MAKELPARAM(static_cast<WORD>(HTERROR), static_cast<WORD>(input.message)));
    *consumed = true;
    return false;
  }
  MSG made = mouseMessage(input, target, hit);
  // Has to be decided before lastClick is overwritten below.
  if (isButtonDown(input.message) && isDoubleClick(target, input.message, input.point, input.time))
    made.message += WM_LBUTTONDBLCLK - WM_LBUTTONDOWN;
  // Input that fails the filter stays at the head and ends the search, so later input cannot
  // overtake it.
  if (!windowPassesFilter(target, hwnd) || !messageInRange(made.message, first, last)) return false;
  *msg = made;
  if (!remove) return true;
  inputState().pending.pop_front();
  SetCursorPos(input.point.x, input.point.y);
  // Recorded at retrieval, so that GetKeyState agrees with the message the program is about to
  // handle.
  if (int key = buttonKey(input.message)) noteKeyTransition(key, isButtonDown(input.message));
  if (isButtonDown(input.message)) {
    // A nonclient message always differs from the raw one, so the comparison means a double click
    // only for a client hit.
    bool doubled = made.message != input.message && hit == HTCLIENT;
    // A double click clears the record, so a third quick press counts as a fresh single click
    // rather than another double.
    inputState().lastClick = doubled ? LastClick{} : LastClick{target, input.message, input.point, input.time};
    if (activateByClick(target, hit, input.message)) {
      *consumed = true;
      return false;
    }
  }
  // The activation handlers may have destroyed the target; the input is then reported as consumed
  // and the next one is tried.
  if (!IsWindow(target)) {
    *consumed = true;
    return false;
  }
  SendMessage(target, WM_SETCURSOR, target, MAKELPARAM(static_cast<WORD>(hit), static_cast<WORD>(input.message)));
  return IsWindow(target);
}

// Must run before the transition is recorded, since it reads the old state. The low bits hold a
// repeat count of 1, bit 30 says the key was down before and bit 31 marks a release: a first press
// gives 1, a press of a held key 0x40000001 and a release 0xC0000001.
LPARAM keyParam(int key, bool pressed) {
  bool wasDown = GetKeyState(key) < 0;
  DWORD flags = 1;
  if (wasDown) flags |= 1u << 30;
  if (!pressed) flags |= (1u << 30) | (1u << 31);
  return static_cast<LPARAM>(static_cast<int32_t>(flags));
}

bool takeKey(MSG* msg, HWND hwnd, UINT first, UINT last, bool remove, bool* consumed) {
  RawInput input = inputState().pending.front();
  *consumed = false;
  HWND target = GetFocus();
  // The Alt key itself counts as a system key, and so does every key pressed while it is down.
  bool system = GetKeyState(VK_MENU) < 0 || input.key == VK_MENU;
  if (target == 0) {
    // With no focus the active window gets the keys instead, as system key messages.
    target = GetActiveWindow();
    system = true;
  }
  if (target == 0) {
    if (remove) {
      inputState().pending.pop_front();
      // No window can receive the key, but the table must still follow it, or a modifier released
      // now would seem held later.
      if (input.kind == InputKind::Key) noteKeyTransition(input.key, input.message == WM_KEYDOWN);
      *consumed = true;
    }
    return false;
  }
  // A queued character goes out as WM_CHAR with these values; only real keys get their lParam from
  // keyParam.
  MSG made{target, input.message, static_cast<WPARAM>(input.key), 1, input.time, input.point};
  if (input.kind == InputKind::Key) {
    bool pressed = input.message == WM_KEYDOWN;
    if (system) made.message = pressed ? WM_SYSKEYDOWN : WM_SYSKEYUP;
    made.lParam = keyParam(input.key, pressed);
  }
  if (!windowPassesFilter(target, hwnd) || !messageInRange(made.message, first, last)) return false;
  *msg = made;
  if (!remove) return true;
  inputState().pending.pop_front();
  if (input.kind == InputKind::Key) noteKeyTransition(input.key, input.message == WM_KEYDOWN);
  return true;
}

}  // namespace

bool inputPending() { return !inputState().pending.empty(); }

bool takeInputMessage(MSG* msg, HWND hwnd, UINT first, UINT last, bool remove) {
  // Goes on to the next input only when the head was consumed without a message. Input merely
  // filtered out ends the loop, since it would be found at the head again.
  while (!inputState().pending.empty()) {
    bool consumed = false;
    const RawInput& head = inputState().pending.front();
    bool taken = head.kind == InputKind::Mouse ? takeMouse(msg, hwnd, first, last, remove, &consumed)
                                               : takeKey(msg, hwnd, first, last, remove, &consumed);
    if (taken) return true;
    if (!consumed) return false;
  }
  return false;
}

void userMoveMouse(POINT screen) { queueMouse(WM_MOUSEMOVE, screen); }

void userClickAt(POINT screen) {
  queueMouse(WM_MOUSEMOVE, screen);
  queueMouse(WM_LBUTTONDOWN, screen);
  queueMouse(WM_LBUTTONUP, screen);
}

void userRightClickAt(POINT screen) {
  queueMouse(WM_MOUSEMOVE, screen);
  queueMouse(WM_RBUTTONDOWN, screen);
  queueMouse(WM_RBUTTONUP, screen);
}

void userDoubleClickAt(POINT screen) {
  userClickAt(screen);
  // The second press needs no move before it. It becomes a double click at retrieval if the class
  // allows it and the double-click time has not passed.
  queueMouse(WM_LBUTTONDOWN, screen);
  queueMouse(WM_LBUTTONUP, screen);
}

void userPressMouse(POINT screen) {
  queueMouse(WM_MOUSEMOVE, screen);
  queueMouse(WM_LBUTTONDOWN, screen);
}

void userReleaseMouse(POINT screen) {
  queueMouse(WM_MOUSEMOVE, screen);
  queueMouse(WM_LBUTTONUP, screen);
}

void userDrag(POINT from, POINT to) {
  queueMouse(WM_MOUSEMOVE, from);
  queueMouse(WM_LBUTTONDOWN, from);
  queueMouse(WM_MOUSEMOVE, to);
  queueMouse(WM_LBUTTONUP, to);
}

void userClick(HWND window) {
  RECT client;
  GetClientRect(window, &client);
  // A client rectangle starts at 0,0, so halving right and bottom gives its centre: 100 by 40
  // gives 50,20. The position is fixed now, so a window moved before retrieval may be missed.
  POINT centre{client.right / 2, client.bottom / 2};
  ClientToScreen(window, &centre);
  userClickAt(centre);
}

void userKeyDown(int virtualKey) { queueKey(WM_KEYDOWN, virtualKey); }

void userKeyUp(int virtualKey) { queueKey(WM_KEYUP, virtualKey); }

void userPressKey(int virtualKey, bool shift, bool control) {
  // The modifiers enclose the key and are released in reverse order, so both are down for its
  // press and its release.
  if (control) userKeyDown(VK_CONTROL);
  if (shift) userKeyDown(VK_SHIFT);
  userKeyDown(virtualKey);
  userKeyUp(virtualKey);
  if (shift) userKeyUp(VK_SHIFT);
  if (control) userKeyUp(VK_CONTROL);
}

void userType(const std::string& text) {
  for (char c : text) {
    auto character = static_cast<unsigned char>(c);
    KeyStroke stroke = keyForCharacter(character);
    if (stroke.virtualKey == 0) {
      POINT point;
      GetCursorPos(&point);
      // A character the layout cannot type enters the same queue as a ready WM_CHAR, which keeps
      // it in order with the keystrokes around it.
      inputState().pending.push_back(RawInput{InputKind::Character, WM_CHAR, character, point, GetTickCount()});
      continue;
    }
    userPressKey(stroke.virtualKey, stroke.shift, stroke.control);
  }
}

void userTypeInto(HWND edit, const std::string& text) {
  userClick(edit);
  // Ctrl+Home followed by Ctrl+Shift+End selects the whole text, so what is typed next replaces
  // it.
  userPressKey(VK_HOME, false, true);
  userPressKey(VK_END, true, true);
  userType(text);
}

void userPressButton(HWND dialog, int id) { userClick(GetDlgItem(dialog, id)); }

// Runs until the queue has nothing left, which is when input queued by the user functions takes
// effect.
void pumpPendingMessages() {
  MSG msg;
  while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      // Posts the quit again, because PeekMessage has removed it and the program's own message
      // loop still has to see it.
      PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    HWND top = topLevelOf(msg.hwnd);
    // A message the dialog has handled, such as Tab between controls, must not be translated and
    // dispatched a second time.
    if (top && isDialogWindow(top) && IsDialogMessage(top, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
}
