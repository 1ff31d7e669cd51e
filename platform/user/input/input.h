// Focus, activation, mouse capture, the keyboard state, the caret and the
// cursor. The keyboard state follows the key messages as the program
// retrieves them; the caret and the cursor are state (where, how big, shown
// or not): the picture of a window shows the caret inverted over it, steady
// rather than blinking, so that every capture of the same state is alike.
#pragma once

#include <vector>

#include "platform/user/windows/window.h"
#include "platform/win_types.h"

// Virtual-key codes.
constexpr int VK_LBUTTON = 0x01;
constexpr int VK_RBUTTON = 0x02;
constexpr int VK_CANCEL = 0x03;
constexpr int VK_MBUTTON = 0x04;
constexpr int VK_BACK = 0x08;
constexpr int VK_TAB = 0x09;
constexpr int VK_CLEAR = 0x0C;
constexpr int VK_RETURN = 0x0D;
constexpr int VK_SHIFT = 0x10;
constexpr int VK_CONTROL = 0x11;
constexpr int VK_MENU = 0x12;
constexpr int VK_PAUSE = 0x13;
constexpr int VK_CAPITAL = 0x14;
constexpr int VK_ESCAPE = 0x1B;
constexpr int VK_SPACE = 0x20;
constexpr int VK_PRIOR = 0x21;
constexpr int VK_NEXT = 0x22;
constexpr int VK_END = 0x23;
constexpr int VK_HOME = 0x24;
constexpr int VK_LEFT = 0x25;
constexpr int VK_UP = 0x26;
constexpr int VK_RIGHT = 0x27;
constexpr int VK_DOWN = 0x28;
constexpr int VK_INSERT = 0x2D;
constexpr int VK_DELETE = 0x2E;
constexpr int VK_NUMPAD0 = 0x60;
constexpr int VK_MULTIPLY = 0x6A;
constexpr int VK_ADD = 0x6B;
constexpr int VK_SUBTRACT = 0x6D;
constexpr int VK_DECIMAL = 0x6E;
constexpr int VK_DIVIDE = 0x6F;
constexpr int VK_F1 = 0x70;
constexpr int VK_F4 = 0x73;
constexpr int VK_F10 = 0x79;
constexpr int VK_NUMLOCK = 0x90;
constexpr int VK_OEM_1 = 0xBA;       // ;:
constexpr int VK_OEM_PLUS = 0xBB;    // =+
constexpr int VK_OEM_COMMA = 0xBC;   // ,<
constexpr int VK_OEM_MINUS = 0xBD;   // -_
constexpr int VK_OEM_PERIOD = 0xBE;  // .>
constexpr int VK_OEM_2 = 0xBF;       // /?
constexpr int VK_OEM_3 = 0xC0;       // `~
constexpr int VK_OEM_4 = 0xDB;       // [{
constexpr int VK_OEM_5 = 0xDC;       // \|
constexpr int VK_OEM_6 = 0xDD;       // ]}
constexpr int VK_OEM_7 = 0xDE;       // '"

// Gives the keyboard focus to `hwnd` (0: to nobody) with WM_KILLFOCUS to the
// window losing it and WM_SETFOCUS to the one gaining it; activates its
// top-level window first. Returns the window that had the focus; 0 and no
// change for a destroyed or disabled window.
HWND SetFocus(HWND hwnd);
HWND GetFocus();

// The active top-level window. SetActiveWindow sends WM_NCACTIVATE and
// WM_ACTIVATE to the window losing and the one gaining activation (and
// WM_ACTIVATEAPP when the first window of the task activates) and returns the
// previous one.
HWND SetActiveWindow(HWND hwnd);
HWND GetActiveWindow();

// Mouse capture: every mouse message goes to the capture window.
HWND SetCapture(HWND hwnd);
void ReleaseCapture();
HWND GetCapture();

// State of a key as of the last key message retrieved: bit 0x8000 down,
// bit 0x0001 toggled (Caps Lock, Num Lock).
int GetKeyState(int virtualKey);

// The whole table (256 bytes: 0x80 down, 0x01 toggled), read and replaced.
void GetKeyboardState(BYTE* state);
void SetKeyboardState(const BYTE* state);

// The caret of the window with the focus: one at a time, hidden until shown
// (ShowCaret and HideCaret nest).
BOOL CreateCaret(HWND hwnd, HBITMAP bitmap, int width, int height);
BOOL DestroyCaret();
BOOL SetCaretPos(int x, int y);
BOOL GetCaretPos(POINT* point);
BOOL ShowCaret(HWND hwnd);
BOOL HideCaret(HWND hwnd);
void SetCaretBlinkTime(UINT milliseconds);
UINT GetCaretBlinkTime();

// What the caret is now: its window (0: none), place, size and whether it is
// shown (created, shown at least as often as hidden).
struct CaretState {
  HWND window;
  POINT position;
  int width;
  int height;
  bool visible;
};
CaretState caretState();

// Predefined cursors for LoadCursor(0, IDC_*).
inline const LPCSTR IDC_ARROW = MAKEINTRESOURCE(32512);
inline const LPCSTR IDC_IBEAM = MAKEINTRESOURCE(32513);
inline const LPCSTR IDC_WAIT = MAKEINTRESOURCE(32514);
inline const LPCSTR IDC_CROSS = MAKEINTRESOURCE(32515);
inline const LPCSTR IDC_UPARROW = MAKEINTRESOURCE(32516);
inline const LPCSTR IDC_SIZE = MAKEINTRESOURCE(32640);
inline const LPCSTR IDC_ICON = MAKEINTRESOURCE(32641);
inline const LPCSTR IDC_SIZENWSE = MAKEINTRESOURCE(32642);
inline const LPCSTR IDC_SIZENESW = MAKEINTRESOURCE(32643);
inline const LPCSTR IDC_SIZEWE = MAKEINTRESOURCE(32644);
inline const LPCSTR IDC_SIZENS = MAKEINTRESOURCE(32645);

// One of the system's cursors (instance 0), or a cursor resource of a module
// registered with registerCursorResource. 0 when there is none.
HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name);

// A cursor from AND and XOR masks of 1 bit per pixel, rows padded to 16 bits.
HCURSOR CreateCursor(HINSTANCE instance, int hotX, int hotY, int width, int height, const void* andMask,
                     const void* xorMask);

// Destroys a cursor made by CreateCursor (system cursors stay). FALSE for
// the current cursor or an unknown handle.
BOOL DestroyCursor(HCURSOR cursor);

// Makes `cursor` the mouse's shape (0: none) and returns the previous one.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();

// Counts the cursor shown (+1) or hidden (-1); returns the new count, the
// cursor showing while it is 0 or more.
int ShowCursor(BOOL show);

// The mouse position in screen coordinates; SetCursorPos moves it.
void GetCursorPos(POINT* point);
void SetCursorPos(int x, int y);

// Double clicks: the second press within this time and SM_CXDOUBLECLK.
UINT GetDoubleClickTime();
void SetDoubleClickTime(UINT milliseconds);

// The picture of a cursor: hot spot, size and masks (empty for system ones).
struct CursorImage {
  int hotX = 0;
  int hotY = 0;
  int width = 0;
  int height = 0;
  std::vector<BYTE> andMask;
  std::vector<BYTE> xorMask;
};

// Makes a cursor resource of `instance` available to LoadCursor by `name`
// (text or MAKEINTRESOURCE number).
void registerCursorResource(HINSTANCE instance, LPCSTR name, const CursorImage& image);

// The picture of a cursor; nullptr for an unknown handle.
const CursorImage* cursorImage(HCURSOR cursor);
