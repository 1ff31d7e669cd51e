// The dialogs' data block, preview redraws, window centring, help through
// the system support library, invalid-entry messages and the child-window
// callback.
#include "bgraph/model/dialogs/dialog_support.h"

#include <string>
#include <vector>

#include "bgraph/draw/draw_objects.h"
#include "bgraph/model/graph/graph.h"
#include "bgraph/model/graph/graph_strings.h"
#include "platform/kernel/ansi_text.h"
#include "platform/kernel/module_table.h"
#include "platform/user/dialogs/dialog.h"
#include "platform/user/dialogs/message_box.h"
#include "platform/user/messages/messages.h"
#include "platform/user/paint/paint.h"
#include "platform/user/paint/system_metrics.h"
#include "platform/user/windows/window.h"
#include "runtime/library_instance.h"
#include "runtime/settings/ini_location.h"

namespace {

// Sent to the dialog's parent with the dialog's handle as wParam. It lies in the WM_USER range, so
// only the parent's window procedure gives it a meaning.
constexpr UINT kPreviewChangedMessage = WM_USER + 104;
constexpr int kEntryTextSize = 4096;

struct Hint {
  int16_t controlId;
  unsigned stringId;
};
// Their strings are not in the string table.
constexpr Hint kHints[] = {{1527, 1202}, {1528, 1201}, {1619, 1203}, {1715, 1206}, {1716, 1205}};

// A missing string gives an empty text, and a longer one is cut at 255 characters. The result is a
// copy, so several can be used in one expression.
std::string loaded(unsigned id) {
  char text[256] = "";
  LoadString(shGetLibraryInstance(), id, text, sizeof text);
  return text;
}

// Invalidates and updates the dialog's preview control.
void redrawPreview(HWND dialog, const BgrDialogData* data) {
  HWND preview = GetDlgItem(dialog, data->previewId);
  InvalidateRect(preview, nullptr, FALSE);
  UpdateWindow(preview);
}

}  // namespace

// The block comes from the object's heap under its tag. Without an object, or when the allocation
// fails, null is stored in the window, and bgrDialogData then answers null, which the preview
// routines check for.
BgrDialogData* bgrDialogDataCreate(HWND window, ShObject* object) {
  BgrDialogData* data = nullptr;
  if (object) {
    data = static_cast<BgrDialogData*>(shPoolAlloc(object->heap, sizeof(BgrDialogData), object->ownerTag));
    if (data) {
      *data = BgrDialogData{};
      // Needed for freeing later: the block's heap is found only through its owner.
      data->owner = object;
    }
  }
  SetWindowLong(window, BGR_DIALOG_DATA_OFFSET, reinterpret_cast<LONG_PTR>(data));
  return data;
}

BgrDialogData* bgrDialogData(HWND window) {
  return reinterpret_cast<BgrDialogData*>(GetWindowLong(window, BGR_DIALOG_DATA_OFFSET));
}

// Frees the block alone; the owner and the objects in `owned` live on. The window's slot is
// cleared so that later lookups get null instead of a freed block.
int16_t bgrDialogDataFree(HWND window) {
  BgrDialogData* data = bgrDialogData(window);
  if (data && data->owner) shPoolFree(data->owner->heap, data);
  SetWindowLong(window, BGR_DIALOG_DATA_OFFSET, 0);
  return 0;
}

// Unlike bgrDialogDataFree, this also deletes the owned objects and the owner, and it clears the
// caller's pointer, so a second call does nothing.
int16_t bgrDialogDataRelease(BgrDialogData** holder) {
  if (!holder || !*holder) return 0;
  BgrDialogData* data = *holder;
  for (ShObject* owned : data->owned) bgrDeleteObject(owned);
  // Read before the owner is deleted, because the block is freed from this heap afterwards.
  PoolHeap* heap = data->owner ? data->owner->heap : nullptr;
  bgrDeleteObject(data->owner);
  if (heap) shPoolFree(heap, data);
  *holder = nullptr;
  return 0;
}

// The graph is marked before the redraw, so painting already sees the change. UpdateWindow paints
// at once and SendMessage waits for the parent, so both are done on return. Answers -1 without a
// data block and -2 without a graph.
int16_t bgrDialogPreviewChanged(HWND dialog, int16_t changed) {
  BgrDialogData* data = bgrDialogData(dialog);
  if (!data) return -1;
  if (!data->graph) return -2;
  if (changed) bgrMarkChanged(data->graph);
  redrawPreview(dialog, data);
  UpdateWindow(dialog);
  SendMessage(GetParent(dialog), kPreviewChangedMessage, static_cast<WPARAM>(dialog), 0);
  return 0;
}

