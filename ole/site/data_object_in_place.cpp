// The data object's side of an in-place session: activation and
// deactivation as the in-place site, the window context, the active object,
// border space of the frame and the document window, the host's menus merged
// into the object's shared menu, new object layouts, in-place locks and the
// subclass that reports focus changes of the in-place window.
#include <algorithm>
#include <cstring>
#include <strings.h>

#include "ole/site/data_object_helpers.h"
#include "ole/site/ole_data_object.h"
#include "ole/utility/units.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/global_memory.h"
#include "platform/ole/menu_descriptor.h"
#include "platform/user/dialogs/menu.h"
#include "platform/user/messages/messages.h"
#include "platform/user/paint/paint.h"
#include "platform/user/windows/window.h"
#include "runtime/memory/pool_heap.h"

using ole_data_object_detail::freeMenuRecord;

namespace {

// What the window property of a subclassed window points to.
struct InPlaceSubclass {
  ZTOLEDATAOBJECT* object;
  intptr_t previous;
};

// Reports focus changes of a subclassed in-place window to the host, then
// passes every message on to the window's previous procedure.
LRESULT inPlaceSubclassProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The window property holds a memory handle, and the block behind it names the data object and
  // the earlier procedure. If either step fails there is no procedure to pass on to, so the
  // message ends with 0.
  const auto memory = static_cast<HGLOBAL>(GetProp(window, kOleInPlaceProperty));
  if (memory == 0) return 0;
  auto* block = static_cast<InPlaceSubclass*>(GlobalLock(memory));
  if (block == nullptr) return 0;
  OleSiteBase* site = block->object != nullptr ? block->object->site : nullptr;
  if (site != nullptr && message == WM_SETFOCUS) {
    // For WM_SETFOCUS, wParam is the window that loses the focus; its low 16 bits travel in the
    // first slot of the request.
    const int16_t data[4] = {static_cast<int16_t>(wParam), 0, 0, 0};
    site->SendRequest(OLE_REQ_FOCUS_GAINED, data, nullptr);
  } else if (site != nullptr && message == WM_KILLFOCUS) {
    site->SendRequest(OLE_REQ_FOCUS_LOST, nullptr, nullptr);
  }
  LRESULT result = 0;
  // The host hears of the focus change before the window handles it. The block remains locked
  // through the call because its fields are read from that memory.
  if (block->previous != 0) {
    result = CallWindowProc(reinterpret_cast<WNDPROC>(block->previous), window, message, wParam, lParam);
  }
  GlobalUnlock(memory);
  return result;
}

// The child of `frame` whose class is the MDI client's, or 0.
HWND mdiClientOf(HWND frame) {
  // Looks at direct children only, not at windows nested deeper, and ignores case in the class
  // name.
  for (HWND child = GetWindow(frame, GW_CHILD); child != 0; child = GetWindow(child, GW_HWNDNEXT)) {
    char name[128] = {};
    GetClassName(child, name, sizeof name);
    if (strcasecmp(name, "MDICLIENT") == 0) return child;
  }
  return 0;
}

// Inserts `entry` at `*position` of `menu` as a popup and moves on.
void insertEntry(HMENU menu, const OleMenuEntry& entry, UINT* position) {
  // MF_POPUP makes InsertMenu take entry.menu as a submenu handle. The position is advanced with
  // each call, so successive entries land in the order they are inserted.
  InsertMenu(menu, *position, entry.flags | MF_BYPOSITION | MF_POPUP, entry.menu, entry.text);
  ++*position;
}

// A HIMETRIC length in pixels of the screen, kept within 16 bits.
int himetricToPixels(LONG himetric, bool width) {
  // Clamping comes before the narrowing to 16 bits: 40000 becomes 32767, where a plain cast would
  // wrap it to -25536 and turn the size negative.
  const auto units = static_cast<int16_t>(std::clamp<LONG>(himetric, -32768, 32767));
  return width ? ZTOLE_XFORMWIDTHINHIMETRICTOPIXELS(0, units) : ZTOLE_XFORMHEIGHTINHIMETRICTOPIXELS(0, units);
}

}  // namespace

HRESULT ZTOLEDATAOBJECT::CANINPLACEACTIVATE() {
  // Links are edited in their own server window, and an aspect such as an icon has no content to
  // edit in place. S_FALSE is the answer that makes the object open a separate window.
  if (linkKind != OLE_LINK_EMBEDDED || presentationFormat.dwAspect != DVASPECT_CONTENT) return S_FALSE;
  return S_OK;
}

