// The drop-down window tests' owner control and message pumping.
#include "control/child_windows/tests/child_window_fixture.h"

#include <cstring>

#include "control/child_windows/child_window_classes.h"
#include "control/child_windows/list_box.h"
#include "control/window/control_classes.h"
#include "platform/kernel/clock.h"
#include "platform/user/messages/messages.h"
#include "platform/user/windows/window.h"
#include "runtime/memory/pool_heap.h"

namespace {

constexpr char kOwnerClass[] = "gfChildWindowOwner";

LRESULT ownerProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND) ChildWindowTest::commands.push_back({wParam, lParam});
  return DefWindowProc(window, message, wParam, lParam);
}

}  // namespace

// The vector is static because the owner's window procedure is a free function with no fixture to
// reach. The constructor therefore empties it, or notifications from an earlier test would still
// be there.
std::vector<ChildWindowTest::Command> ChildWindowTest::commands;

ChildWindowTest::ChildWindowTest() {
  commands.clear();
  clockFix(LocalTime{2026, 1, 1, 12, 0, 0}, 100000);
  std::memcpy(owner.tag, "zgf", 4);
  owner.heap = shPoolCreate(0);
  WNDCLASS windowClass{};
  windowClass.lpfnWndProc = ownerProcedure;
  // This reserves room for one pointer at window long 0, where the owner's record is stored once
  // the window exists.
  windowClass.cbWndExtra = sizeof(void*);
  windowClass.lpszClassName = kOwnerClass;
  RegisterClass(&windowClass);
  gfRegisterClasses(0);
  ownerWindow = CreateWindow(kOwnerClass, "", WS_VISIBLE, 0, 0, 300, 200, 0, 0, 0, nullptr);
  SetWindowLong(ownerWindow, 0, reinterpret_cast<LONG_PTR>(&owner));
  owner.window = ownerWindow;
}

// The owner window goes first, because windows destroyed with it free their state into the pool.
// The pool follows, unless ownerDies already took it, and the classes are unregistered last, when
// their windows are gone.
ChildWindowTest::~ChildWindowTest() {
  if (ownerWindow != 0) DestroyWindow(ownerWindow);
  if (owner.heap != nullptr) shPoolDestroy(owner.heap);
  gfUnregisterClasses(0);
  UnregisterClass(kOwnerClass, 0);
  clockRelease();
}

HWND ChildWindowTest::list(const std::vector<const char*>& items, int visible, DWORD style, const char* className) {
  HWND window = CreateWindow(className != nullptr ? className : kListBoxClass, "", WS_POPUP | WS_VSCROLL | style, 0,
                             0, 100, 10, ownerWindow, 0, 0, &owner);
  const auto* state = reinterpret_cast<ListBoxState*>(GetWindowLong(window, 0));
  // The item height is known only after creation, so the list starts at a provisional 10 pixels
  // and is then resized to a whole number of items.
  MoveWindow(window, 0, 0, 100, visible * state->itemHeight, FALSE);
  for (const char* item : items) SendMessage(window, GFLB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
  return window;
}

void ChildWindowTest::type(HWND window, char character) {
  // Going through unsigned char keeps characters above 127 from being sign-extended in wParam.
  PostMessage(window, WM_CHAR, static_cast<unsigned char>(character), 0);
  pump();
}

void ChildWindowTest::pump() {
  MSG msg{};
  while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
}

void ChildWindowTest::ownerDies() {
  SetWindowLong(ownerWindow, 0, 0);
  shPoolDestroy(owner.heap);
  // The null pointer keeps the destructor from destroying the pool a second time. The owner window
  // itself lives on until then.
  owner.heap = nullptr;
}
