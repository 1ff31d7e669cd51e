// Window classes: registration, lookup as Windows 3.1 does it (the caller's
// own classes, then global ones, then the system's), class words and longs.
#include <algorithm>
#include <cstring>

#include "platform/copy_text.h"
#include "platform/user/input/input.h"
#include "platform/user/windows/resource_name.h"
#include "platform/user/windows/user_atoms.h"
#include "platform/user/windows/window_internal.h"

namespace {

// The list is built on the first call, and callers append to and erase from it through the
// reference. Window records hold their class by shared pointer, so erasing an entry does not free
// a class that something still holds.
std::vector<std::shared_ptr<WindowClass>>& classes() {
  static std::vector<std::shared_ptr<WindowClass>> registered;
  return registered;
}

bool isGlobal(const WindowClass& windowClass) { return (windowClass.style & CS_GLOBALCLASS) || windowClass.system; }

// A class name: text, or an atom given with MAKEINTATOM.
std::string className(LPCSTR name) {
  if (!isNumericName(name)) return name;
  return userAtomName(numericName(name));
}

// `key` must already be upper-cased, because only the candidate's name is folded here. In the
// system pass the instance is ignored; otherwise a class matches by its instance or by being
// global, and the earliest registered match wins.
std::shared_ptr<WindowClass> findRegistered(const std::string& key, HINSTANCE instance, bool system) {
  for (const auto& candidate : classes()) {
    if (upperCased(candidate->name) != key || candidate->system != system) continue;
    if (system || candidate->instance == instance || isGlobal(*candidate)) return candidate;
  }
  return nullptr;
}

std::shared_ptr<WindowClass> classOf(HWND hwnd) {
  Window* window = findWindow(hwnd);
  return window ? window->windowClass : nullptr;
}

}  // namespace

std::shared_ptr<WindowClass> findClass(LPCSTR name, HINSTANCE instance) {
  // The predefined classes must be in the list before the search, or the last step below would
  // have nothing to find.
  registerSystemClasses();
  if (name == nullptr) return nullptr;
  std::string key = upperCased(className(name));
  if (key.empty()) return nullptr;
  // Private classes of the instance come first, wherever they stand in the list. Suppose instance
  // 1 registers a private name and instance 2 later registers the same name as a global class:
  // instance 1 still finds its own, and other instances get the global one.
  for (const auto& candidate : classes())
    if (!candidate->system && !isGlobal(*candidate) && candidate->instance == instance &&
        upperCased(candidate->name) == key)
      return candidate;
  // Private classes of this instance were ruled out by the loop above, so only global classes can
  // still match here.
  if (auto global = findRegistered(key, instance, false)) return global;
  return findRegistered(key, instance, true);
}

ATOM RegisterClass(const WNDCLASS* wndClass) {
  registerSystemClasses();
  if (!wndClass || !wndClass->lpfnWndProc || !wndClass->lpszClassName) return 0;
  if (wndClass->cbClsExtra < 0 || wndClass->cbWndExtra < 0) return 0;
  std::string name = className(wndClass->lpszClassName);
  std::string key = upperCased(name);
  for (const auto& existing : classes()) {
    // Predefined classes do not block a name. A program may register its own class under such a
    // name, and findClass then finds that one before the system's.
    if (existing->system || upperCased(existing->name) != key) continue;
    // An existing global class blocks the name for every instance, while a private one blocks it
    // only for the instance that registered it.
    if (existing->instance == wndClass->hInstance || isGlobal(*existing)) return 0;
  }
  auto windowClass = std::make_shared<WindowClass>();
  windowClass->atom = userAtom(name);
  windowClass->name = name;
  windowClass->style = wndClass->style;
  windowClass->proc = wndClass->lpfnWndProc;
  windowClass->classExtraCount = wndClass->cbClsExtra;
  windowClass->windowExtraCount = wndClass->cbWndExtra;
  windowClass->instance = wndClass->hInstance;
  windowClass->icon = wndClass->hIcon;
  windowClass->cursor = wndClass->hCursor;
  windowClass->background = wndClass->hbrBackground;
  // A numeric menu name is a small number in a pointer's place; copying it as text would read from
  // that address.
  if (wndClass->lpszMenuName && !isNumericName(wndClass->lpszMenuName)) windowClass->menuName = wndClass->lpszMenuName;
  windowClass->extra = ExtraBytes(wndClass->cbClsExtra);
  classes().push_back(windowClass);
  return windowClass->atom;
}

// There is no check for duplicates here. The class extra bytes, instance and background keep their
// defaults of zero, and CS_GLOBALCLASS is added whatever `style` holds.
void registerSystemClass(LPCSTR name, UINT style, WNDPROC proc, int windowExtraCount, LPCSTR cursor) {
  auto windowClass = std::make_shared<WindowClass>();
  windowClass->atom = userAtom(name);
  windowClass->name = name;
  windowClass->style = style | CS_GLOBALCLASS;
  windowClass->proc = proc;
  windowClass->windowExtraCount = windowExtraCount;
  windowClass->cursor = LoadCursor(0, cursor);
  windowClass->system = true;
  classes().push_back(windowClass);
}

