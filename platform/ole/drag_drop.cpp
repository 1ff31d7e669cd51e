// The drop-target registry and the modal loop of a drag.
#include "platform/ole/drag_drop.h"

#include <map>

#include "platform/user/input/input.h"
#include "platform/user/messages/messages.h"
#include "platform/user/windows/window.h"

namespace {

// Keeps a process-wide map from windows to drop targets and runs a drag as a loop over queued
// input. Registration puts a referenced target into the map, and revoking takes it out. During a
// drag, each mouse message updates the key state and position, finds the nearest registered window
// under the mouse and sends that target enter, over or leave calls. The source is then asked
// whether to go on, drop or stop, so its answer always concerns the position last reported to the
// target.
std::map<HWND, IDropTarget*>& targets() {
  static std::map<HWND, IDropTarget*> registered;
  return registered;
}

// The target registered for `window` or its nearest registered parent.
IDropTarget* targetFor(HWND window, HWND* owner) {
  // Climbs from the window under the mouse to its parents. If only a dialog is registered and the
  // mouse is over its button, *owner is the dialog, so moving between its children stays DragOver.
  // IsWindow passes over entries whose window no longer exists.
  for (HWND at = window; at != 0; at = GetParent(at)) {
    const auto found = targets().find(at);
    if (found != targets().end() && IsWindow(at)) {
      *owner = at;
      return found->second;
    }
  }
  *owner = 0;
  return nullptr;
}

// One drag: where it is and which target it is over.
class DragLoop {
 public:
  DragLoop(IDataObject* data, IDropSource* source, DWORD allowed)
      : data_(data), source_(source), allowed_(allowed) {}
  // Balances a DragEnter still open when the loop object goes away; it does nothing once drop or
  // leave has cleared target_.
  ~DragLoop() { leave(); }

  HRESULT run(DWORD* effect) {
    GetCursorPos(&point_);
    // The target under the mouse is entered before the source is first asked, so a drop without
    // any movement still finds it.
    moveTo(point_);
    for (;;) {
      const HRESULT answer = source_->QueryContinueDrag(escape_, keyState_);
      if (answer == DRAGDROP_S_DROP) return drop(effect);
      if (answer != S_OK) {
        leave();
        return answer;
      }
      takeInput();
    }
  }