// Only repaints: it needs no graph, marks nothing and does not tell the parent.
int16_t bgrDialogRedrawPreview(HWND dialog) {
  BgrDialogData* data = bgrDialogData(dialog);
  if (!data) return -1;
  redrawPreview(dialog, data);
  return 0;
}

// On a screen 1024 wide, a window 400 wide goes to x = 312. One larger than the screen gets a
// negative position, so it sticks out equally on both sides. SWP_NOSIZE makes the two zero sizes
// ignored.
void bgrCentreWindow(HWND window) {
  RECT frame{};
  GetWindowRect(window, &frame);
  const int width = frame.right - frame.left, height = frame.bottom - frame.top;
  SetWindowPos(window, 0, (GetSystemMetrics(SM_CXSCREEN) - width) / 2, (GetSystemMetrics(SM_CYSCREEN) - height) / 2,
               0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOREDRAW);
}

int16_t bgrDialogHelp(int32_t topicOwner, int16_t context) {
  char directory[260] = "";
  shModuleDir(directory, sizeof directory, shGetLibraryInstance());
  // No separator is added, so the directory text has to end with one.
  const std::string path = std::string(directory) + "ztsys60w.dll";
  HINSTANCE library = directory[0] ? LoadLibrary(path.c_str()) : 0;
  // Handles up to 32 count as load errors, which also covers the 0 used when no directory was
  // found.
  if (library <= 32) {
    MessageBox(0, "Error loading ZTSYS.DLL", "Library Load", MB_OK);
    return 0;
  }
  using HelpRoutine = int16_t (*)(int32_t, int32_t);
  auto help = reinterpret_cast<HelpRoutine>(reinterpret_cast<void*>(GetProcAddress(library, "ZT_HelpForDialogEx")));
  // The routine's address is good only while the library is loaded, so the result is taken before
  // FreeLibrary. A missing routine gives 0.
  const int16_t result = help ? help(topicOwner, static_cast<int32_t>(context)) : 0;
  FreeLibrary(library);
  return result;
}

// Answers 0 with the hint in the buffer, 1 when the control has none, and -2 when its string is
// missing. The buffer is emptied first, so with 1 it holds an empty text.
int16_t bgrEntryHint(int16_t controlId, char* buffer, int32_t size) {
  if (!buffer || size <= 0) return -1;
  buffer[0] = '\0';
  for (const Hint& hint : kHints) {
    if (hint.controlId != controlId) continue;
    return LoadString(shGetLibraryInstance(), hint.stringId, buffer, size) > 0 ? 0 : -2;
  }
  return 1;
}

// The message grows with the entry, so a long entry is never cut.
int16_t bgrEntryNotValid(HWND dialog, int16_t controlId) {
  std::vector<char> entry(kEntryTextSize + 1, '\0');
  GetDlgItemText(dialog, controlId, entry.data(), kEntryTextSize);
  std::string message = loaded(BGR_STR_ENTRY_NOT_VALID);
  const std::size_t slot = message.find("%s");
  // The entry is put in by replacement rather than formatting, so percent signs typed by the user
  // stay plain text. Without a slot the message is shown as loaded.
  if (slot != std::string::npos) message.replace(slot, 2, entry.data());
  char hint[256];
  if (bgrEntryHint(controlId, hint, sizeof hint) == 0) message += std::string("\n\n") + hint;
  MessageBox(dialog, message.c_str(), loaded(BGR_STR_GRAPH_CAPTION).c_str(), MB_OK);
  return 0;
}

// Enables or disables each child except static controls, whose class name is compared without
// regard to case. It answers 1 each time because 0 would end the enumeration early.
BOOL BGR_ENABLECHILDWINDOWPROC(HWND window, LPARAM enable) {
  char className[4096] = "";
  GetClassName(window, className, sizeof className);
  if (lstrcmpi(className, "static") != 0) EnableWindow(window, enable != 0);
  return 1;
}

int16_t bgrSaveFileDialog(HWND, const void*, int16_t, int16_t) { return 0; }
