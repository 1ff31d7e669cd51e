// Windows and window classes: registration with class and window extra
// bytes, creation and destruction, the parent/child and owner trees, window
// words and longs (subclassing through GWL_WNDPROC), properties, window text,
// showing, moving, sizing, enabling and the coordinate queries.
#pragma once

#include "platform/user/messages/messages.h"
#include "platform/win_types.h"

// A window long: pointer-sized, because procedures and record addresses are
// stored in window longs. Each long still takes four extra bytes of the
// window, as the class declared them.
using LONG_PTR = intptr_t;

// A resource or atom name given as a number instead of a text.
inline LPCSTR MAKEINTRESOURCE(WORD id) { return reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(id)); }
inline LPCSTR MAKEINTATOM(ATOM atom) { return MAKEINTRESOURCE(atom); }

// Class styles.
constexpr UINT CS_VREDRAW = 0x0001;
constexpr UINT CS_HREDRAW = 0x0002;
constexpr UINT CS_DBLCLKS = 0x0008;
constexpr UINT CS_OWNDC = 0x0020;
constexpr UINT CS_CLASSDC = 0x0040;
constexpr UINT CS_PARENTDC = 0x0080;
constexpr UINT CS_NOCLOSE = 0x0200;
constexpr UINT CS_SAVEBITS = 0x0800;
constexpr UINT CS_GLOBALCLASS = 0x4000;

// Window styles.
constexpr DWORD WS_OVERLAPPED = 0x00000000;
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_MINIMIZE = 0x20000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_DISABLED = 0x08000000;
constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
constexpr DWORD WS_MAXIMIZE = 0x01000000;
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_DLGFRAME = 0x00400000;
constexpr DWORD WS_VSCROLL = 0x00200000;
constexpr DWORD WS_HSCROLL = 0x00100000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_THICKFRAME = 0x00040000;
constexpr DWORD WS_GROUP = 0x00020000;
constexpr DWORD WS_TABSTOP = 0x00010000;
constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
constexpr DWORD WS_OVERLAPPEDWINDOW =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
constexpr DWORD WS_POPUPWINDOW = WS_POPUP | WS_BORDER | WS_SYSMENU;
constexpr DWORD WS_CHILDWINDOW = WS_CHILD;

// Extended window styles.
constexpr DWORD WS_EX_DLGMODALFRAME = 0x00000001;
constexpr DWORD WS_EX_NOPARENTNOTIFY = 0x00000004;
constexpr DWORD WS_EX_TOPMOST = 0x00000008;
constexpr DWORD WS_EX_TRANSPARENT = 0x00000020;

// The "use the default" position and size of CreateWindow.
constexpr int CW_USEDEFAULT = static_cast<int16_t>(0x8000);

// Window word and long indexes (negative) and class word and long indexes.
constexpr int GWL_WNDPROC = -4;
constexpr int GWW_HINSTANCE = -6;
constexpr int GWW_HWNDPARENT = -8;
constexpr int GWW_ID = -12;
constexpr int GWL_STYLE = -16;
constexpr int GWL_EXSTYLE = -20;
constexpr int GCW_HBRBACKGROUND = -10;
constexpr int GCW_HCURSOR = -12;
constexpr int GCW_HICON = -14;
constexpr int GCW_HMODULE = -16;
constexpr int GCW_CBWNDEXTRA = -18;
constexpr int GCW_CBCLSEXTRA = -20;
constexpr int GCL_WNDPROC = -24;
constexpr int GCW_STYLE = -26;
constexpr int GCW_ATOM = -32;

// GetWindow relations.
constexpr UINT GW_HWNDFIRST = 0;
constexpr UINT GW_HWNDLAST = 1;
constexpr UINT GW_HWNDNEXT = 2;
constexpr UINT GW_HWNDPREV = 3;
constexpr UINT GW_OWNER = 4;
constexpr UINT GW_CHILD = 5;

