// The caret: one per system, owned by a window, with a hide count.
#include "platform/user/input/input.h"
#include "platform/user/paint/system_metrics.h"
#include "platform/user/windows/window_internal.h"

namespace {

// Keeps one Caret record that every function here reads or changes; a zero window means there is
// no caret. Creating fills the record, showing and hiding move its hide count, and caretState
// reports a caret as visible only while it has a window and the count is 0. The blink time belongs
// to the system, so it outlives both creation and destruction.
struct Caret {
  HWND window = 0;
  HBITMAP bitmap = 0;
  POINT position{0, 0};
  int width = 0;
  int height = 0;
  int hideCount = 1;  // a new caret starts hidden
  UINT blinkTime = 530;
};

Caret& caret() {
  static Caret state;
  return state;
}

// A zero handle stands for whichever window owns the caret, but it still fails when there is no
// caret.
bool ownedBy(HWND hwnd) { return caret().window != 0 && (hwnd == 0 || hwnd == caret().window); }

}  // namespace

BOOL CreateCaret(HWND hwnd, HBITMAP bitmap, int width, int height) {
  if (!IsWindow(hwnd)) return FALSE;
  Caret& state = caret();
  UINT blinkTime = state.blinkTime;
  // Replaces any earlier caret without asking its owner. The count starts at 1, so one ShowCaret
  // is needed, and a size of zero or less becomes the border thickness.
  state = Caret{hwnd, bitmap, {0, 0}, width > 0 ? width : GetSystemMetrics(SM_CXBORDER),
                height > 0 ? height : GetSystemMetrics(SM_CYBORDER), 1, blinkTime};
  return TRUE;
}

BOOL DestroyCaret() {
  if (caret().window == 0) return FALSE;
  UINT blinkTime = caret().blinkTime;
  caret() = Caret{};
  caret().blinkTime = blinkTime;
  return TRUE;
}

BOOL SetCaretPos(int x, int y) {
  if (caret().window == 0) return FALSE;
  caret().position = POINT{x, y};
  return TRUE;
}

BOOL GetCaretPos(POINT* point) {
  *point = caret().position;
  return TRUE;
}

BOOL ShowCaret(HWND hwnd) {
  if (!ownedBy(hwnd)) return FALSE;
  // Stops at 0, so extra shows are not saved up: after three shows a single HideCaret still hides
  // the caret.
  if (caret().hideCount > 0) --caret().hideCount;
  return TRUE;
}

BOOL HideCaret(HWND hwnd) {
  if (!ownedBy(hwnd)) return FALSE;
  ++caret().hideCount;
  return TRUE;
}

void SetCaretBlinkTime(UINT milliseconds) { caret().blinkTime = milliseconds; }

UINT GetCaretBlinkTime() { return caret().blinkTime; }

CaretState caretState() {
  const Caret& state = caret();
  return CaretState{state.window, state.position, state.width, state.height,
                    state.window != 0 && state.hideCount == 0};
}

void forgetCaretWindow(HWND hwnd) {
  if (caret().window == hwnd) DestroyCaret();
}
