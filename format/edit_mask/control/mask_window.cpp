// The record property, the base edit procedure and the window text of an
// edit-mask control.
#include "format/edit_mask/control/mask_window.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/kernel/global_memory.h"
#include "platform/user/controls/controls.h"
#include "platform/user/dialogs/message_box.h"
#include "platform/user/paint/system_metrics.h"
#include "platform/user/windows/window.h"

namespace {

// Ties a control's window to its record and gives the mask code a way to the base edit procedure.
// The window property holds a small global block with the record's address, which emGetRecord
// reads back. emBase carries the text, selection and redraw helpers, so their messages go past the
// control's own procedure. The spin's room is worked out from the same record.
constexpr const char* kRecordProperty = "MAIN";
WNDPROC gBaseEditProc = nullptr;

}  // namespace

EditMaskRecord* emGetRecord(HWND window) {
  HGLOBAL block = window ? GetProp(window, kRecordProperty) : 0;
  if (!block) return nullptr;
  void* data = GlobalLock(block);
  if (!data) return nullptr;
  EditMaskRecord* record = nullptr;
  // The block holds the pointer alone; the record lives elsewhere and is not copied.
  std::memcpy(&record, data, sizeof record);
  GlobalUnlock(block);
  return record;
}

BOOL emSetRecord(HWND window, EditMaskRecord* record) {
  // An earlier block is freed first; setting the property over it would lose its handle.
  emRemoveRecord(window);
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof record);
  if (!block) return FALSE;
  std::memcpy(GlobalLock(block), &record, sizeof record);
  GlobalUnlock(block);
  if (!SetProp(window, kRecordProperty, block)) {
    // Without the property nothing else holds the handle, so it is freed here.
    GlobalFree(block);
    return FALSE;
  }
  return TRUE;
}

// Frees the block with the address, not the record it points to.
void emRemoveRecord(HWND window) {
  HGLOBAL block = window ? RemoveProp(window, kRecordProperty) : 0;
  if (block) GlobalFree(block);
}

WNDPROC emBaseEditProc() {
  if (!gBaseEditProc) {
    WNDCLASS edit{};
    // If the lookup fails the pointer stays null and the next call tries again.
    if (GetClassInfo(0, "edit", &edit)) gBaseEditProc = edit.lpfnWndProc;
  }
  return gBaseEditProc;
}

void emSetBaseEditProc(WNDPROC proc) { gBaseEditProc = proc; }

LRESULT emBase(const EditMaskRecord* record, UINT message, WPARAM wParam, LPARAM lParam) {
  return CallWindowProc(emBaseEditProc(), record->editWindow, message, wParam, lParam);
}

MaskSelection emSelection(const EditMaskRecord* record) {
  DWORD selection = static_cast<DWORD>(emBase(record, EM_GETSEL));
  // Start and end come packed as two 16-bit words, which limits positions to 65535.
  return MaskSelection{LOWORD(selection), HIWORD(selection)};
}

void emSelect(const EditMaskRecord* record, int start, int end) {
  emBase(record, EM_SETSEL, 0, MAKELONG(static_cast<WORD>(start), static_cast<WORD>(end)));
}

std::string emText(const EditMaskRecord* record) {
  int length = static_cast<int>(emBase(record, WM_GETTEXTLENGTH));
  // One more than the length, since WM_GETTEXT counts the terminator in the size it is given.
  std::vector<char> buffer(static_cast<size_t>(length) + 1, '\0');
  emBase(record, WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()));
  return std::string(buffer.data());
}

void emSetText(const EditMaskRecord* record, const char* text) {
  emSpinWidth(record->editWindow);
  emBase(record, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text != nullptr ? text : ""));
  emSpinWidth(record->editWindow);
}

void emSetRedraw(const EditMaskRecord* record, bool on) { emBase(record, WM_SETREDRAW, on ? TRUE : FALSE); }

void emSpinWidth(HWND window) {
  EditMaskRecord* record = emGetRecord(window);
  if (record == nullptr || !(record->flags & EM_FLAG_SPIN) || !record->spinWindow) return;
  RECT client;
  GetClientRect(window, &client);
  // A client height of 24 gives 24 * 2 / 3 + 2 = 18, if the scroll bar width allows it; a height
  // of 6 gives 6, raised to 7.
  int width = std::clamp((client.bottom - client.top) * 2 / 3 + 2, 7, GetSystemMetrics(SM_CXVSCROLL) + 2);
  RECT format = client;
  // In a client narrower than the spin the rectangle becomes empty instead of inverted.
  format.right = std::max(format.left, client.right - width);
  emBase(record, EM_SETRECT, 0, reinterpret_cast<LPARAM>(&format));
}

void emSetAutoSkip(HWND window, int on) {
  EditMaskRecord* record = emGetRecord(window);
  if (record == nullptr) return;
  if (on & 1) record->flags |= EM_FLAG_AUTO_SKIP;
  else record->flags &= static_cast<uint16_t>(~EM_FLAG_AUTO_SKIP);
}

int emBeep() {
  MessageBeep(0);
  return 1;
}
