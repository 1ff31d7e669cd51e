// Menus: menu bars, pop-up menus and the system menu, built item by item or
// from a template held as data, and TrackPopupMenu, whose choice the
// responder makes as the person at the mouse would.
#pragma once

#include <string>
#include <vector>

#include "platform/win_types.h"

constexpr UINT MF_INSERT = 0x0000;
constexpr UINT MF_CHANGE = 0x0080;
constexpr UINT MF_APPEND = 0x0100;
constexpr UINT MF_DELETE = 0x0200;
constexpr UINT MF_REMOVE = 0x1000;
constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_BYPOSITION = 0x0400;
constexpr UINT MF_SEPARATOR = 0x0800;
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_UNCHECKED = 0x0000;
constexpr UINT MF_CHECKED = 0x0008;
constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_BITMAP = 0x0004;
constexpr UINT MF_POPUP = 0x0010;
constexpr UINT MF_MENUBARBREAK = 0x0020;
constexpr UINT MF_MENUBREAK = 0x0040;
constexpr UINT MF_HILITE = 0x0080;
constexpr UINT MF_OWNERDRAW = 0x0100;
constexpr UINT MF_SYSMENU = 0x2000;
constexpr UINT MF_HELP = 0x4000;

constexpr UINT TPM_LEFTBUTTON = 0x0000;
constexpr UINT TPM_RIGHTBUTTON = 0x0002;
constexpr UINT TPM_LEFTALIGN = 0x0000;
constexpr UINT TPM_CENTERALIGN = 0x0004;
constexpr UINT TPM_RIGHTALIGN = 0x0008;

// System-menu commands.
constexpr UINT SC_SIZE = 0xF000;
constexpr UINT SC_MOVE = 0xF010;
constexpr UINT SC_MINIMIZE = 0xF020;
constexpr UINT SC_MAXIMIZE = 0xF030;
constexpr UINT SC_RESTORE = 0xF120;
constexpr UINT SC_TASKLIST = 0xF130;

HMENU CreateMenu();
HMENU CreatePopupMenu();

// Destroys a menu and its pop-ups; FALSE for an unknown handle.
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);

// Adds an item: `id` is the command, or the pop-up menu's handle with
// MF_POPUP; `text` is the item's text (ignored for separators).
BOOL AppendMenu(HMENU menu, UINT flags, UINT id, LPCSTR text);
BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT id, LPCSTR text);

// RemoveMenu takes an item out (its pop-up lives on); DeleteMenu destroys the
// pop-up too. `position` is a command or, with MF_BYPOSITION, an index.
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags);
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);

HMENU GetSubMenu(HMENU menu, int position);
int GetMenuItemCount(HMENU menu);

// The command of an item; 0xFFFF for a pop-up, 0 for a separator or none.
UINT GetMenuItemID(HMENU menu, int position);

// Copies an item's text; returns the count copied.
int GetMenuString(HMENU menu, UINT item, LPSTR buffer, int size, UINT flags);

// The MF_* state of an item (with the item count in the high byte for a
// pop-up); 0xFFFFFFFF when there is no such item.
UINT GetMenuState(HMENU menu, UINT item, UINT flags);

// Change the grayed/disabled or checked state; return the previous one, or
// 0xFFFFFFFF when there is no such item. Commands are looked for in pop-ups
// too.
UINT EnableMenuItem(HMENU menu, UINT item, UINT enable);
DWORD CheckMenuItem(HMENU menu, UINT item, UINT check);

// The menu bar of a top-level window; setting one changes its frame.
HMENU GetMenu(HWND hwnd);
BOOL SetMenu(HWND hwnd, HMENU menu);
void DrawMenuBar(HWND hwnd);

// The window's own copy of the system menu (made on first use); with
// `revert` the copy is destroyed and 0 returned.
HMENU GetSystemMenu(HWND hwnd, BOOL revert);

// A menu template: items in order, pop-ups holding their own items.
struct MenuTemplateItem {
  UINT flags = 0;
  UINT id = 0;
  std::string text;
  std::vector<MenuTemplateItem> popup;
};
using MenuTemplate = std::vector<MenuTemplateItem>;

// Builds a menu bar from a template.
HMENU LoadMenuIndirect(const MenuTemplate& items);

// Makes a menu resource of `instance` known to LoadMenu by name (text or
// MAKEINTRESOURCE number), and loads one; 0 when there is none.
void registerMenuResource(HINSTANCE instance, LPCSTR name, const MenuTemplate& items);
HMENU LoadMenu(HINSTANCE instance, LPCSTR name);

// Shows a pop-up menu at a screen point for `owner`: WM_INITMENU and
// WM_INITMENUPOPUP go to the owner, the responder picks an item, and the
// command of an enabled item is posted to the owner as WM_COMMAND. FALSE
// for an unknown menu or owner.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* rect);
