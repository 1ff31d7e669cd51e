// The ZTEDIT60 window procedure: the control's record from creation to
// destruction, the spin kept at the right edge, and every message the mask
// filters before the base edit sees it.
#include <new>

#include "format/edit_mask/control/code_table.h"
#include "format/edit_mask/control/mask_control.h"
#include "format/edit_mask/control/mask_editing.h"
#include "format/edit_mask/control/mask_window.h"
#include "format/edit_mask/control/spin_step.h"
#include "format/edit_mask/control/spin_window.h"
#include "format/edit_mask/mask_locale.h"
#include "format/edit_mask/mask_parse.h"
#include "format/edit_mask/mask_set.h"
#include "platform/gdi/gdi.h"
#include "platform/user/messages/messages.h"
#include "platform/user/paint/paint.h"
#include "platform/user/rect.h"
#include "platform/user/windows/window.h"
#include "runtime/library_instance.h"
#include "runtime/memory/pool_heap.h"

namespace {

// The record and the window text it reads through, allocated together in
// the owner's pool.
struct ControlRecord {
  // This must stay the first member. destroy casts the record's address back to ControlRecord, and
  // text is built with a pointer to the record, so the pair must not be moved in memory either.
  EditMaskRecord record;
  EditWindowText text{&record};
};

EditMaskRecord* createRecord(HWND window, const EditMaskCreateParams& params) {
  void* memory = shPoolAlloc(params.pool, sizeof(ControlRecord), params.ownerTag);
  if (memory == nullptr) return nullptr;
  // Construction in pool memory means that the destructor has to be called by hand before the
  // block goes back to the pool, as the failure path below and destroy both do.
  auto* control = new (memory) ControlRecord;
  EditMaskRecord* record = &control->record;
  record->windowText = &control->text;
  record->pool = params.pool;
  record->ownerTag = params.ownerTag;
  record->valueType = params.valueType;
  record->editWindow = window;
  if (params.createFlags & EM_CREATE_SPIN) record->flags |= EM_FLAG_SPIN;
  if (params.createFlags & EM_CREATE_AUTO_SKIP) record->flags |= EM_FLAG_AUTO_SKIP;
  if (params.createFlags & EM_CREATE_CODE_TABLE_EDITABLE) record->flags |= EM_FLAG_CODE_TABLE_EDITABLE;
  if (params.createFlags & EM_CREATE_CODE_TABLE_MODE) record->flags |= EM_FLAG_CODE_TABLE_MODE;
  if (!emSetRecord(window, record)) {
    control->~ControlRecord();
    shPoolFree(params.pool, memory);
    return nullptr;
  }
  return record;
}

LRESULT create(HWND window, WPARAM wParam, LPARAM lParam) {
  const auto* create = reinterpret_cast<const CREATESTRUCT*>(lParam);
  const auto* params = static_cast<const EditMaskCreateParams*>(create->lpCreateParams);
  WNDPROC base = emBaseEditProc();
  // Without creation data or a pool the window gets no record, and emWindowProc then passes its
  // messages on as for a plain edit.
  if (params == nullptr || params->pool == nullptr) return CallWindowProc(base, window, WM_CREATE, wParam, lParam);
  EditMaskRecord* record = createRecord(window, *params);
  // Answering -1 to WM_CREATE makes the creation of the window fail.
  if (record == nullptr) return -1;
  if (record->flags & EM_FLAG_SPIN) {
    DWORD style = 0;
    if (params->createFlags & EM_CREATE_CODE_TABLE_MODE) style |= EM_STYLE_CODE_TABLE_MODE;
    if (params->createFlags & EM_CREATE_CODE_TABLE_EDITABLE) style |= EM_STYLE_CODE_TABLE_EDITABLE;
    emSetSpinOptionsOn(record, params->spinIncrement, params->spinRangeText, params->codeTableText, style);
  }
  record->controlId = static_cast<uint16_t>(create->hMenu);
  record->parentWindow = create->hwndParent;
  LRESULT result = CallWindowProc(base, window, WM_CREATE, wParam, lParam);
  if (result == -1) return result;
  // The mask and the first value wait until the base edit has handled WM_CREATE and can hold text.
  // The mask comes first because the value is shown through it.
  emSetMask(record, params->maskText, params->valueType);
  if (params->initialText != nullptr) emSetValueText(record, params->initialText);
  if (record->flags & EM_FLAG_SPIN) {
    // The spin starts hidden and with no size; placeSpin gives it its place when the control is
    // sized. The record travels as its creation data.
    record->spinWindow = CreateWindow(EM_SPIN_CLASS, "", WS_CHILD, 0, 0, 0, 0, window, 0,
                                      shGetLibraryInstance(), record);
  }
  return result;
}

void destroy(HWND window, EditMaskRecord* record) {
  if (record->spinWindow) {
    HWND spin = record->spinWindow;
    // The handle is cleared before the window is destroyed, so that a message arriving meanwhile
    // finds no spin to use.
    record->spinWindow = 0;
    DestroyWindow(spin);
  }
  // The pool pointer is kept in a local because the record holding it is released before the
  // function ends.
  PoolHeap* pool = record->pool;
  if (record->maskText != nullptr) shPoolFree(pool, record->maskText);
  if (record->spinRangeText != nullptr) shPoolFree(pool, record->spinRangeText);
  // The code table was made with new, so it has its own release function and does not go back to
  // the pool.
  emFreeCodeTable(record->codeTable);
  auto* control = reinterpret_cast<ControlRecord*>(record);
  control->~ControlRecord();
  shPoolFree(pool, control);
  emRemoveRecord(window);
}

void placeSpin(HWND window, EditMaskRecord* record) {
  RECT bounds;
  GetWindowRect(window, &bounds);
  // There is nothing to place without a spin or while the control has no area.
  if (!record->spinWindow || IsRectEmpty(&bounds)) return;
  RECT client;
  GetClientRect(window, &client);
  int width = emSpinButtonWidth(window, &client);
  for (HGDIOBJ& bitmap : record->spinBitmaps) {
    // Bitmaps kept from the earlier size are dropped, and their handles set to 0 so that none is
    // deleted twice.
    if (bitmap) DeleteObject(bitmap);
    bitmap = 0;
  }
  // The spin takes the full height at the right edge: in a client area 200 wide, a width of 16
  // puts its left side at 184.
  MoveWindow(record->spinWindow, client.right - width, client.top, width, client.bottom - client.top, TRUE);
  ShowWindow(record->spinWindow, SW_SHOW);
}

bool hasMask(const EditMaskRecord* record) { return record->maskText != nullptr && record->maskText[0] != '\0'; }

}  // namespace

