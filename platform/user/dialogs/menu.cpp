// Menus as data behind 16-bit handles: items with text, command, state and
// pop-up, the menu bar of a window, its system menu, menu resources, and
// TrackPopupMenu, which asks the responder.
#include "platform/user/dialogs/menu.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <utility>

#include "platform/copy_text.h"
#include "platform/responder.h"
#include "platform/user/windows/resource_name.h"
#include "platform/user/windows/user_handles.h"
#include "platform/user/windows/window_internal.h"

namespace {

// For a pop-up item `popup` holds the handle of the menu it opens and `id` is only the filler
// 0xFFFF; for the others `id` is the command and `popup` stays 0.
struct MenuItem {
  UINT flags = 0;
  UINT id = 0;
  HMENU popup = 0;
  std::string text;
};

struct Menu {
  std::vector<MenuItem> items;
  bool popup = false;
};

// A std::map keeps its entries in place, so a Menu pointer stays good while other menus come and
// go. Pointers to items do not survive a change to their menu's vector.
struct MenuState {
  std::map<HMENU, Menu> menus;
  std::map<std::pair<HINSTANCE, std::string>, MenuTemplate> resources;
  std::map<HWND, HMENU> systemMenus;
};

MenuState& menuState() {
  static MenuState state;
  return state;
}

Menu* findMenu(HMENU menu) {
  auto& menus = menuState().menus;
  auto found = menus.find(menu);
  return found == menus.end() ? nullptr : &found->second;
}

HMENU newMenu(bool popup) {
  HMENU handle = allocateUserHandle();
  // Handle 0 means none was to be had; nothing is stored then, and callers see the 0.
  if (handle) menuState().menus[handle] = Menu{{}, popup};
  return handle;
}

// The item `item` names (a command, or a position with MF_BYPOSITION), with
// the menu holding it; commands are searched for in pop-ups too.
std::pair<Menu*, MenuItem*> findItem(HMENU menu, UINT item, UINT flags) {
  Menu* found = findMenu(menu);
  if (!found) return {nullptr, nullptr};
  // A position counts in this menu only; pop-ups are not entered.
  if (flags & MF_BYPOSITION) {
    if (item >= found->items.size()) return {nullptr, nullptr};
    return {found, &found->items[item]};
  }
  for (MenuItem& candidate : found->items) {
    // Pop-up items are not matched by id, only searched. The walk goes depth first in item order,
    // so of two items with the same command the earlier one is found.
    if (!(candidate.flags & MF_POPUP) && candidate.id == item) return {found, &candidate};
    if (candidate.flags & MF_POPUP) {
      auto inner = findItem(candidate.popup, item, flags);
      if (inner.second) return inner;
    }
  }
  return {nullptr, nullptr};
}

MenuItem makeItem(UINT flags, UINT id, LPCSTR text) {
  MenuItem item;
  // The bits removed say how a call is to work, not what the item is, so they must not show up in
  // GetMenuState.
  item.flags = flags & ~(MF_BYPOSITION | MF_INSERT | MF_CHANGE | MF_APPEND | MF_DELETE | MF_REMOVE);
  if (flags & MF_POPUP) {
    item.popup = static_cast<HMENU>(id);
    item.id = 0xFFFF;
  } else {
    item.id = id;
  }
  // For these kinds the `text` argument need not point to a string, so it is not read.
  if (!(flags & (MF_SEPARATOR | MF_BITMAP | MF_OWNERDRAW)) && text) item.text = text;
  return item;
}

HMENU buildMenu(const MenuTemplate& items, bool popup) {
  HMENU menu = newMenu(popup);
  if (!menu) return 0;
  for (const MenuTemplateItem& item : items) {
    if (item.flags & MF_POPUP) {
      // The pop-up is built first because its handle is what AppendMenu takes in place of the id.
      HMENU sub = buildMenu(item.popup, true);
      AppendMenu(menu, item.flags, sub, item.text.c_str());
    } else {
      AppendMenu(menu, item.flags, item.id, item.text.c_str());
    }
  }
  return menu;
}

bool removeItem(HMENU menu, UINT position, UINT flags, bool destroyPopup) {
  auto [owner, item] = findItem(menu, position, flags);
  if (!item) return false;
  if (destroyPopup && (item->flags & MF_POPUP)) DestroyMenu(item->popup);
  // `owner` may be a pop-up below `menu`, so the item is erased from the menu that holds it; its
  // index comes from its distance to the start of the vector.
  owner->items.erase(owner->items.begin() + (item - owner->items.data()));
  return true;
}

// A choice the person could make: an enabled command of the menu tree.
bool isChoosable(HMENU menu, UINT id) {
  auto [owner, item] = findItem(menu, id, MF_BYCOMMAND);
  // Separators are ruled out by flag, since findItem matches them by id like commands.
  return item && !(item->flags & (MF_GRAYED | MF_DISABLED | MF_SEPARATOR));
}

// One shared template; GetSystemMenu builds a separate menu from it for each window, so changing
// one window's menu leaves the others alone.
const MenuTemplate& standardSystemMenu() {
  static const MenuTemplate items = {
      {MF_STRING, SC_RESTORE, "&Restore", {}},
      {MF_STRING, SC_MOVE, "&Move", {}},
      {MF_STRING, SC_SIZE, "&Size", {}},
      {MF_STRING, SC_MINIMIZE, "Mi&nimize", {}},
      {MF_STRING, SC_MAXIMIZE, "Ma&ximize", {}},
      {MF_SEPARATOR, 0, "", {}},
      {MF_STRING, 0xF060, "&Close\tAlt+F4", {}},
      {MF_SEPARATOR, 0, "", {}},
      {MF_STRING, SC_TASKLIST, "S&witch To...\tCtrl+Esc", {}},
  };
  return items;
}

}  // namespace