// ShowWindow commands.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_NORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_MAXIMIZE = 3;
constexpr int SW_SHOWNOACTIVATE = 4;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_SHOWMINNOACTIVE = 7;
constexpr int SW_SHOWNA = 8;
constexpr int SW_RESTORE = 9;

// SetWindowPos flags and insertion places.
constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOREDRAW = 0x0008;
constexpr UINT SWP_NOACTIVATE = 0x0010;
constexpr UINT SWP_FRAMECHANGED = 0x0020;
constexpr UINT SWP_SHOWWINDOW = 0x0040;
constexpr UINT SWP_HIDEWINDOW = 0x0080;
constexpr UINT SWP_NOOWNERZORDER = 0x0200;
constexpr HWND HWND_TOP = 0;
constexpr HWND HWND_BOTTOM = 1;

// WM_PARENTNOTIFY and WM_SHOWWINDOW status values.
constexpr WPARAM SW_PARENTCLOSING = 1;

struct WNDCLASS {
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCSTR lpszMenuName;
  LPCSTR lpszClassName;
};

// Registers a class; returns its atom, or 0 when the name is taken by a class
// of the same instance (or a global class), the procedure is missing or the
// extra byte counts are negative.
ATOM RegisterClass(const WNDCLASS* wndClass);

// Removes a class of `instance` that no window uses; FALSE otherwise.
BOOL UnregisterClass(LPCSTR className, HINSTANCE instance);

// Fills `wndClass` for the class `className` seen from `instance` (its own
// classes, then global ones, then the system's); FALSE when none.
BOOL GetClassInfo(HINSTANCE instance, LPCSTR className, WNDCLASS* wndClass);

// Copies the class name into `buffer` (at most size-1 characters and a NUL);
// returns the number of characters copied, 0 for no window.
int GetClassName(HWND hwnd, LPSTR buffer, int size);

// Class words and longs: the negative GCW_/GCL_ indexes, or an offset into
// the class extra bytes. Out of range: 0, and nothing is changed.
WORD GetClassWord(HWND hwnd, int index);
WORD SetClassWord(HWND hwnd, int index, WORD value);
LONG_PTR GetClassLong(HWND hwnd, int index);
LONG_PTR SetClassLong(HWND hwnd, int index, LONG_PTR value);

// Creates a window of class `className` and runs its creation messages:
// WM_GETMINMAXINFO (framed windows), WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE,
// WM_SIZE, WM_MOVE, WM_PARENTNOTIFY to the parent of a child, then showing
// when WS_VISIBLE is set. For a child `menu` is its control id; for any other
// window `parent` is its owner. Returns 0 when the class is unknown, a child
// has no parent, WM_NCCREATE answers FALSE or WM_CREATE answers -1 (the
// window is then destroyed again).
HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width, int height,
                  HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);

// Destroys the window, its owned windows and its children: the window is
// hidden, WM_DESTROY goes to it and then down to its children (each still
// exists while it handles it), WM_NCDESTROY goes from the deepest child up.
// Its timers, properties and handle go; the handle is never given out again.
BOOL DestroyWindow(HWND hwnd);

// TRUE while `hwnd` names a window that has not been destroyed.
BOOL IsWindow(HWND hwnd);

// The parent of a child, the owner of a pop-up, else 0.
HWND GetParent(HWND hwnd);

// Moves a window under a new parent (0: the desktop) and returns the old one.
HWND SetParent(HWND hwnd, HWND newParent);

// TRUE when `hwnd` is a child (or a deeper descendant) of `parent`.
BOOL IsChild(HWND parent, HWND hwnd);

// The window in `relation` to `hwnd` (GW_*); 0 when there is none.
HWND GetWindow(HWND hwnd, UINT relation);
HWND GetNextWindow(HWND hwnd, UINT relation);
HWND GetTopWindow(HWND hwnd);
HWND GetDesktopWindow();

using WNDENUMPROC = BOOL (*)(HWND, LPARAM);

// Calls `proc` for every descendant of `parent`, each child followed by its
// own children, until it answers FALSE. Windows destroyed meanwhile are
// skipped. TRUE when the enumeration ran to the end.
BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM data);

