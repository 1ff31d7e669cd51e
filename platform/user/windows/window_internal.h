// The window manager's own records: classes, windows and the table that
// maps handles to them. Only the USER sources include this; everything else
// goes through the handle functions of window.h.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/gdi/region.h"
#include "platform/gdi/surface.h"
#include "platform/user/windows/extra_bytes.h"
#include "platform/user/windows/window.h"

struct WindowClass {
  ATOM atom = 0;
  std::string name;
  UINT style = 0;
  WNDPROC proc = nullptr;
  int classExtraCount = 0;
  int windowExtraCount = 0;
  HINSTANCE instance = 0;
  HICON icon = 0;
  HCURSOR cursor = 0;
  HBRUSH background = 0;
  std::string menuName;
  ExtraBytes extra;
  bool system = false;  // one of the predefined control classes
  int windowCount = 0;
};

// State a built-in window procedure keeps with its window (a control's
// text and selection, a dialog's result); freed with the window.
struct WindowData {
  virtual ~WindowData() = default;
};

struct ScrollBarState {
  int minimum = 0;
  int maximum = 100;
  int position = 0;
};

struct Window {
  HWND handle = 0;
  std::shared_ptr<WindowClass> windowClass;
  WNDPROC proc = nullptr;
  DWORD style = 0;
  DWORD exStyle = 0;
  std::string text;
  HWND parent = 0;              // the desktop for top-level windows
  HWND owner = 0;
  std::vector<HWND> children;   // front of the Z order first
  WORD id = 0;
  HMENU menu = 0;
  HINSTANCE instance = 0;
  RECT rect{0, 0, 0, 0};        // window rectangle, parent's client coordinates
  RECT client{0, 0, 0, 0};      // client rectangle, parent's client coordinates
  ExtraBytes extra;
  std::vector<std::pair<std::string, HANDLE>> properties;
  Region update;                // client coordinates
  bool eraseNeeded = false;
  bool frameNeeded = false;     // the non-client area waits for WM_NCPAINT
  std::shared_ptr<Surface> surface;  // top-level windows: the pixels of the window rectangle
  bool destroying = false;
  ScrollBarState horizontalBar;
  ScrollBarState verticalBar;
  RECT restoreRect{0, 0, 0, 0};  // the rectangle before minimizing or maximizing
  std::unique_ptr<WindowData> data;
};

// The window behind a handle, or nullptr for a destroyed or unknown one.
// Pointers stay valid until the window is destroyed; code that sends a
// message looks the window up again afterwards.
Window* findWindow(HWND hwnd);

// The desktop window, the root of every tree (made on first use).
Window& desktopWindow();

// Top-level windows: the children of the desktop.
bool isTopLevel(const Window& window);

// The top-level window that holds `hwnd` (itself when it is top-level).
HWND topLevelOf(HWND hwnd);

// The screen position of a window's client origin.
POINT clientOriginOnScreen(const Window& window);

// True when the window and all its ancestors have WS_VISIBLE.
bool isShownOnScreen(const Window& window);

// The data a built-in procedure keeps with the window, or nullptr when it
// holds none of type T (a procedure that did not make it, or another kind).
template <typename T>
T* windowData(HWND hwnd) {
  Window* window = findWindow(hwnd);
  return window ? dynamic_cast<T*>(window->data.get()) : nullptr;
}

// The window under a screen point, as WindowFromPoint finds it, passing
// through the windows of `passThrough` to what lies beneath them.
HWND windowAtPoint(POINT point, const std::vector<HWND>& passThrough);

// Sizes of the frame of a window of `style` around its client area.
RECT frameInsets(DWORD style, DWORD exStyle, bool hasMenuBar);

// Recomputes the client rectangle from the window rectangle through
// WM_NCCALCSIZE.
void recalculateClient(HWND hwnd);

// The default handling of WM_WINDOWPOSCHANGED: WM_MOVE and WM_SIZE when
// the client area moved or changed size.
void sendSizeAndMove(HWND hwnd, const WINDOWPOS& pos);

// The state behind SB_CTL: the range and position of a scroll-bar control,
// nullptr for any other window.
ScrollBarState* scrollBarControlState(HWND hwnd);

// Draws a scroll bar of `state` filling `rect` (coordinates of `hdc`): the
// arrows, the track in `track`, and the thumb unless the range is empty.
void drawScrollBar(HDC hdc, const RECT& rect, bool vertical, const ScrollBarState& state, HBRUSH track);

// Follows a press on a scroll bar (SB_HORZ or SB_VERT of `hwnd`, or the
// SB_CTL control `hwnd`) at `screenPoint` until the button is released,
// sending the scroll messages a person's press and drag make.
void trackScrollBar(HWND hwnd, int bar, POINT screenPoint);

// Finds a class visible from `instance` (its own, global, then system).
std::shared_ptr<WindowClass> findClass(LPCSTR name, HINSTANCE instance);

// Makes the predefined control classes known (once).
void registerSystemClasses();

// Registers a predefined class: global, with the given procedure and window
// extra bytes.
void registerSystemClass(LPCSTR name, UINT style, WNDPROC proc, int windowExtraCount, LPCSTR cursor);

// What each module forgets when a window is destroyed: focus, activation
// and capture; the caret; the clipboard's owner and opener; the DCs handed
// out for it.
void forgetFocusWindow(HWND hwnd);
void forgetCaretWindow(HWND hwnd);
void forgetClipboardWindow(HWND hwnd);
void forgetSystemMenu(HWND hwnd);
void forgetWindowDCs(HWND hwnd);

// Marks the non-client area of a window that has one (a frame, caption,
// menu bar or scroll bar) for painting: the next BeginPaint sends
// WM_NCPAINT first.
void invalidateFrame(HWND hwnd);

// True when the window waits for WM_PAINT: its update region or its frame.
bool needsPaint(const Window& window);

// Paints the non-client area of `hwnd` on its window DC, with the caption
// and frame in their active or inactive colours: DefWindowProc's
// WM_NCPAINT and WM_NCACTIVATE.
void paintFrame(HWND hwnd, bool active);

// The brush a control is painted with and the colours set on `hdc` for it:
// what `target` (the control's parent, or a dialog for itself) answers to
// WM_CTLCOLOR, or DefWindowProc's default when it answers 0.
HBRUSH controlColors(HWND target, HWND control, HDC hdc, WORD type);

// The default handling of WM_ACTIVATE: gives the focus to the activated
// window unless the focus is inside it already or SetFocus is placing it.
void focusActivatedWindow(HWND hwnd);

// Moves the focus off a window that is going away or being hidden (to its
// parent, or for a top-level window to the next top-level window, which is
// activated).
void moveFocusAwayFrom(HWND hwnd);