 private:
  // Takes the next mouse or key message, dispatching what else arrives
  // meanwhile; no input left means the person has gone, which ends the drag
  // as Escape would.
  void takeInput() {
    MSG msg{};
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
      if (isMouseMessage(msg.message)) {
        keyState_ = mouseKeyState();
        // msg.pt is in screen coordinates, as WindowFromPoint needs, for client and non-client
        // messages alike. keyState_ is set before moveTo because moveTo passes it to the target.
        point_ = msg.pt;
        moveTo(point_);
        return;
      }
      if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) {
        if (msg.message == WM_KEYDOWN && msg.wParam == static_cast<WPARAM>(VK_ESCAPE)) escape_ = TRUE;
        keyState_ = mouseKeyState();
        return;
      }
      // Mouse and key messages are consumed by the drag; the rest, such as paints and timers,
      // still reach their windows.
      DispatchMessage(&msg);
    }
    escape_ = TRUE;
  }

  static bool isMouseMessage(UINT message) {
    return (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
           (message >= WM_NCMOUSEMOVE && message <= WM_NCRBUTTONDBLCLK);
  }

  // The buttons and shift keys held as of the message last taken.
  static DWORD mouseKeyState() {
    DWORD state = 0;
    // GetKeyState is negative while a key is down. The left button with Control gives MK_LBUTTON |
    // MK_CONTROL, 1 | 8 = 9.
    if (GetKeyState(VK_LBUTTON) < 0) state |= MK_LBUTTON;
    if (GetKeyState(VK_RBUTTON) < 0) state |= MK_RBUTTON;
    if (GetKeyState(VK_SHIFT) < 0) state |= MK_SHIFT;
    if (GetKeyState(VK_CONTROL) < 0) state |= MK_CONTROL;
    return state;
  }

  void moveTo(POINT screen) {
    HWND owner = 0;
    IDropTarget* target = targetFor(WindowFromPoint(screen), &owner);
    DWORD effect = allowed_;
    const POINTL at{screen.x, screen.y};
    if (owner != over_) {
      // The old target must hear DragLeave before the new one hears DragEnter. The extra reference
      // keeps the new target alive even if its window is revoked during the drag.
      leave();
      if (target != nullptr) {
        target->AddRef();
        target_ = target;
        over_ = owner;
        if (FAILED(target_->DragEnter(data_, keyState_, at, &effect))) effect = DROPEFFECT_NONE;
      } else {
        effect = DROPEFFECT_NONE;
      }
    } else if (target_ != nullptr) {
      if (FAILED(target_->DragOver(keyState_, at, &effect))) effect = DROPEFFECT_NONE;
    } else {
      effect = DROPEFFECT_NONE;
    }
    // The target receives the allowed effects and may answer with others, so its answer is masked.
    // With only copy (1) allowed, a target answering link (4) yields 4 & 1 = 0, which is no drop.
    effect_ = effect & allowed_;
    source_->GiveFeedback(effect_);
  }

  HRESULT drop(DWORD* effect) {
    if (target_ == nullptr || effect_ == DROPEFFECT_NONE) {
      leave();
      return DRAGDROP_S_CANCEL;
    }
    DWORD dropped = effect_;
    const POINTL at{point_.x, point_.y};
    const HRESULT result = target_->Drop(data_, keyState_, at, &dropped);
    // Drop ends the visit in place of DragLeave, so the target is released and cleared here
    // without calling leave.
    target_->Release();
    target_ = nullptr;
    over_ = 0;
    if (FAILED(result)) return result;
    *effect = dropped & allowed_;
    return *effect == DROPEFFECT_NONE ? DRAGDROP_S_CANCEL : DRAGDROP_S_DROP;
  }

  void leave() {
    if (target_ == nullptr) return;
    target_->DragLeave();
    target_->Release();
    target_ = nullptr;
    over_ = 0;
  }

  // Neither data_ nor source_ gets a reference of its own, so the caller of DoDragDrop must keep
  // both alive until it returns.
  IDataObject* data_;
  IDropSource* source_;
  DWORD allowed_;
  DWORD keyState_ = MK_LBUTTON;
  BOOL escape_ = FALSE;
  POINT point_{};
  // The registered window whose target is target_, which may be a parent of the one under the
  // mouse. Both are set and cleared together: 0 goes with a null target_.
  HWND over_ = 0;
  IDropTarget* target_ = nullptr;
  DWORD effect_ = DROPEFFECT_NONE;
};

}  // namespace

HRESULT RegisterDragDrop(HWND window, IDropTarget* target) {
  if (target == nullptr) return E_INVALIDARG;
  if (!IsWindow(window)) return DRAGDROP_E_INVALIDHWND;
  auto& registered = targets();
  if (registered.count(window) != 0) return DRAGDROP_E_ALREADYREGISTERED;
  target->AddRef();
  registered[window] = target;
  return S_OK;
}

HRESULT RevokeDragDrop(HWND window) {
  auto& registered = targets();
  const auto found = registered.find(window);
  if (found == registered.end()) return DRAGDROP_E_NOTREGISTERED;
  found->second->Release();
  registered.erase(found);
  return S_OK;
}

HRESULT DoDragDrop(IDataObject* data, IDropSource* source, DWORD allowedEffects, DWORD* effect) {
  if (data == nullptr || source == nullptr || effect == nullptr) return E_INVALIDARG;
  *effect = DROPEFFECT_NONE;
  DragLoop loop(data, source, allowedEffects);
  return loop.run(effect);
}