HRESULT ZTOLEDATAOBJECT::ONINPLACEACTIVATE() {
  if (oleObject == nullptr) return E_FAIL;
  if (site != nullptr) site->SendRequest(OLE_REQ_INPLACE_ACTIVATING, nullptr, nullptr);
  // The interface is fetched once and kept with its reference until ONINPLACEDEACTIVATE or CLOSE
  // releases it. An object that refuses the interface is still marked active.
  if (inPlaceObject == nullptr) {
    oleObject->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(&inPlaceObject));
  }
  inPlaceActive = 1;
  return S_OK;
}

HRESULT ZTOLEDATAOBJECT::ONUIACTIVATE() {
  // The host can refuse: any answer but 0 keeps uiActive clear and fails the object's activation.
  // Having no host counts as a refusal.
  if (site == nullptr || site->SendRequest(OLE_REQ_UI_ACTIVATED, nullptr, nullptr) != 0) return E_FAIL;
  uiActive = 1;
  return S_OK;
}

HRESULT ZTOLEDATAOBJECT::ONUIDEACTIVATE(BOOL undoable) {
  if (site != nullptr) {
    const int16_t data[4] = {static_cast<int16_t>(undoable), 0, 0, 0};
    site->SendRequest(OLE_REQ_UI_DEACTIVATED, data, nullptr);
  }
  // Cleared before MARKVIEWCHANGED, which does nothing while the object is UI active; in the other
  // order the stale picture from before the editing would stay on the screen. FRAMESETMENU with
  // zeros then puts the host's own menu back, or returns S_OK when no shared menu was installed.
  uiActive = 0;
  MARKVIEWCHANGED();
  return FRAMESETMENU(0, 0, 0);
}

HRESULT ZTOLEDATAOBJECT::ONINPLACEDEACTIVATE() {
  // The session's state is cleared before the host is told, so a host that asks back during these
  // calls already finds the object inactive.
  if (inPlaceObject != nullptr) inPlaceObject->Release();
  inPlaceObject = nullptr;
  inPlaceWindow = 0;
  inPlaceActive = 0;
  if (site != nullptr) {
    site->NotifyInPlaceLeft();
    site->NotifyChanged();
  }
  return S_OK;
}

HRESULT ZTOLEDATAOBJECT::GETWINDOWCONTEXT(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document, RECT* position,
                                          RECT* clip, OLEINPLACEFRAMEINFO* info) {
  // Both results are nulled first, so a failure leaves no stray pointers. The references are added
  // only after the last check that can fail, which means a failed call has nothing to give back.
  if (frame != nullptr) *frame = nullptr;
  if (document != nullptr) *document = nullptr;
  RECT placed{};
  RECT clipped{};
  if (site == nullptr || GetObjectRects(&placed, &clipped) != 0) return E_FAIL;
  int16_t mdi = 0;
  HWND frameWindow = 0;
  HANDLE accelerators = 0;
  int16_t acceleratorCount = 0;
  if (site->IsMdiFrame(&mdi) != 0 || site->GetFrameWindow(&frameWindow) != 0 ||
      site->GetInPlaceAccelerators(&accelerators, &acceleratorCount) != 0) {
    return E_FAIL;
  }
  if (frame != nullptr) {
    inPlaceFrame.AddRef();
    *frame = &inPlaceFrame;
  }
  if (document != nullptr) {
    inPlaceUIWindow.AddRef();
    *document = &inPlaceUIWindow;
  }

  // A control made from its state lies in its own window unless the host's
  // rectangles are relative to the object's parent.
  int16_t windowRelative = 1;
  const bool ownWindow =
      isOleControl != 0 && site->AreRectsWindowRelative(&windowRelative) == 0 && windowRelative == 0;
  HWND window = 0;
  if (ownWindow) {
    site->GetSiteWindow(&window);
  } else {
    site->GetDocumentWindow(&window);
  }
  const HDC hdc = window != 0 ? GetDC(window) : 0;
  // Only the position is converted, using the mapping of the window chosen above; the clip
  // rectangle is handed on as the host gave it. Without a window the conversion gets a zero device
  // context.
  ztoleRectToDevice(&placed, hdc);
  if (hdc != 0) ReleaseDC(window, hdc);
  if (position != nullptr) *position = placed;
  if (clip != nullptr) *clip = clipped;
  if (info != nullptr) {
    info->fMDIApp = mdi;
    info->hwndFrame = frameWindow;
    info->haccel = accelerators;
    info->cAccelEntries = acceleratorCount;
  }
  return S_OK;
}

