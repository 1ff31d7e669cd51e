// The window table and the life of a window: creation with its message
// sequence, destruction (WM_DESTROY from the window down, WM_NCDESTROY from
// the deepest child up), the parent, owner and sibling relations, window
// words and longs, properties and window text.
#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "platform/user/dialogs/menu.h"
#include "platform/user/input/input.h"
#include "platform/user/messages/message_spy.h"
#include "platform/user/messages/queue_internal.h"
#include "platform/user/paint/paint.h"
#include "platform/user/paint/system_metrics.h"
#include "platform/user/windows/resource_name.h"
#include "platform/user/windows/user_handles.h"
#include "platform/user/windows/window_internal.h"

namespace {

// Keeps the window records in one table that owns them, while parent, owner and child links are
// stored as handles and resolved through findWindow. CreateWindowEx has makeWindow store and link
// a record, then sends the creation messages; DestroyWindow sends the closing ones and lets
// freeWindow erase the record. A window procedure or callback can destroy windows while it runs,
// so a record pointer may be stale after a message is sent and the handle has to be looked up
// again. For the same reason, loops that call out walk a copy of the child list.
std::unordered_map<HWND, std::unique_ptr<Window>>& windowTable() {
  static std::unordered_map<HWND, std::unique_ptr<Window>> table;
  return table;
}

// Where top-level windows asking for the default position go, and their
// default size.
constexpr int defaultLeft = 32;
constexpr int defaultTop = 24;

// Leaves window.parent as it was; the callers either link the window elsewhere or erase its record
// next.
void unlinkFromParent(Window& window) {
  Window* parent = findWindow(window.parent);
  if (!parent) return;
  auto& siblings = parent->children;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), window.handle), siblings.end());
}

// Children go to the end of the list, so GW_CHILD finds the oldest; other windows go to the front,
// so the newest comes first. A window that already has a parent must be unlinked first, or it
// would be listed twice.
void linkToParent(Window& window, Window& parent) {
  window.parent = parent.handle;
  if (window.style & WS_CHILD) {
    parent.children.push_back(window.handle);
    return;
  }
  parent.children.insert(parent.children.begin(), window.handle);
}

void applyDefaultPlacement(CREATESTRUCT& create, bool child) {
  // CW_USEDEFAULT in x replaces y as well, and in cx it replaces cy, whatever those held. On a 640
  // by 480 screen the default size is 480 by 360.
  if (create.x == CW_USEDEFAULT) {
    create.x = child ? 0 : defaultLeft;
    create.y = child ? 0 : defaultTop;
  }
  if (create.cx == CW_USEDEFAULT) {
    create.cx = child ? 0 : GetSystemMetrics(SM_CXSCREEN) * 3 / 4;
    create.cy = child ? 0 : GetSystemMetrics(SM_CYSCREEN) * 3 / 4;
  }
}

