// Menu descriptors, and the frame window's subclass that routes the
// object's menu messages while one is set.
#include "platform/ole/menu_descriptor.h"

#include <map>

#include "platform/kernel/global_memory.h"
#include "platform/user/dialogs/menu.h"
#include "platform/user/messages/messages.h"
#include "platform/user/windows/window.h"

namespace {

// Splits the menu traffic of a frame window between the frame and an embedded object. A Descriptor
// lives in global memory as an opaque handle; OleSetMenuDescriptor copies it into a FrameRouting
// entry and puts routedFrameProcedure in front of the frame's own procedure. Each opening pop-up
// decides who owns it, and the menu messages that follow go by that decision until the next one
// opens. Setting a null descriptor restores the procedure and removes the entry.
struct Descriptor {
  HMENU shared;
  OLEMENUGROUPWIDTHS widths;
};

// A frame with a descriptor set: where its own procedure is and which
// window receives the object's menu messages.
struct FrameRouting {
  // The procedure the frame had before routing began; it gets whatever is not the object's and is
  // put back on removal.
  WNDPROC previous = nullptr;
  Descriptor descriptor{};
  HWND objectWindow = 0;
  bool objectPopup = false;  // the pop-up last opened belongs to an object group
};

std::map<HWND, FrameRouting>& frames() {
  static std::map<HWND, FrameRouting> routed;
  return routed;
}

// True when the top-level item at `position` of the shared menu lies in one
// of the object's groups (Edit, Object, Help).
bool inObjectGroup(const Descriptor& descriptor, int position) {
  // Walks the six groups as consecutive ranges. With widths 2, 1, 0, 3, 1, 1, position 2 falls in
  // group 1 and position 3 in group 3, since the empty group 2 covers nothing; both are the
  // object's. Position 6 is in group 4 and so the container's. Positions past the last group
  // belong to the frame.
  LONG start = 0;
  for (int group = 0; group < 6; ++group) {
    const LONG end = start + descriptor.widths.width[group];
    if (position >= start && position < end) return group % 2 == 1;
    start = end;
  }
  return false;
}

LRESULT routedFrameProcedure(HWND frame, UINT message, WPARAM wParam, LPARAM lParam) {
  const auto found = frames().find(frame);
  if (found == frames().end()) return DefWindowProc(frame, message, wParam, lParam);
  FrameRouting& routing = found->second;
  if (message == WM_INITMENUPOPUP) {
    // Reset first, so a pop-up that is not found among the shared menu's top-level items goes to
    // the frame.
    routing.objectPopup = false;
    const int count = GetMenuItemCount(routing.descriptor.shared);
    for (int position = 0; position < count; ++position) {
      if (GetSubMenu(routing.descriptor.shared, position) == static_cast<HMENU>(wParam)) {
        routing.objectPopup = inObjectGroup(routing.descriptor, position);
        break;
      }
    }
  }
  // WM_COMMAND arrives after the pop-up has closed, which is why the decision is remembered in the
  // entry. A zero low word of lParam marks a command from a menu; one from a control carries its
  // window there and goes to the frame.
  const bool menuMessage = message == WM_INITMENUPOPUP || message == WM_MENUSELECT ||
                           (message == WM_COMMAND && LOWORD(lParam) == 0);
  // The entry is read before the call is made and not touched after it, so a handler may remove
  // the descriptor, which erases the entry.
  if (menuMessage && routing.objectPopup) return SendMessage(routing.objectWindow, message, wParam, lParam);
  return CallWindowProc(routing.previous, frame, message, wParam, lParam);
}

}  // namespace

HOLEMENU OleCreateMenuDescriptor(HMENU shared, OLEMENUGROUPWIDTHS* widths) {
  if (widths == nullptr) return 0;
  const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE, sizeof(Descriptor));
  // The menu handle and the widths are copied, so the caller's structure need not outlive this
  // call; the menu itself has to.
  if (block == 0) return 0;
  *static_cast<Descriptor*>(GlobalLock(block)) = Descriptor{shared, *widths};
  GlobalUnlock(block);
  return block;
}

HRESULT OleDestroyMenuDescriptor(HOLEMENU descriptor) {
  if (descriptor == 0) return E_INVALIDARG;
  GlobalFree(descriptor);
  return S_OK;
}

HRESULT OleSetMenuDescriptor(HOLEMENU descriptor, HWND frame, HWND objectWindow, IOleInPlaceFrame*,
                             IOleInPlaceActiveObject*) {
  if (!IsWindow(frame)) return E_INVALIDARG;
  auto found = frames().find(frame);
  if (descriptor == 0) {
    // Removing a descriptor where none is set succeeds and changes nothing.
    if (found != frames().end()) {
      SetWindowLong(frame, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(found->second.previous));
      frames().erase(found);
    }
    return S_OK;
  }
  if (!IsWindow(objectWindow)) return E_INVALIDARG;
  const auto* stored = static_cast<const Descriptor*>(GlobalLock(descriptor));
  if (stored == nullptr) return E_INVALIDARG;
  FrameRouting routing;
  // A copy is kept, so the descriptor may be destroyed while the routing is still in place.
  routing.descriptor = *stored;
  routing.objectWindow = objectWindow;
  GlobalUnlock(descriptor);
  if (found != frames().end()) {
    // On a frame already routed, the saved procedure is carried over. Asking the window again
    // would return routedFrameProcedure itself, which would then call itself without end.
    routing.previous = found->second.previous;
    found->second = routing;
    return S_OK;
  }
  routing.previous = reinterpret_cast<WNDPROC>(
      SetWindowLong(frame, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&routedFrameProcedure)));
  frames()[frame] = routing;
  return S_OK;
}
