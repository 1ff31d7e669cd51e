// The user at the mouse and the keyboard, scripted: each call queues the
// input a person's hand would make (moving, pressing and releasing buttons,
// pressing keys), and the program receives it through its message loop as
// it would from the hardware - mouse input for the window under the point
// (or the capture), key input for the window with the focus. Tests, the
// responder and the host drive windows with it.
#pragma once

#include <string>

#include "platform/win_types.h"

// Moves the mouse to a screen point.
void userMoveMouse(POINT screen);

// Moves there and presses and releases the left (or right) button.
void userClickAt(POINT screen);
void userRightClickAt(POINT screen);
void userDoubleClickAt(POINT screen);

// Moves to a screen point and presses (or releases) the left button there,
// for a hold that lasts while time passes.
void userPressMouse(POINT screen);
void userReleaseMouse(POINT screen);

// Presses the left button at `from`, moves to `to` and releases it there.
void userDrag(POINT from, POINT to);

// A click in the middle of a window's client area.
void userClick(HWND window);

// Presses or releases one key (virtual-key code).
void userKeyDown(int virtualKey);
void userKeyUp(int virtualKey);

// Presses and releases a key, holding Shift and/or Ctrl around it.
void userPressKey(int virtualKey, bool shift = false, bool control = false);

// Types text key by key (Shift where the character needs it). A character
// no key makes arrives as WM_CHAR alone, as Alt and the keypad would type it.
void userType(const std::string& text);

// Clicks into an edit control, selects its whole text (Ctrl+Home, then
// Ctrl+Shift+End) and types `text` over it.
void userTypeInto(HWND edit, const std::string& text);

// Clicks the control `id` of a dialog.
void userPressButton(HWND dialog, int id);

// Retrieves and dispatches (translating keys) every message that is there
// now or arrives while doing so, until the queue is empty; a message for a
// dialog goes through IsDialogMessage first. Never waits for timers.
void pumpPendingMessages();