// Framed and overlapped windows take their size limits from
// WM_GETMINMAXINFO before anything else is sent.
void applySizeLimits(HWND hwnd, CREATESTRUCT& create) {
  // A thick frame is enough to ask; without one, only a window that is neither a pop-up nor a
  // child does.
  if (!(create.style & WS_THICKFRAME) && (create.style & (WS_POPUP | WS_CHILD))) return;
  int frameX = GetSystemMetrics(SM_CXFRAME);
  int frameY = GetSystemMetrics(SM_CYFRAME);
  MINMAXINFO info{};
  // A maximised window hangs over each screen edge by its frame: with a frame of 4 on a 640-wide
  // screen it is 648 wide and starts at -4.
  info.ptMaxSize = POINT{GetSystemMetrics(SM_CXSCREEN) + 2 * frameX, GetSystemMetrics(SM_CYSCREEN) + 2 * frameY};
  info.ptMaxPosition = POINT{-frameX, -frameY};
  info.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
  info.ptMaxTrackSize = info.ptMaxSize;
  SendMessage(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  // The procedure may answer with a maximum below the minimum, and std::clamp needs its bounds in
  // order. The minimum then wins: limits of 100 and 50 give 100.
  create.cx = std::clamp(create.cx, info.ptMinTrackSize.x, std::max(info.ptMinTrackSize.x, info.ptMaxTrackSize.x));
  create.cy = std::clamp(create.cy, info.ptMinTrackSize.y, std::max(info.ptMinTrackSize.y, info.ptMaxTrackSize.y));
}

// Returns nullptr once the handles are used up. The record is in the table and linked to its
// parent before any message is sent, so the handle already works inside the first one.
Window* makeWindow(const std::shared_ptr<WindowClass>& windowClass, const CREATESTRUCT& create, Window& parent,
                   HWND owner) {
  HWND handle = allocateUserHandle();
  if (handle == 0) return nullptr;
  auto window = std::make_unique<Window>();
  window->handle = handle;
  window->windowClass = windowClass;
  window->proc = windowClass->proc;
  // The visible bit is held back so that the window counts as hidden until CreateWindowEx shows it
  // as its last step.
  window->style = static_cast<DWORD>(create.style) & ~WS_VISIBLE;
  // A window with neither WS_CHILD nor WS_POPUP gets a caption even if its style, such as 0, did
  // not ask for one.
  if (!(window->style & (WS_CHILD | WS_POPUP))) window->style |= WS_CAPTION | WS_CLIPSIBLINGS;
  window->exStyle = create.dwExStyle;
  window->owner = owner;
  window->instance = create.hInstance;
  if (window->style & WS_CHILD) {
    // For a child, the menu argument carries its id, not a menu handle; this is why freeWindow
    // destroys menus only for other windows.
    window->id = static_cast<WORD>(create.hMenu);
  } else {
    window->menu = create.hMenu;
  }
  window->rect = RECT{create.x, create.y, create.x + create.cx, create.y + create.cy};
  window->client = window->rect;
  window->extra = ExtraBytes(windowClass->windowExtraCount);
  // Taken before the move empties the unique_ptr. The record itself stays at this address even
  // when the table grows.
  Window* made = window.get();
  windowTable()[handle] = std::move(window);
  linkToParent(*made, parent);
  ++windowClass->windowCount;
  return made;
}

// The last step of destruction: children first, then WM_NCDESTROY, then the
// record goes and the handle is dead for good.
void freeWindow(HWND hwnd) {
  Window* window = findWindow(hwnd);
  if (!window) return;
  // Descendants reached by the recursion are marked too, so a DestroyWindow call from their last
  // messages returns FALSE.
  window->destroying = true;
  // A copy is needed, because each freed child takes itself out of window->children.
  for (HWND child : std::vector<HWND>(window->children)) freeWindow(child);
  SendMessage(hwnd, WM_NCDESTROY, 0, 0);
  window = findWindow(hwnd);
  if (!window) return;
  if (!(window->style & WS_CHILD) && window->menu) DestroyMenu(window->menu);
  killWindowTimers(hwnd);
  forgetFocusWindow(hwnd);
  forgetCaretWindow(hwnd);
  forgetClipboardWindow(hwnd);
  forgetSystemMenu(hwnd);
  forgetWindowDCs(hwnd);
  unlinkFromParent(*window);
  --window->windowClass->windowCount;
  // Erasing deletes the record, so it comes after the unlinking and the class count, which both
  // still use it.
  windowTable().erase(hwnd);
}

// Only sends messages; the records stay until freeWindow. The child list is read after the send,
// because a procedure may destroy its own children in WM_DESTROY.
void sendDestroyMessages(HWND hwnd) {
  SendMessage(hwnd, WM_DESTROY, 0, 0);
  Window* window = findWindow(hwnd);
  if (!window) return;
  for (HWND child : std::vector<HWND>(window->children))
    if (IsWindow(child)) sendDestroyMessages(child);
}

void notifyParent(HWND hwnd, UINT event) {
  Window* window = findWindow(hwnd);
  // Top-level windows and children with WS_EX_NOPARENTNOTIFY send nothing.
  if (!window || !(window->style & WS_CHILD) || (window->exStyle & WS_EX_NOPARENTNOTIFY)) return;
  SendMessage(window->parent, WM_PARENTNOTIFY, event, MAKELPARAM(hwnd, window->id));
}

void destroyOwnedWindows(HWND owner) {
  // Owned windows are linked under the desktop, not under their owner, so the top-level list is
  // searched. Each DestroyWindow call repeats the search for its own window, so chains of owners
  // go as well.
  for (HWND top : std::vector<HWND>(desktopWindow().children)) {
    Window* window = findWindow(top);
    if (window && window->owner == owner && !window->destroying) DestroyWindow(top);
  }
}

// Goes depth first: a child, its descendants, then the next sibling. False means that the callback
// asked to stop, and it passes up through all levels; an unknown parent counts as a finished walk.
bool enumerateChildren(HWND parent, WNDENUMPROC proc, LPARAM data) {
  Window* window = findWindow(parent);
  if (!window) return true;
  for (HWND child : std::vector<HWND>(window->children)) {
    if (!IsWindow(child)) continue;
    if (!proc(child, data)) return false;
    if (!enumerateChildren(child, proc, data)) return false;
  }
  return true;
}

// Numbers and texts share one set of keys, so the number 5 and the text "#5" name the same
// property.
auto findProperty(Window& window, LPCSTR name) {
  std::string key = nameKey(name);
  return std::find_if(window.properties.begin(), window.properties.end(),
                      [&key](const auto& property) { return property.first == key; });
}

}  // namespace

