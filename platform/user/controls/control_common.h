// What the standard controls share: the notification to the parent, the
// repaint after a change, and the entry points the dialog manager and the
// combo box use. Their shared drawing is in control_paint.h.
#pragma once

#include "platform/user/windows/window_internal.h"

// Sends WM_COMMAND(id, MAKELONG(control, code)) to the control's parent, or
// to the window a list box reports to.
void notifyParent(HWND control, WORD code);

// DefWindowProc's handling, then the whole control is invalidated: for
// changes that alter what a control shows (its text, its enabled state).
LRESULT defaultThenRepaint(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// WM_SETFONT (keeps the font in `font`, repainting when lParam asks) and
// WM_GETFONT (answers it) for a control that only draws with its font.
LRESULT keepFont(HWND hwnd, HFONT& font, UINT message, WPARAM wParam, LPARAM lParam);

// Window procedures of the predefined classes.
LRESULT buttonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT staticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT scrollBarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT editProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT listBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT comboBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Presses a button as the keyboard does (Space): checks or toggles an
// automatic button and notifies BN_CLICKED.
void pressButton(HWND button);

// What the list of a combo box tells the combo box when the person lets go
// of the mouse on it: the choice is made.
constexpr WORD LBN_COMBO_CHOSEN = 0x7F01;

// Makes a list box report its notifications to `target` instead of its
// parent (the combo box that owns a dropped-down list).
void setListNotifyTarget(HWND list, HWND target);