HMENU CreateMenu() { return newMenu(false); }

HMENU CreatePopupMenu() { return newMenu(true); }

BOOL DestroyMenu(HMENU menu) {
  Menu* found = findMenu(menu);
  if (!found) return FALSE;
  // The items are taken out and the entry erased before the pop-ups are destroyed. A menu that can
  // be reached from itself is then no longer found the second time, which ends the recursion.
  std::vector<MenuItem> items = std::move(found->items);
  menuState().menus.erase(menu);
  for (const MenuItem& item : items)
    if (item.flags & MF_POPUP) DestroyMenu(item.popup);
  return TRUE;
}

BOOL IsMenu(HMENU menu) { return findMenu(menu) != nullptr; }

// With MF_POPUP, `id` is the handle of the menu to open.
BOOL AppendMenu(HMENU menu, UINT flags, UINT id, LPCSTR text) {
  Menu* found = findMenu(menu);
  if (!found) return FALSE;
  found->items.push_back(makeItem(flags, id, text));
  return TRUE;
}

BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT id, LPCSTR text) {
  Menu* found = findMenu(menu);
  if (!found) return FALSE;
  MenuItem item = makeItem(flags, id, text);
  if (flags & MF_BYPOSITION) {
    // A position past the end is cut back to the end: with 3 items, position 10 appends.
    size_t index = std::min(static_cast<size_t>(position), found->items.size());
    found->items.insert(found->items.begin() + static_cast<std::ptrdiff_t>(index), item);
    return TRUE;
  }
  // The command may sit in a nested pop-up; the new item then goes in front of it there, not into
  // `menu`. An unknown command appends to `menu` itself.
  auto [owner, before] = findItem(menu, position, MF_BYCOMMAND);
  if (!before) {
    found->items.push_back(item);
    return TRUE;
  }
  owner->items.insert(owner->items.begin() + (before - owner->items.data()), item);
  return TRUE;
}

// Unlike DeleteMenu, this leaves a removed pop-up alive, so the caller can attach it again or has
// to destroy it.
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) { return removeItem(menu, position, flags, false); }

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) { return removeItem(menu, position, flags, true); }

HMENU GetSubMenu(HMENU menu, int position) {
  Menu* found = findMenu(menu);
  if (!found || position < 0 || static_cast<size_t>(position) >= found->items.size()) return 0;
  const MenuItem& item = found->items[static_cast<size_t>(position)];
  return (item.flags & MF_POPUP) ? item.popup : 0;
}

int GetMenuItemCount(HMENU menu) {
  Menu* found = findMenu(menu);
  return found ? static_cast<int>(found->items.size()) : -1;
}

// 0xFFFFFFFF stands for both a bad position and a pop-up, while a separator gives 0.
UINT GetMenuItemID(HMENU menu, int position) {
  Menu* found = findMenu(menu);
  if (!found || position < 0 || static_cast<size_t>(position) >= found->items.size()) return 0xFFFFFFFF;
  const MenuItem& item = found->items[static_cast<size_t>(position)];
  if (item.flags & MF_POPUP) return 0xFFFFFFFF;
  return (item.flags & MF_SEPARATOR) ? 0 : item.id;
}

int GetMenuString(HMENU menu, UINT item, LPSTR buffer, int size, UINT flags) {
  auto [owner, found] = findItem(menu, item, flags);
  // The size is checked before the cast to size_t, which would turn a negative one into a huge
  // buffer length.
  if (!found || size <= 0) return 0;
  return static_cast<int>(copyTextToBuffer(found->text, buffer, static_cast<size_t>(size)));
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
  auto [owner, found] = findItem(menu, item, flags);
  if (!found) return 0xFFFFFFFF;
  // A pop-up answers with its item count above the low byte and its flags in it: 3 items and flags
  // 0x10 give 0x0310.
  if (found->flags & MF_POPUP) return (static_cast<UINT>(GetMenuItemCount(found->popup)) << 8) | (found->flags & 0xFF);
  return found->flags;
}