// Gives nullptr for 0 and for handles not in the table. The pointer is good only until freeWindow
// erases the record.
Window* findWindow(HWND hwnd) {
  if (hwnd == 0) return nullptr;
  auto& table = windowTable();
  auto found = table.find(hwnd);
  return found == table.end() ? nullptr : found->second.get();
}

Window& desktopWindow() {
  // Made on first use and kept from then on. It has a normal handle and table entry, so walks up
  // the parent links reach a real record, while IsWindow and DestroyWindow turn it away.
  static Window* desktop = [] {
    auto window = std::make_unique<Window>();
    window->handle = allocateUserHandle();
    window->style = WS_VISIBLE | WS_CLIPCHILDREN;
    window->proc = DefWindowProc;
    window->windowClass = std::make_shared<WindowClass>();
    window->windowClass->name = "#32769";
    window->rect = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    window->client = window->rect;
    Window* made = window.get();
    windowTable()[made->handle] = std::move(window);
    return made;
  }();
  return *desktop;
}

bool isTopLevel(const Window& window) { return window.parent == desktopWindow().handle; }

// A top-level window gives itself, and an unknown handle gives 0.
HWND topLevelOf(HWND hwnd) {
  Window* window = findWindow(hwnd);
  while (window && window->parent && !isTopLevel(*window)) window = findWindow(window->parent);
  return window ? window->handle : 0;
}

POINT clientOriginOnScreen(const Window& window) {
  // Client rectangles are relative to the parent's client area, so the corners along the chain add
  // up: 10 inside a parent whose client starts at 101 gives 111.
  POINT origin{window.client.left, window.client.top};
  for (Window* parent = findWindow(window.parent); parent; parent = findWindow(parent->parent)) {
    origin.x += parent->client.left;
    origin.y += parent->client.top;
  }
  return origin;
}

bool isShownOnScreen(const Window& window) {
  for (const Window* current = &window; current; current = findWindow(current->parent))
    if (!(current->style & WS_VISIBLE)) return false;
  return true;
}

HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
  auto windowClass = findClass(className, instance);
  if (!windowClass) return 0;
  bool child = (style & WS_CHILD) != 0;
  // A child must name an existing parent, since findWindow(0) gives nullptr. For other windows the
  // argument is optional and only determines the owner.
  Window* parentWindow = child ? findWindow(parent) : &desktopWindow();
  if (!parentWindow || (!child && parent && !IsWindow(parent))) return 0;
  HWND owner = child ? 0 : topLevelOf(parent);
  CREATESTRUCT create{param, instance, menu, child ? parent : owner, height, width, y, x,
                      static_cast<LONG>(style), windowName, className, exStyle};
  applyDefaultPlacement(create, child);
  Window* window = makeWindow(windowClass, create, *parentWindow, owner);
  if (!window) return 0;
  HWND hwnd = window->handle;
  applySizeLimits(hwnd, create);
  // The answer to WM_GETMINMAXINFO may have changed the size in create, so the rectangle is set
  // again before WM_NCCREATE.
  if (Window* sized = findWindow(hwnd)) sized->rect = RECT{create.x, create.y, create.x + create.cx, create.y + create.cy};
  // WM_NCCREATE refuses with 0, WM_CREATE with -1. Either way the window gets WM_NCDESTROY from
  // freeWindow but no WM_DESTROY.
  if (!SendMessage(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create))) {
    freeWindow(hwnd);
    return 0;
  }
  recalculateClient(hwnd);
  if (SendMessage(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
    freeWindow(hwnd);
    return 0;
  }
  window = findWindow(hwnd);
  if (!window) return 0;
  // Copied, because WM_SIZE may end the window and its record, and WM_MOVE still needs the
  // position.
  RECT client = window->client;
  SendMessage(hwnd, WM_SIZE, SIZE_RESTORED,
              MAKELPARAM(static_cast<WORD>(client.right - client.left), static_cast<WORD>(client.bottom - client.top)));
  if (!IsWindow(hwnd)) return 0;
  SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(client.left), static_cast<WORD>(client.top)));
  notifyParent(hwnd, WM_CREATE);
  if (!IsWindow(hwnd)) return 0;
  if (style & WS_VISIBLE) ShowWindow(hwnd, SW_SHOW);
  // Showing the window sends messages too, so it may be gone by now.
  return IsWindow(hwnd) ? hwnd : 0;
}

HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width, int height,
                  HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
  return CreateWindowEx(0, className, windowName, style, x, y, width, height, parent, menu, instance, param);
}