// Sorts each message into one of three ways: handled here alone, handled around a call to the base
// edit, or prepared here and passed on at the end. A case that breaks reaches that last call; one
// that returns must have called the base edit itself if it needs it.
LRESULT CALLBACK emWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  WNDPROC base = emBaseEditProc();
  if (message == WM_CREATE) return create(window, wParam, lParam);
  EditMaskRecord* record = emGetRecord(window);
  // Messages sent before WM_CREATE or after WM_DESTROY find no record and go straight to the base
  // edit.
  if (record == nullptr) return CallWindowProc(base, window, message, wParam, lParam);
  switch (message) {
    case WM_DESTROY:
      // The record is freed here, so nothing after this may touch it; the closing call uses only
      // the window.
      destroy(window, record);
      break;
    case WM_MOVE:
      record->flags &= static_cast<uint16_t>(~EM_FLAG_SHOWING_CODE_TEXT);
      break;
    case WM_SIZE: {
      placeSpin(window, record);
      LRESULT result = CallWindowProc(base, window, message, wParam, lParam);
      emSpinWidth(window);
      return result;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      // The spin is a separate child window and has to be told to repaint when focus or clicks
      // change the control.
      if (record->spinWindow) InvalidateRect(record->spinWindow, nullptr, TRUE);
      break;
    case WM_PAINT: {
      // The base edit fills its whole client area, so the spin paints after it.
      LRESULT result = CallWindowProc(base, window, message, wParam, lParam);
      if (record->spinWindow) {
        ShowWindow(record->spinWindow, SW_SHOW);
        InvalidateRect(record->spinWindow, nullptr, TRUE);
        // Paints the spin at once instead of waiting for its own paint message.
        UpdateWindow(record->spinWindow);
      }
      return result;
    }
    case WM_WININICHANGE:
      // The locale settings may have changed, so they are read again before the base edit sees the
      // message.
      emReadLocale();
      break;
    case WM_KEYDOWN:
      // Without a mask the keys belong to the base edit. With one, a key that emKeyDown has
      // handled stops here, or it would act twice.
      if (hasMask(record) && emKeyDown(record, wParam)) return 1;
      break;
    case WM_KEYUP:
      record->keyInProgress = 0;
      break;
    case WM_LBUTTONUP:
      // emButtonUp calls the base edit itself, so the message must not fall through to the call
      // below.
      return emButtonUp(record, wParam, lParam);
    case WM_PASTE:
      emPaste(record);
      return 0;
    case WM_CLEAR:
      emDeleteSelection(record, 1, wParam);
      return emCharacter(record, wParam);
    case WM_CHAR:
      return emCharacter(record, wParam);
    default:
      break;
  }
  return CallWindowProc(base, window, message, wParam, lParam);
}