HRESULT ZTOLEDATAOBJECT::SETACTIVEOBJECT(IOleInPlaceActiveObject* object, const char* name) {
  if (activeObject != nullptr) activeObject->Release();
  activeObject = object;
  activeObjectName = name;
  // A null object withdraws the registration. The window fields are left as they were, and
  // deactivation resets them elsewhere.
  if (object == nullptr) return S_OK;
  object->AddRef();
  activeWindow = 0;
  if (SUCCEEDED(object->GetWindow(&activeWindow)) && activeWindow != 0) {
    // The active object's window is the in-place window clicks are held to.
    inPlaceWindow = activeWindow;
    // Brings the window to the front of its siblings and changes neither its place nor its size.
    SetWindowPos(activeWindow, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  }
  return S_OK;
}

HRESULT ZTOLEDATAOBJECT::FRAMESETACTIVEOBJECT(IOleInPlaceActiveObject* object, const char* name) {
  return SETACTIVEOBJECT(object, name);
}

HRESULT ZTOLEDATAOBJECT::UIWINDOWSETACTIVEOBJECT(IOleInPlaceActiveObject* object, const char* name) {
  return SETACTIVEOBJECT(object, name);
}

HRESULT ZTOLEDATAOBJECT::FRAMEGETBORDER(RECT* border) {
  return site != nullptr && site->GetFrameRect(border) == 0 ? S_OK : E_FAIL;
}

HRESULT ZTOLEDATAOBJECT::UIWINDOWGETBORDER(RECT* border) {
  return site != nullptr && site->GetSiteWindowRect(border) == 0 ? S_OK : E_FAIL;
}

HRESULT ZTOLEDATAOBJECT::FRAMEREQUESTBORDERSPACE(const RECT* widths) {
  // This only asks whether the space could be given; FRAMESETBORDERSPACE is what takes it. No
  // widths means nothing is requested, so the answer is yes. The host gets a copy, since the
  // caller's rectangle is const.
  if (widths == nullptr) return S_OK;
  RECT asked = *widths;
  return site != nullptr && site->CheckFrameBorderSpace(&asked) == 0 ? S_OK : INPLACE_E_NOTOOLSPACE;
}

HRESULT ZTOLEDATAOBJECT::UIWINDOWREQUESTBORDERSPACE(const RECT* widths) {
  if (widths == nullptr) return S_OK;
  RECT asked = *widths;
  return site != nullptr && site->CheckDocumentBorderSpace(&asked) == 0 ? S_OK : INPLACE_E_NOTOOLSPACE;
}

HRESULT ZTOLEDATAOBJECT::FRAMESETBORDERSPACE(const RECT* widths) {
  // Null widths are passed to the host as four zeros, which asks for no border space.
  const RECT given = widths != nullptr ? *widths : RECT{};
  return site != nullptr && site->SetFrameBorderSpace(&given) == 0 ? S_OK : INPLACE_E_NOTOOLSPACE;
}

HRESULT ZTOLEDATAOBJECT::UIWINDOWSETBORDERSPACE(const RECT*) {
  // The document window's request carries no widths.
  const RECT none{};
  return site != nullptr && site->SetDocumentBorderSpace(&none) == 0 ? S_OK : INPLACE_E_NOTOOLSPACE;
}

HRESULT ZTOLEDATAOBJECT::FRAMEINSERTMENUS(HMENU menu, OLEMENUGROUPWIDTHS* widths) {
  if (site == nullptr || widths == nullptr) return E_FAIL;
  int16_t mdi = 0;
  site->IsMdiFrame(&mdi);
  // The new record is allocated before the old one is freed, so running out of memory leaves the
  // existing record in place.
  auto* record = static_cast<OleMenuRecord*>(shPoolAlloc(heap, sizeof(OleMenuRecord), ownerTag));
  if (record == nullptr) return E_FAIL;
  *record = OleMenuRecord{};
  freeMenuRecord(heap, &menuRecord);  // one left by an object that never removed its menus
  menuRecord = record;

  int16_t answer[4] = {};
  // The host answers in two steps: first the number of entries, then the entries themselves,
  // written into an array of that size. If either the memory or the second answer fails, the count
  // goes back to 0 and the loops below find nothing to insert.
  if (site->SendRequest(OLE_REQ_MENU_COUNT, nullptr, nullptr, answer) == 0) record->count = answer[0];
  if (record->count > 0) {
    const uint32_t bytes = static_cast<uint32_t>(record->count) * sizeof(OleMenuEntry);
    record->entries = static_cast<OleMenuEntry*>(shPoolAlloc(heap, bytes, ownerTag));
    if (record->entries == nullptr) {
      record->count = 0;
    } else {
      std::memset(record->entries, 0, bytes);
      if (site->SendRequest(OLE_REQ_MENU_ENTRIES, nullptr, record->entries) < 0) {
        shPoolFree(heap, record->entries);
        record->entries = nullptr;
        record->count = 0;
      }
    }
  }
  if (record->count < 0) record->count = 0;

  // The six widths alternate between host and object: 0, 2 and 4 are the host's, while 1, 3 and 5
  // are for the object and are left alone. The object needs these counts to place its own menus
  // between them.
  widths->width[0] = 0;
  widths->width[2] = 0;
  widths->width[4] = 0;
  UINT position = 0;
  const OleMenuEntry* end = record->entries + record->count;
  // The groups are inserted in a fixed order, file, container, window, whatever their order in the
  // array. One file entry, two container entries and one window entry give widths of 1, 2 and 1
  // under MDI. Without MDI the window entry counts with the container group, giving 1, 3 and 0.
  for (const OleMenuEntry* entry = record->entries; entry != end; ++entry) {
    if (entry->menu != 0 && entry->group == OLE_MENU_GROUP_FILE) {
      insertEntry(menu, *entry, &position);
      widths->width[0] = 1;
      break;
    }
  }
  for (const OleMenuEntry* entry = record->entries; entry != end; ++entry) {
    if (entry->menu == 0 || entry->group != OLE_MENU_GROUP_CONTAINER) continue;
    insertEntry(menu, *entry, &position);
    ++widths->width[2];
  }
  for (const OleMenuEntry* entry = record->entries; entry != end; ++entry) {
    if (entry->menu == 0 || entry->group != OLE_MENU_GROUP_WINDOW) continue;
    insertEntry(menu, *entry, &position);
    // Kept for FRAMESETMENU, which tells the MDI client which popup receives the list of child
    // windows.
    record->windowMenu = entry->menu;
    if (mdi != 0) {
      widths->width[4] = 1;
    } else {
      ++widths->width[2];
    }
    break;
  }
  return S_OK;
}

HRESULT ZTOLEDATAOBJECT::FRAMESETMENU(HMENU menu, HOLEMENU descriptor, HWND window) {
  // Removing a menu that was not installed is a success, so deactivation can call this without
  // checking. It also avoids asking the host for anything.
  if (menu == 0 && descriptor == 0 && sharedMenuInstalled == 0) return S_OK;
  int16_t mdi = 0;
  HWND frame = 0;
  if (site == nullptr || site->IsMdiFrame(&mdi) != 0 || site->GetFrameWindow(&frame) != 0) return E_FAIL;
  HWND client = 0;
  if (mdi != 0) {
    client = mdiClientOf(frame);
    if (client == 0) return E_FAIL;
  }
  // Either a menu or a descriptor means that the object is installing; both zero means that the
  // host's menu returns. Installing remembers the frame's present menu, and removing uses that up
  // and clears it.
  const bool installing = menu != 0 || descriptor != 0;
  HMENU toSet = 0;
  if (installing) {
    savedFrameMenu = GetMenu(frame);
    activeWindow = window;
    toSet = menu;
  } else {
    toSet = savedFrameMenu;
    activeWindow = 0;
    savedFrameMenu = 0;
  }
  // In an MDI application the menu goes in through the client window, so that it can move its
  // window list to the given popup. The second message refreshes the client's menu. Otherwise the
  // frame's menu is set directly, and a zero handle leaves it unchanged.
  if (mdi != 0 && menuRecord != nullptr) {
    SendMessage(client, WM_MDISETMENU, 0, MAKELPARAM(toSet, menuRecord->windowMenu));
    SendMessage(client, WM_MDISETMENU, 1, 0);
  } else if (toSet != 0) {
    SetMenu(frame, toSet);
  }
  sharedMenuInstalled = installing ? 1 : 0;
  DrawMenuBar(frame);
  // The descriptor tells the runtime which menu groups send their commands to the object's window;
  // a zero descriptor ends that dispatching.
  return OleSetMenuDescriptor(descriptor, frame, window, nullptr, nullptr);
}

HRESULT ZTOLEDATAOBJECT::FRAMEREMOVEMENUS(HMENU menu) {
  if (menu == 0) return S_OK;
  if (menuRecord == nullptr) return E_FAIL;
  const OleMenuEntry* end = menuRecord->entries + menuRecord->count;
  // Runs from the last item to the first because a removal shifts the later positions down.
  // RemoveMenu takes out the item without destroying its popup, so the host's submenus stay
  // usable. The object's own items do not match an entry and remain.
  for (int position = GetMenuItemCount(menu) - 1; position >= 0; --position) {
    const HMENU popup = GetSubMenu(menu, position);
    for (const OleMenuEntry* entry = menuRecord->entries; entry != end; ++entry) {
      if (popup != 0 && entry->menu == popup) RemoveMenu(menu, static_cast<UINT>(position), MF_BYPOSITION);
    }
  }
  freeMenuRecord(heap, &menuRecord);
  return S_OK;
}

HRESULT ZTOLEDATAOBJECT::ONSHOWWINDOW(BOOL) {
  if (uiActive == 0) MARKVIEWCHANGED();
  return S_OK;
}

HRESULT ZTOLEDATAOBJECT::REQUESTNEWOBJECTLAYOUT() {
  // The extent is read through view2, the newer view interface, so an object with only the older
  // one cannot be laid out this way.
  if (view2 == nullptr) return E_FAIL;
  SIZEL extent{};
  const HRESULT result = view2->GetExtent(presentationFormat.dwAspect, -1, nullptr, &extent);
  if (FAILED(result)) return result;
  RECT position{};
  RECT clip{};
  if (site == nullptr || site->GetScrolledSiteRect(&position) != 0 || site->GetClipRect(&clip) != 0) return E_FAIL;
  // The extent comes in HIMETRIC, the position in the report window's
  // pixels: only pixels are added to it.
  position.right = position.left + himetricToPixels(extent.cx, true);
  position.bottom = position.top + himetricToPixels(extent.cy, false);
  if (inPlaceObject != nullptr) inPlaceObject->SetObjectRects(&position, &clip);
  return S_OK;
}

HRESULT ZTOLEDATAOBJECT::LOCKINPLACEACTIVE(BOOL lock) {
  if (lock != 0) {
    ++inPlaceLockCount;
  } else if (inPlaceLockCount > 0) {
    --inPlaceLockCount;
    // A deactivation that was put off while locks were held is made up for when the last one goes.
    // After two locks the first unlock leaves a count of 1 and does nothing; the second reaches 0
    // and deactivates. If that fails, the pending mark stays for a later unlock.
    if (inPlaceLockPending != 0 && inPlaceLockCount == 0 && DeactivateInPlace(0) == 0) inPlaceLockPending = 0;
  }
  if (site != nullptr) site->SendRequest(lock != 0 ? OLE_REQ_INPLACE_LOCK : OLE_REQ_INPLACE_UNLOCK, nullptr, nullptr);
  return S_OK;
}

int32_t ZTOLEDATAOBJECT::SUBCLASSWINDOW(HWND window) {
  // One window at a time can be subclassed; a second request reports success and changes nothing
  // while a saved procedure exists.
  if (savedWindowProcedure != 0) return 0;
  const HGLOBAL memory = GlobalAlloc(GMEM_SHARE | GMEM_MOVEABLE, sizeof(InPlaceSubclass));
  if (memory == 0) return OLE_ERR_SUBCLASS_MEMORY;
  auto* block = static_cast<InPlaceSubclass*>(GlobalLock(memory));
  if (block == nullptr) {
    GlobalFree(memory);
    return OLE_ERR_SUBCLASS_LOCK;
  }
  block->object = this;
  // The property must be in place before the procedure is replaced, because
  // inPlaceSubclassProcedure finds its block through it and would answer 0 to messages without it.
  SetProp(window, kOleInPlaceProperty, memory);
  block->previous = SetWindowLong(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&inPlaceSubclassProcedure));
  // The earlier procedure and the memory handle are also kept in the data object, so the
  // subclassing can be undone without reading the window property.
  savedWindowProcedure = block->previous;
  windowPropertyMemory = memory;
  // Deactivation restores the procedure of the in-place window.
  inPlaceWindow = window;
  return 0;
}