BOOL DestroyWindow(HWND hwnd) {
  Window* window = findWindow(hwnd);
  // The flag turns away a second call made from the window's own closing messages.
  if (!window || window->destroying || hwnd == desktopWindow().handle) return FALSE;
  window->destroying = true;
  bool child = (window->style & WS_CHILD) != 0;
  notifyParent(hwnd, WM_DESTROY);
  if (window->style & WS_VISIBLE) {
    if (child) {
      ShowWindow(hwnd, SW_HIDE);
    } else {
      SetWindowPos(hwnd, 0, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
    }
  }
  // The window may have been ended by a procedure during the steps above; it is gone as requested,
  // so this counts as success.
  if (!IsWindow(hwnd)) return TRUE;
  if (!child) destroyOwnedWindows(hwnd);
  moveFocusAwayFrom(hwnd);
  // This must happen while the record is still in the table, since IsChild climbs from the capture
  // window through the parent links.
  if (GetCapture() == hwnd || IsChild(hwnd, GetCapture())) ReleaseCapture();
  if (IsWindow(hwnd)) sendDestroyMessages(hwnd);
  // No check is needed before this call: freeWindow returns at once for a handle that is already
  // gone.
  freeWindow(hwnd);
  return TRUE;
}

BOOL IsWindow(HWND hwnd) {
  Window* window = findWindow(hwnd);
  return window != nullptr && window->handle != desktopWindow().handle;
}

HWND GetParent(HWND hwnd) {
  Window* window = findWindow(hwnd);
  if (!window) return 0;
  if (window->style & WS_CHILD) return window->parent;
  // An overlapped window gives 0 even when it has an owner; GetWindow with GW_OWNER still returns
  // that owner.
  return (window->style & WS_POPUP) ? window->owner : 0;
}

HWND SetParent(HWND hwnd, HWND newParent) {
  Window* window = findWindow(hwnd);
  Window* parent = newParent ? findWindow(newParent) : &desktopWindow();
  // Placing a window under itself or its own descendant would close the parent links into a loop,
  // and walks up the chain would never end.
  if (!window || !parent || hwnd == newParent || IsChild(hwnd, newParent)) return 0;
  // A former top-level window gives 0, the same value as a failure, so callers cannot tell the two
  // apart by the result.
  HWND old = window->parent == desktopWindow().handle ? 0 : window->parent;
  bool visible = (window->style & WS_VISIBLE) != 0;
  if (visible) ShowWindow(hwnd, SW_HIDE);
  window = findWindow(hwnd);
  if (!window) return 0;
  unlinkFromParent(*window);
  linkToParent(*window, *parent);
  if (visible) ShowWindow(hwnd, SW_SHOWNA);
  return old;
}

// A window is not its own child, and the climb ends at the first window without WS_CHILD.
BOOL IsChild(HWND parent, HWND hwnd) {
  Window* window = findWindow(hwnd);
  if (!window || parent == 0) return FALSE;
  while (window && (window->style & WS_CHILD)) {
    if (window->parent == parent) return TRUE;
    window = findWindow(window->parent);
  }
  return FALSE;
}

HWND GetWindow(HWND hwnd, UINT relation) {
  Window* window = findWindow(hwnd);
  if (!window) return 0;
  if (relation == GW_CHILD) return window->children.empty() ? 0 : window->children.front();
  if (relation == GW_OWNER) return window->owner;
  Window* parent = findWindow(window->parent);
  if (!parent) return 0;
  const auto& siblings = parent->children;
  auto self = std::find(siblings.begin(), siblings.end(), hwnd);
  switch (relation) {
    case GW_HWNDFIRST: return siblings.front();
    case GW_HWNDLAST: return siblings.back();
    // With siblings a and b in that order, the next of a is b and the next of b is 0.
    case GW_HWNDNEXT: return (self == siblings.end() || self + 1 == siblings.end()) ? 0 : *(self + 1);
    case GW_HWNDPREV: return (self == siblings.end() || self == siblings.begin()) ? 0 : *(self - 1);
    default: return 0;
  }
}

HWND GetNextWindow(HWND hwnd, UINT relation) { return GetWindow(hwnd, relation); }

HWND GetTopWindow(HWND hwnd) { return GetWindow(hwnd ? hwnd : desktopWindow().handle, GW_CHILD); }

HWND GetDesktopWindow() { return desktopWindow().handle; }

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM data) {
  return enumerateChildren(parent, proc, data) ? TRUE : FALSE;
}

BOOL EnumWindows(WNDENUMPROC proc, LPARAM data) {
  for (HWND top : std::vector<HWND>(desktopWindow().children))
    if (IsWindow(top) && !proc(top, data)) return FALSE;
  return TRUE;
}

HWND FindWindow(LPCSTR className, LPCSTR windowName) {
  for (HWND top : desktopWindow().children) {
    Window* window = findWindow(top);
    if (!window) continue;
    // A null class name or title matches any window. Class names compare case-blind but titles
    // exactly, and the first match from the front of the list is returned.
    if (className && upperCased(window->windowClass->name) != nameKey(className)) continue;
    if (windowName && window->text != windowName) continue;
    return top;
  }
  return 0;
}

WORD GetWindowWord(HWND hwnd, int index) {
  Window* window = findWindow(hwnd);
  if (!window) return 0;
  switch (index) {
    case GWW_HINSTANCE: return window->instance;
    case GWW_HWNDPARENT: return (window->style & WS_CHILD) ? window->parent : window->owner;
    case GWW_ID: return window->id;
    default: return window->extra.word(index);
  }
}