// `enable` carries both the new state and the way to look the item up, so only MF_BYPOSITION is
// passed on. With neither MF_GRAYED nor MF_DISABLED in it, the item becomes enabled.
UINT EnableMenuItem(HMENU menu, UINT item, UINT enable) {
  auto [owner, found] = findItem(menu, item, enable & MF_BYPOSITION);
  if (!found) return 0xFFFFFFFF;
  UINT previous = found->flags & (MF_GRAYED | MF_DISABLED);
  found->flags = (found->flags & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
  return previous;
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT check) {
  auto [owner, found] = findItem(menu, item, check & MF_BYPOSITION);
  if (!found) return 0xFFFFFFFF;
  DWORD previous = found->flags & MF_CHECKED;
  found->flags = (found->flags & ~MF_CHECKED) | (check & MF_CHECKED);
  return previous;
}

HMENU GetMenu(HWND hwnd) {
  Window* window = findWindow(hwnd);
  return (window && !(window->style & WS_CHILD)) ? window->menu : 0;
}

// A menu of 0 takes the menu bar away. The former menu is not destroyed and remains the caller's
// to deal with.
BOOL SetMenu(HWND hwnd, HMENU menu) {
  Window* window = findWindow(hwnd);
  if (!window || (window->style & WS_CHILD) || (menu && !IsMenu(menu))) return FALSE;
  window->menu = menu;
  // Nothing moves or changes order; the call only has the frame worked out again, as a menu bar
  // coming or going changes the client area.
  SetWindowPos(hwnd, 0, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  return TRUE;
}

void DrawMenuBar(HWND) {}

HMENU GetSystemMenu(HWND hwnd, BOOL revert) {
  auto& systemMenus = menuState().systemMenus;
  auto found = systemMenus.find(hwnd);
  // Reverting only drops the window's own menu; the next plain call builds a standard one. It
  // comes before the IsWindow test, so forgetSystemMenu also works for a window that is already
  // gone.
  if (revert) {
    if (found != systemMenus.end()) {
      DestroyMenu(found->second);
      systemMenus.erase(found);
    }
    return 0;
  }
  if (!IsWindow(hwnd)) return 0;
  // The program may have destroyed the menu it was given; IsMenu notices, and a new one is built
  // and replaces the old entry.
  if (found != systemMenus.end() && IsMenu(found->second)) return found->second;
  HMENU menu = buildMenu(standardSystemMenu(), true);
  systemMenus[hwnd] = menu;
  return menu;
}

HMENU LoadMenuIndirect(const MenuTemplate& items) { return buildMenu(items, false); }

// The template is copied, and registering the same name again for an instance replaces it.
void registerMenuResource(HINSTANCE instance, LPCSTR name, const MenuTemplate& items) {
  menuState().resources[std::make_pair(instance, nameKey(name))] = items;
}

// Each call builds a new menu, so changes to a loaded one do not reach the resource or earlier
// loads.
HMENU LoadMenu(HINSTANCE instance, LPCSTR name) {
  auto& resources = menuState().resources;
  auto found = resources.find(std::make_pair(instance, nameKey(name)));
  return found == resources.end() ? 0 : buildMenu(found->second, false);
}

BOOL TrackPopupMenu(HMENU menu, UINT, int x, int y, int, HWND owner, const RECT*) {
  if (!IsMenu(menu) || !IsWindow(owner)) return FALSE;
  SendMessage(owner, WM_INITMENU, menu, 0);
  SendMessage(owner, WM_INITMENUPOPUP, menu, MAKELPARAM(0, FALSE));
  // The handlers of the two messages above can destroy the menu or the owner, so both are tested
  // again before the responder is asked.
  if (!IsMenu(menu) || !IsWindow(owner)) return FALSE;
  UINT chosen = currentResponder().popupMenu(owner, menu, POINT{x, y});
  // The owner can also vanish while the responder acts; the menu was tracked all the same, hence
  // TRUE.
  if (!IsWindow(owner)) return TRUE;
  // 0xFFFF with a zero menu handle tells the owner that the menu has closed, ahead of any command.
  SendMessage(owner, WM_MENUSELECT, 0, MAKELPARAM(0xFFFF, 0));
  // The command is posted, so the owner handles it after this function has returned. A choice of
  // 0, or one that is unknown or disabled, sends nothing.
  if (chosen != 0 && isChoosable(menu, chosen)) PostMessage(owner, WM_COMMAND, chosen, 0);
  return TRUE;
}

void forgetSystemMenu(HWND hwnd) { GetSystemMenu(hwnd, TRUE); }
