// Drag and drop: windows register their drop targets, and DoDragDrop runs
// the modal loop of a drag over the mouse and key input in the queue (a
// person's hand, or a script of it): each step asks the source whether to
// go on, finds the registered target under the mouse, tells it of entering,
// moving over, leaving or the drop, and shows the effect through the
// source's feedback.
#pragma once

#include "platform/ole/object_interfaces.h"

// Registers `target` (one reference held) for `window` and its children
// without a target of their own. DRAGDROP_E_INVALIDHWND for no window,
// DRAGDROP_E_ALREADYREGISTERED for a window that has one.
HRESULT RegisterDragDrop(HWND window, IDropTarget* target);

// Forgets the target of `window`. DRAGDROP_E_NOTREGISTERED without one.
HRESULT RevokeDragDrop(HWND window);

// Drags `data` from `source` with the left button held. The loop ends when
// the source answers DRAGDROP_S_DROP (the button went up: the target under
// the mouse gets Drop, and *effect is its effect within `allowedEffects`),
// DRAGDROP_S_CANCEL (Escape, or input ran out: nothing is dropped and
// *effect is DROPEFFECT_NONE) or an error, which is returned. A drop where
// no target accepts the data also answers DRAGDROP_S_CANCEL.
HRESULT DoDragDrop(IDataObject* data, IDropSource* source, DWORD allowedEffects, DWORD* effect);
