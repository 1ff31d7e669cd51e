// Keyboard focus, activation of top-level windows and mouse capture, with
// the messages Windows sends when they move.
#include "platform/user/input/input.h"
#include "platform/user/windows/window_internal.h"

namespace {

// Tracks which window has the focus, which is active and which holds the capture, and sends the
// messages that go with each change of focus or activation. SetFocus activates the top-level
// window first and then places the focus through changeFocus, while focusActivatedWindow goes the
// other way and gives a newly activated window the focus; the activatingForFocus flag keeps the
// two from doing the work twice. Message handlers can call back in here or destroy windows, so the
// state is checked again after sending.
struct FocusState {
  HWND focus = 0;
  HWND active = 0;
  HWND capture = 0;
  bool activatingForFocus = false;  // SetFocus is activating; it places the focus itself
};

FocusState& focusState() {
  static FocusState state;
  return state;
}

// True when the window and every ancestor up to its top-level window are
// enabled and not minimized: only such a window can take the focus.
bool canTakeFocus(HWND hwnd) {
  // Stops at the desktop, whose own style does not count. An unknown handle skips the loop and
  // yields true, so SetFocus tests IsWindow first.
  for (Window* window = findWindow(hwnd); window && window->handle != desktopWindow().handle;
       window = findWindow(window->parent)) {
    if (window->style & (WS_DISABLED | WS_MINIMIZE)) return false;
  }
  return true;
}

void sendAppActivation(bool active, HWND except) {
  // Walks a copy of the list, since a handler may create or destroy top-level windows; the
  // IsWindow test skips those that went meanwhile.
  for (HWND top : std::vector<HWND>(desktopWindow().children))
    if (top != except && IsWindow(top)) SendMessage(top, WM_ACTIVATEAPP, active, 0);
}

HWND changeFocus(HWND hwnd) {
  FocusState& state = focusState();
  HWND previous = state.focus;
  // Set before any message goes out, so a WM_KILLFOCUS handler that asks GetFocus already sees the
  // new window.
  state.focus = hwnd;
  if (previous && IsWindow(previous)) SendMessage(previous, WM_KILLFOCUS, hwnd, 0);
  // The WM_KILLFOCUS handler moved the focus elsewhere; a WM_SETFOCUS now would tell a window it
  // has a focus it does not hold.
  if (state.focus != hwnd) return previous;
  if (hwnd) SendMessage(hwnd, WM_SETFOCUS, previous, 0);
  return previous;
}

// The top-level window to activate when `leaving` goes: its owner when
// that can be active, else the first other visible, enabled one.
HWND nextActiveCandidate(HWND leaving) {
  Window* window = findWindow(leaving);
  if (window && window->owner) {
    HWND ownerTop = topLevelOf(window->owner);
    Window* owner = findWindow(ownerTop);
    // An owner being destroyed, hidden or disabled is passed over, and the search goes on among
    // the other top-level windows.
    if (owner && !owner->destroying && (owner->style & WS_VISIBLE) && !(owner->style & WS_DISABLED)) return ownerTop;
  }
  for (HWND top : desktopWindow().children) {
    Window* candidate = findWindow(top);
    if (top == leaving || !candidate || candidate->destroying) continue;
    if ((candidate->style & WS_VISIBLE) && !(candidate->style & WS_DISABLED)) return top;
  }
  return 0;
}

}  // namespace

HWND SetFocus(HWND hwnd) {
  FocusState& state = focusState();
  if (hwnd == state.focus) return hwnd;
  if (hwnd == 0) return changeFocus(0);
  if (!IsWindow(hwnd) || !canTakeFocus(hwnd)) return 0;
  HWND top = topLevelOf(hwnd);
  if (top != state.active) {
    // Makes focusActivatedWindow return early, so the focus does not land on the top-level window
    // first and then move again to the child.
    state.activatingForFocus = true;
    SetActiveWindow(top);
    state.activatingForFocus = false;
    // Handlers run during activation may have destroyed the window or activated another; the focus
    // then stays where they left it.
    if (!IsWindow(hwnd) || state.active != top) return 0;
    if (hwnd == state.focus) return hwnd;
  }
  return changeFocus(hwnd);
}

HWND GetFocus() { return focusState().focus; }

HWND SetActiveWindow(HWND hwnd) {
  FocusState& state = focusState();
  if (hwnd) hwnd = topLevelOf(hwnd);
  HWND previous = state.active;
  if (hwnd == previous) return previous;
  if (hwnd && !IsWindow(hwnd)) return 0;
  if (previous && IsWindow(previous)) {
    SendMessage(previous, WM_NCACTIVATE, FALSE, 0);
    // Sent while the old window still counts as active. The low word names the window taking over,
    // the high word tells whether the receiver is minimized.
    SendMessage(previous, WM_ACTIVATE, WA_INACTIVE, MAKELPARAM(hwnd, IsIconic(previous)));
  }
  state.active = hwnd;
  // Only a change from no active window to one, or back, concerns the whole application; a switch
  // between two of its windows sends no WM_ACTIVATEAPP.
  if (previous == 0 && hwnd) sendAppActivation(true, 0);
  if (hwnd == 0) {
    if (previous) sendAppActivation(false, 0);
    changeFocus(0);
    return previous;
  }
  SendMessage(hwnd, WM_NCACTIVATE, TRUE, 0);
  SendMessage(hwnd, WM_ACTIVATE, WA_ACTIVE, MAKELPARAM(previous, IsIconic(hwnd)));
  return previous;
}

HWND GetActiveWindow() { return focusState().active; }

HWND SetCapture(HWND hwnd) {
  HWND previous = focusState().capture;
  focusState().capture = IsWindow(hwnd) ? hwnd : 0;
  return previous;
}

void ReleaseCapture() { focusState().capture = 0; }

HWND GetCapture() { return focusState().capture; }

void moveFocusAwayFrom(HWND hwnd) {
  FocusState& state = focusState();
  Window* window = findWindow(hwnd);
  if (!window) return;
  if (isTopLevel(*window)) {
    // Activation moves first, because that may already carry the focus to the next window; only a
    // focus still inside this one is then cleared.
    if (state.active == hwnd) SetActiveWindow(nextActiveCandidate(hwnd));
    if (state.focus == hwnd || IsChild(hwnd, state.focus)) changeFocus(0);
    return;
  }
  if (state.focus == hwnd || IsChild(hwnd, state.focus)) SetFocus(window->parent);
}

void focusActivatedWindow(HWND hwnd) {
  FocusState& state = focusState();
  if (state.activatingForFocus || IsIconic(hwnd)) return;
  if (state.focus == hwnd || IsChild(hwnd, state.focus)) return;
  SetFocus(hwnd);
}

// Clears the handles without sending messages and without choosing a successor; moveFocusAwayFrom
// is the one that does both.
void forgetFocusWindow(HWND hwnd) {
  FocusState& state = focusState();
  if (state.focus == hwnd) state.focus = 0;
  if (state.active == hwnd) state.active = 0;
  if (state.capture == hwnd) state.capture = 0;
}