// Calls `proc` for every top-level window.
BOOL EnumWindows(WNDENUMPROC proc, LPARAM data);

// Finds a top-level window by class and/or title (nullptr matches any).
HWND FindWindow(LPCSTR className, LPCSTR windowName);

// Window words and longs: the negative GWW_/GWL_ indexes, or an offset into
// the window's extra bytes (a long takes four of them). Out of range: 0, and
// nothing changes. Setting GWL_WNDPROC subclasses the window; the old
// procedure comes back for CallWindowProc.
WORD GetWindowWord(HWND hwnd, int index);
WORD SetWindowWord(HWND hwnd, int index, WORD value);
LONG_PTR GetWindowLong(HWND hwnd, int index);
LONG_PTR SetWindowLong(HWND hwnd, int index, LONG_PTR value);

// Calls a window procedure saved from GWL_WNDPROC or a class.
LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// The default handling of every message (text, sizing, activation, cursor,
// closing, hit testing and the rest).
LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Window properties: 16-bit values stored under a case-blind name (or an atom
// given with MAKEINTATOM). SetProp replaces; RemoveProp returns the value.
BOOL SetProp(HWND hwnd, LPCSTR name, HANDLE value);
HANDLE GetProp(HWND hwnd, LPCSTR name);
HANDLE RemoveProp(HWND hwnd, LPCSTR name);

// Window text through WM_SETTEXT, WM_GETTEXT and WM_GETTEXTLENGTH.
BOOL SetWindowText(HWND hwnd, LPCSTR text);
int GetWindowText(HWND hwnd, LPSTR buffer, int size);
int GetWindowTextLength(HWND hwnd);

// Showing. ShowWindow returns whether the window was visible before.
BOOL ShowWindow(HWND hwnd, int command);
BOOL IsWindowVisible(HWND hwnd);
BOOL IsIconic(HWND hwnd);
BOOL IsZoomed(HWND hwnd);

// Moving and sizing, with WM_WINDOWPOSCHANGING, WM_NCCALCSIZE and
// WM_WINDOWPOSCHANGED (whose default handling sends WM_MOVE and WM_SIZE).
// Positions are in the parent's client coordinates (screen for top-level
// windows).
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int width, int height, UINT flags);
BOOL BringWindowToTop(HWND hwnd);

// Enabling, with WM_ENABLE; EnableWindow returns whether it was disabled.
BOOL EnableWindow(HWND hwnd, BOOL enable);
BOOL IsWindowEnabled(HWND hwnd);

// Geometry: the window rectangle in screen coordinates, the client rectangle
// (origin 0, 0) and conversions between client and screen coordinates.
void GetWindowRect(HWND hwnd, RECT* rect);
void GetClientRect(HWND hwnd, RECT* rect);
void ClientToScreen(HWND hwnd, POINT* point);
void ScreenToClient(HWND hwnd, POINT* point);
void MapWindowPoints(HWND from, HWND to, POINT* points, UINT count);

// The deepest visible, enabled window at a screen point, and the child of
// `parent` at a client point (the parent itself when no child is there).
HWND WindowFromPoint(POINT point);
HWND ChildWindowFromPoint(HWND parent, POINT point);

// The standard scroll bars of a window (SB_HORZ, SB_VERT) and scroll-bar
// controls (SB_CTL). An empty range hides a standard bar.
constexpr int SB_HORZ = 0;
constexpr int SB_VERT = 1;
constexpr int SB_CTL = 2;
constexpr int SB_BOTH = 3;
int SetScrollPos(HWND hwnd, int bar, int position, BOOL redraw);
int GetScrollPos(HWND hwnd, int bar);
void SetScrollRange(HWND hwnd, int bar, int minimum, int maximum, BOOL redraw);
void GetScrollRange(HWND hwnd, int bar, int* minimum, int* maximum);
void ShowScrollBar(HWND hwnd, int bar, BOOL show);