// The instance must match exactly, so even a global class can be removed only by the instance that
// registered it, and predefined classes are not removed at all.
BOOL UnregisterClass(LPCSTR name, HINSTANCE instance) {
  if (name == nullptr) return FALSE;
  std::string key = upperCased(className(name));
  auto& registered = classes();
  for (auto it = registered.begin(); it != registered.end(); ++it) {
    const WindowClass& candidate = **it;
    if (candidate.system || candidate.instance != instance || upperCased(candidate.name) != key) continue;
    // A class with windows stays registered, so their class can still be found by name.
    if (candidate.windowCount > 0) return FALSE;
    registered.erase(it);
    return TRUE;
  }
  return FALSE;
}

BOOL GetClassInfo(HINSTANCE instance, LPCSTR name, WNDCLASS* wndClass) {
  auto found = findClass(name, instance);
  if (!found) return FALSE;
  wndClass->style = found->style;
  wndClass->lpfnWndProc = found->proc;
  wndClass->cbClsExtra = found->classExtraCount;
  wndClass->cbWndExtra = found->windowExtraCount;
  wndClass->hInstance = found->instance;
  wndClass->hIcon = found->icon;
  wndClass->hCursor = found->cursor;
  wndClass->hbrBackground = found->background;
  // This pointer leads into the class record, so it must not be used once the class is gone. The
  // class name below is simply the caller's own pointer handed back, with the caller's spelling or
  // atom.
  wndClass->lpszMenuName = found->menuName.empty() ? nullptr : found->menuName.c_str();
  wndClass->lpszClassName = name;
  return TRUE;
}

int GetClassName(HWND hwnd, LPSTR buffer, int size) {
  auto windowClass = classOf(hwnd);
  // The size is tested before the cast below, since a negative int would turn into a huge size_t.
  if (!windowClass || size <= 0) return 0;
  return static_cast<int>(copyTextToBuffer(windowClass->name, buffer, static_cast<size_t>(size)));
}

WORD GetClassWord(HWND hwnd, int index) {
  auto windowClass = classOf(hwnd);
  if (!windowClass) return 0;
  switch (index) {
    case GCW_HBRBACKGROUND: return windowClass->background;
    case GCW_HCURSOR: return windowClass->cursor;
    case GCW_HICON: return windowClass->icon;
    case GCW_HMODULE: return windowClass->instance;
    case GCW_CBWNDEXTRA: return static_cast<WORD>(windowClass->windowExtraCount);
    case GCW_CBCLSEXTRA: return static_cast<WORD>(windowClass->classExtraCount);
    case GCW_STYLE: return static_cast<WORD>(windowClass->style);
    case GCW_ATOM: return windowClass->atom;
    default: return windowClass->extra.word(index);
  }
}

WORD SetClassWord(HWND hwnd, int index, WORD value) {
  auto windowClass = classOf(hwnd);
  if (!windowClass) return 0;
  // The old value has to be read before the switch overwrites the field.
  WORD old = GetClassWord(hwnd, index);
  switch (index) {
    case GCW_HBRBACKGROUND: windowClass->background = value; break;
    case GCW_HCURSOR: windowClass->cursor = value; break;
    case GCW_HICON: windowClass->icon = value; break;
    // The whole style is replaced by the 16-bit value. Clearing CS_GLOBALCLASS (0x4000) this way
    // hides a class that is not predefined from other instances in findClass.
    case GCW_STYLE: windowClass->style = value; break;
    // The module, atom and byte count indexes have no case above, so they arrive here as negative
    // offsets and leave those fields untouched.
    default: return windowClass->extra.setWord(index, value);
  }
  return old;
}

LONG_PTR GetClassLong(HWND hwnd, int index) {
  auto windowClass = classOf(hwnd);
  if (!windowClass) return 0;
  if (index == GCL_WNDPROC) return reinterpret_cast<LONG_PTR>(windowClass->proc);
  return windowClass->extra.longValue(index);
}

LONG_PTR SetClassLong(HWND hwnd, int index, LONG_PTR value) {
  auto windowClass = classOf(hwnd);
  if (!windowClass) return 0;
  if (index == GCL_WNDPROC) {
    LONG_PTR old = reinterpret_cast<LONG_PTR>(windowClass->proc);
    // A zero value leaves the procedure in place, which keeps the rule from RegisterClass that a
    // class has one. The current procedure is returned either way.
    if (value) windowClass->proc = reinterpret_cast<WNDPROC>(value);
    return old;
  }
  return windowClass->extra.setLong(index, value);
}
