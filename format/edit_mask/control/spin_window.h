// The spin of an edit-mask control: two stacked buttons at the right edge of
// the edit, a child window of class "spin" that shares the edit's record.
// A press steps once and then every 150 milliseconds while held; leaving
// the spin with the button down pauses the stepping, coming back resumes
// it. The drawing routine also paints a spin into a grid cell.
#pragma once

#include "platform/win_types.h"

constexpr const char* EM_SPIN_CLASS = "spin";
constexpr UINT EM_SPIN_TIMER = 1;
constexpr UINT EM_SPIN_REPEAT_MS = 150;

// The "spin" class procedure.
LRESULT CALLBACK emSpinWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Creates the spin of a mask edit that has a record and no spin yet, at the
// right edge of its client area, and narrows the edit's text to its left.
void emCreateSpin(HWND maskEdit);

// Destroys the spin and gives the edit its whole client area back.
void emDestroySpin(HWND maskEdit);

// Keeps the spin's background colour (0: none).
void emSetBackColor(HWND maskEdit, COLORREF colour);

// The spin's width for `rect` (null: the spin window's client rectangle),
// made even.
int emSpinButtonWidth(HWND maskEdit, const RECT* rect);

// The width emCreateSpin gives a spin for a rectangle `height` pixels high:
// (2 * height) / 3 + 2, 7 when that third is 4 or less, at most
// SM_CXVSCROLL + 2.
int emSpinWindowWidth(int height);

// Paints the spin into `hdc` within `rect` (null: the spin window's client
// rectangle).
void emDrawSpin(HWND maskEdit, HDC hdc, const RECT* rect);
