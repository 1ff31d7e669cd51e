// The task's message queue: sending (a direct, re-entrant call of the
// window procedure), posting, retrieval in Windows order (posted, input,
// paint, timer), the quit message, translation of keys into characters and
// dispatching.
#include <chrono>
#include <cstdio>
#include <deque>
#include <thread>

#include "platform/kernel/clock.h"
#include "platform/kernel/profile_cache.h"
#include "platform/kernel/task.h"
#include "platform/user/input/input.h"
#include "platform/user/input/keyboard_layout.h"
#include "platform/user/messages/message_spy.h"
#include "platform/user/messages/queue_internal.h"
#include "platform/user/windows/window_internal.h"

namespace {

// Holds the state of one queue and moves messages from it to window procedures. PostMessage and
// TranslateMessage append to `posted`; GetMessage and PeekMessage go through findMessage, which
// also asks the input, paint and timer modules for messages made on demand. DispatchMessage and
// SendMessage meet in deliverMessage, where the spy is told before the procedure runs. WM_QUIT is
// a flag and a code instead of a queued entry, which lets it wait behind posted messages. The last
// retrieved time and point are kept for GetMessageTime and GetMessagePos.
struct QueueState {
  std::deque<MSG> posted;
  bool quitPending = false;
  int quitCode = 0;
  DWORD lastTime = 0;
  POINT lastPoint{0, 0};
  MessageSpy spy;
};

QueueState& queue() {
  static QueueState state;
  return state;
}

// Stamps the tick count and cursor position at the moment of the call, so a posted message carries
// the time it was posted, not the time it is retrieved.
MSG makeMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  MSG msg{hwnd, message, wParam, lParam, GetTickCount(), {0, 0}};
  GetCursorPos(&msg.pt);
  return msg;
}

// Takes the oldest match and steps over the rest, so a filter can pull a later message ahead of
// earlier ones: with WM_USER and WM_USER + 1 queued, a range of only WM_USER + 1 returns the
// second and leaves the first in place.
bool takePosted(MSG* msg, HWND hwnd, UINT first, UINT last, bool remove) {
  auto& posted = queue().posted;
  for (auto it = posted.begin(); it != posted.end(); ++it) {
    if (!windowPassesFilter(it->hwnd, hwnd) || !messageInRange(it->message, first, last)) continue;
    *msg = *it;
    if (remove) posted.erase(it);
    return true;
  }
  return false;
}

// Obeys the range but not the window filter. Repeated PostQuitMessage calls yield one WM_QUIT with
// the last code, and a look without `remove` leaves it pending.
bool takeQuit(MSG* msg, UINT first, UINT last, bool remove) {
  QueueState& state = queue();
  if (!state.quitPending || !messageInRange(WM_QUIT, first, last)) return false;
  *msg = makeMessage(0, WM_QUIT, static_cast<WPARAM>(state.quitCode), 0);
  if (remove) state.quitPending = false;
  return true;
}

// One look at every source, in Windows order.
bool findMessage(MSG* msg, HWND hwnd, UINT first, UINT last, bool remove) {
  if (takePosted(msg, hwnd, first, last, remove)) return true;
  if (takeQuit(msg, first, last, remove)) return true;
  if (takeInputMessage(msg, hwnd, first, last, remove)) return true;
  // No `remove` is passed: WM_PAINT comes back until the update region is validated, and until
  // then it also holds back the timers below.
  if (messageInRange(WM_PAINT, first, last) && findPaintMessage(msg, hwnd)) return true;
  return takeDueTimer(msg, hwnd, first, last, remove);
}

void noteRetrieved(const MSG& msg) {
  queue().lastTime = msg.time;
  queue().lastPoint = msg.pt;
}