WORD SetWindowWord(HWND hwnd, int index, WORD value) {
  Window* window = findWindow(hwnd);
  if (!window) return 0;
  WORD old = GetWindowWord(hwnd, index);
  switch (index) {
    case GWW_HINSTANCE: window->instance = value; return old;
    case GWW_ID: window->id = value; return old;
    case GWW_HWNDPARENT:
      // A child's parent is left alone, because changing it here would not update the parents'
      // child lists; SetParent does both.
      if (!(window->style & WS_CHILD)) window->owner = value;
      return old;
    default: return window->extra.setWord(index, value);
  }
}

LONG_PTR GetWindowLong(HWND hwnd, int index) {
  Window* window = findWindow(hwnd);
  if (!window) return 0;
  switch (index) {
    case GWL_WNDPROC: return reinterpret_cast<LONG_PTR>(window->proc);
    // The cast through LONG extends the sign, so a style with the top bit set, such as WS_POPUP,
    // reads as a negative number, as a 32-bit long would.
    case GWL_STYLE: return static_cast<LONG_PTR>(static_cast<LONG>(window->style));
    case GWL_EXSTYLE: return static_cast<LONG_PTR>(window->exStyle);
    default: return window->extra.longValue(index);
  }
}

LONG_PTR SetWindowLong(HWND hwnd, int index, LONG_PTR value) {
  Window* window = findWindow(hwnd);
  if (!window) return 0;
  LONG_PTR old = GetWindowLong(hwnd, index);
  switch (index) {
    case GWL_WNDPROC:
      // A zero is ignored, so the window keeps a procedure that can be called.
      if (value) window->proc = reinterpret_cast<WNDPROC>(value);
      return old;
    // Only the bits change: nothing is sent, and a changed WS_CHILD does not move the window in
    // its parent's list.
    case GWL_STYLE: window->style = static_cast<DWORD>(value); return old;
    case GWL_EXSTYLE: window->exStyle = static_cast<DWORD>(value); return old;
    default: return window->extra.setLong(index, value);
  }
}

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return proc ? proc(hwnd, message, wParam, lParam) : 0;
}

BOOL SetProp(HWND hwnd, LPCSTR name, HANDLE value) {
  Window* window = findWindow(hwnd);
  if (!window || name == nullptr) return FALSE;
  auto found = findProperty(*window, name);
  if (found != window->properties.end()) {
    // Overwriting in place keeps each key in the list once, so RemoveProp has a single entry to
    // erase.
    found->second = value;
    return TRUE;
  }
  window->properties.emplace_back(nameKey(name), value);
  return TRUE;
}

HANDLE GetProp(HWND hwnd, LPCSTR name) {
  Window* window = findWindow(hwnd);
  if (!window || name == nullptr) return 0;
  auto found = findProperty(*window, name);
  // A stored 0 and a missing property look the same to the caller.
  return found == window->properties.end() ? 0 : found->second;
}

HANDLE RemoveProp(HWND hwnd, LPCSTR name) {
  Window* window = findWindow(hwnd);
  if (!window || name == nullptr) return 0;
  auto found = findProperty(*window, name);
  if (found == window->properties.end()) return 0;
  HANDLE value = found->second;
  window->properties.erase(found);
  return value;
}

BOOL SetWindowText(HWND hwnd, LPCSTR text) {
  if (!IsWindow(hwnd)) return FALSE;
  // The text travels as a message, so a subclass procedure can see or change it. TRUE means only
  // that the window existed, not that the text was taken.
  SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
  return TRUE;
}

int GetWindowText(HWND hwnd, LPSTR buffer, int size) {
  if (size <= 0 || !IsWindow(hwnd)) return 0;
  // Ended first, so the caller has a valid empty string even if the procedure does not answer
  // WM_GETTEXT.
  buffer[0] = '\0';
  return static_cast<int>(SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND hwnd) { return static_cast<int>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0)); }
