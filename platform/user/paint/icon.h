// Icons: the system's stock icons and the icons modules carry, loaded by
// LoadIcon and drawn by DrawIcon through their masks, as Windows 3.1 drew
// them (32 × 32 pixels).
#pragma once

#include "platform/user/windows/window.h"
#include "platform/win_types.h"

// The stock icons for LoadIcon(0, IDI_*).
inline const LPCSTR IDI_APPLICATION = MAKEINTRESOURCE(32512);
inline const LPCSTR IDI_HAND = MAKEINTRESOURCE(32513);
inline const LPCSTR IDI_QUESTION = MAKEINTRESOURCE(32514);
inline const LPCSTR IDI_EXCLAMATION = MAKEINTRESOURCE(32515);
inline const LPCSTR IDI_ASTERISK = MAKEINTRESOURCE(32516);

// One of the stock icons (instance 0): the same handle each time, never
// destroyed. A module icon (registered with registerIconResource): a new
// handle each time, the caller's to destroy. 0 for any other name.
HICON LoadIcon(HINSTANCE instance, LPCSTR name);

// Destroys an icon that LoadIcon made from a module icon; its handle is
// never valid again. FALSE for a stock icon or an unknown handle.
BOOL DestroyIcon(HICON icon);

// Makes an icon picture of `instance` available to LoadIcon by `name` (text
// or MAKEINTRESOURCE number): 32 rows of 32 characters, drawn as the stock
// icons are ('.' transparent, the other characters their colours). The rows
// must live as long as the module.
void registerIconResource(HINSTANCE instance, LPCSTR name, const char* const* rows);

// Draws `icon` with its top-left corner at logical (x, y): the background
// shows through its transparent pixels. FALSE for a bad DC or icon.
BOOL DrawIcon(HDC hdc, int x, int y, HICON icon);