// Lets time pass until the next timer is due: a fixed clock is moved, a
// running one is waited for.
void waitForNextTimer(DWORD milliseconds) {
  // Moving a fixed clock makes the timer due at once, without real waiting.
  if (clockIsFixed()) {
    clockAdvance(milliseconds);
    return;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace

// Only both limits at 0 mean any message; 0 with a nonzero `last` is an ordinary inclusive range.
bool messageInRange(UINT message, UINT first, UINT last) {
  if (first == 0 && last == 0) return true;
  return message >= first && message <= last;
}

bool windowPassesFilter(HWND target, HWND hwnd) {
  if (hwnd == 0) return true;
  return target == hwnd || IsChild(hwnd, target);
}

MessageSpy setMessageSpy(MessageSpy spy) {
  MessageSpy previous = std::move(queue().spy);
  queue().spy = std::move(spy);
  return previous;
}

LRESULT deliverMessage(MessageKind kind, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Runs before the window lookup, so the flush happens even if the target no longer exists.
  if (message == WM_WININICHANGE) profileCacheFlush();  // whoever announces a change, the next read sees it
  Window* window = findWindow(hwnd);
  if (!window || !window->proc) return 0;
  // Copied out because the spy or the procedure may destroy the window; `window` is not touched
  // after this line.
  WNDPROC proc = window->proc;
  if (queue().spy) queue().spy(MessageEvent{kind, hwnd, message, wParam, lParam});
  return proc(hwnd, message, wParam, lParam);
}

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return deliverMessage(MessageKind::Sent, hwnd, message, wParam, lParam);
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Checked at posting only; deliverMessage looks the window up again at dispatch and returns 0 if
  // it has gone.
  if (hwnd != 0 && !IsWindow(hwnd)) return FALSE;
  queue().posted.push_back(makeMessage(hwnd, message, wParam, lParam));
  return TRUE;
}

BOOL PostAppMessage(HTASK task, UINT message, WPARAM wParam, LPARAM lParam) {
  if (task != GetCurrentTask()) return FALSE;
  return PostMessage(0, message, wParam, lParam);
}

void PostQuitMessage(int exitCode) {
  queue().quitPending = true;
  queue().quitCode = exitCode;
}

BOOL PeekMessage(MSG* msg, HWND hwnd, UINT first, UINT last, UINT options) {
  if (!findMessage(msg, hwnd, first, last, (options & PM_REMOVE) != 0)) return FALSE;
  if (options & PM_REMOVE) noteRetrieved(*msg);
  return TRUE;
}

// Looks, then lets time pass to the next timer and looks again. With no message and no timer left,
// it makes a WM_QUIT with code 0 itself.
BOOL GetMessage(MSG* msg, HWND hwnd, UINT first, UINT last) {
  for (;;) {
    if (findMessage(msg, hwnd, first, last, true)) {
      noteRetrieved(*msg);
      return msg->message != WM_QUIT;
    }
    DWORD wait = 0;
    if (!timeToNextTimer(&wait)) {
      std::fprintf(stderr, "[queue] nothing can arrive any more: quitting\n");
      *msg = makeMessage(0, WM_QUIT, 0, 0);
      noteRetrieved(*msg);
      return FALSE;
    }
    waitForNextTimer(wait);
  }
}

// Uses the keyboard state at the time of the call, so it must run before later key messages are
// retrieved.
BOOL TranslateMessage(const MSG* msg) {
  if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN) return FALSE;
  BYTE state[256];
  GetKeyboardState(state);
  int character = characterForKey(static_cast<int>(msg->wParam), state);
  if (character < 0) return FALSE;
  UINT charMessage = msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
  MSG translated = *msg;
  translated.message = charMessage;
  translated.wParam = static_cast<WPARAM>(character);
  // Appended directly, not through PostMessage, to keep the keystroke's own time, point and
  // lParam.
  queue().posted.push_back(translated);
  return TRUE;
}

LRESULT DispatchMessage(const MSG* msg) {
  if (msg->message == WM_TIMER && msg->lParam != 0) {
    // lParam is about to be called as a function, so it must belong to a running timer; a timer
    // killed after its message was retrieved is dropped here.
    if (!isTimerProc(msg->lParam)) return 0;
    reinterpret_cast<TIMERPROC>(msg->lParam)(msg->hwnd, WM_TIMER, static_cast<UINT>(msg->wParam), GetTickCount());
    return 0;
  }
  if (msg->hwnd == 0) return 0;
  return deliverMessage(MessageKind::Posted, msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

DWORD GetMessageTime() { return queue().lastTime; }

// Packs x into the low word and y into the high word: (20, 300) gives 0x012C0014.
DWORD GetMessagePos() {
  const POINT& point = queue().lastPoint;
  return MAKELONG(static_cast<WORD>(point.x), static_cast<WORD>(point.y));
}

BOOL InSendMessage() { return FALSE; }
