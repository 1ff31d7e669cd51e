// The in-process clipboard. Data it owns are freed when replaced or
// emptied: global memory with GlobalFree, bitmaps and palettes with
// DeleteObject, and a CF_METAFILEPICT block with the metafile inside it.
#include "platform/user/clipboard.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/copy_text.h"
#include "platform/kernel/global_memory.h"
#include "platform/user/messages/messages.h"
#include "platform/user/windows/user_atoms.h"
#include "platform/user/windows/window_internal.h"

namespace {

// Keeps one process-wide list of format and handle pairs, in the order the formats were first set,
// behind an open flag. A caller opens the clipboard, empties it to become owner, sets or reads
// handles and closes it again. Setting, reading, emptying and enumerating fail while it is closed,
// whereas counting and availability checks do not look at the flag. A replaced or emptied handle
// goes to release, which picks the deletion call by format.
struct ClipboardEntry {
  UINT format;
  HANDLE data;
};

struct ClipboardState {
  bool open = false;
  // 0 both when closed and when opened without a window, so the open flag must be tested
  // separately.
  HWND opener = 0;
  HWND owner = 0;
  std::vector<ClipboardEntry> entries;
};

ClipboardState& clipboard() {
  static ClipboardState state;
  return state;
}

// Deletes the metafile a CF_METAFILEPICT block names, when the block is
// large enough to hold one.
void deletePictureMetaFile(HGLOBAL block) {
  if (GlobalSize(block) < sizeof(METAFILEPICT)) return;
  const auto* picture = static_cast<const METAFILEPICT*>(GlobalLock(block));
  if (!picture) return;
  HMETAFILE metafile = picture->hMF;
  GlobalUnlock(block);
  DeleteMetaFile(metafile);
}

// Frees what the clipboard owns.
void release(const ClipboardEntry& entry) {
  if (entry.data == 0) return;
  if (entry.format == CF_BITMAP || entry.format == CF_PALETTE) {
    DeleteObject(entry.data);
    return;
  }
  // The metafile's handle is stored inside the block, so it must be deleted before the block is
  // freed.
  if (entry.format == CF_METAFILEPICT) deletePictureMetaFile(entry.data);
  GlobalFree(entry.data);
}

}  // namespace

BOOL OpenClipboard(HWND hwnd) {
  ClipboardState& state = clipboard();
  // The same window may open again, but opens are not counted: one CloseClipboard ends them all.
  if (state.open && state.opener != hwnd) return FALSE;
  if (hwnd && !IsWindow(hwnd)) return FALSE;
  state.open = true;
  state.opener = hwnd;
  return TRUE;
}

BOOL CloseClipboard() {
  ClipboardState& state = clipboard();
  if (!state.open) return FALSE;
  state.open = false;
  state.opener = 0;
  return TRUE;
}

BOOL EmptyClipboard() {
  ClipboardState& state = clipboard();
  if (!state.open) return FALSE;
  // The old owner is told while its entries still exist, and not at all when it is the one
  // emptying.
  if (state.owner && state.owner != state.opener && IsWindow(state.owner)) SendMessage(state.owner, WM_DESTROYCLIPBOARD, 0, 0);
  for (const ClipboardEntry& entry : state.entries) release(entry);
  state.entries.clear();
  state.owner = state.opener;
  return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data) {
  ClipboardState& state = clipboard();
  if (!state.open || format == 0) return 0;
  auto existing = std::find_if(state.entries.begin(), state.entries.end(),
                               [format](const ClipboardEntry& entry) { return entry.format == format; });
  if (existing != state.entries.end()) {
    // Setting the handle already stored must not free it, because the entry goes on holding it.
    if (existing->data != data) release(*existing);
    existing->data = data;
    return data;
  }
  state.entries.push_back(ClipboardEntry{format, data});
  return data;
}

HANDLE GetClipboardData(UINT format) {
  ClipboardState& state = clipboard();
  if (!state.open) return 0;
  for (const ClipboardEntry& entry : state.entries)
    if (entry.format == format) return entry.data;
  return 0;
}

BOOL IsClipboardFormatAvailable(UINT format) {
  const auto& entries = clipboard().entries;
  return std::any_of(entries.begin(), entries.end(), [format](const ClipboardEntry& entry) { return entry.format == format; });
}

int CountClipboardFormats() { return static_cast<int>(clipboard().entries.size()); }

UINT EnumClipboardFormats(UINT format) {
  const auto& entries = clipboard().entries;
  if (!clipboard().open || entries.empty()) return 0;
  if (format == 0) return entries.front().format;
  // Stopping one short of the end makes the last format yield 0, as an unknown one does: with 1,
  // 8, 2 stored, 8 gives 2 and 2 gives 0.
  for (size_t i = 0; i + 1 < entries.size(); ++i)
    if (entries[i].format == format) return entries[i + 1].format;
  return 0;
}

UINT RegisterClipboardFormat(LPCSTR name) { return name ? userAtom(name) : 0; }

int GetClipboardFormatName(UINT format, LPSTR buffer, int size) {
  if (format > 0xFFFF || size <= 0) return 0;
  std::string name = userAtomName(static_cast<ATOM>(format));
  return static_cast<int>(copyTextToBuffer(name, buffer, static_cast<size_t>(size)));
}

HWND GetClipboardOwner() { return clipboard().owner; }

HWND GetOpenClipboardWindow() { return clipboard().opener; }

// Closes the clipboard if this window had it open, so its handle cannot block later opens; the
// entries stay.
void forgetClipboardWindow(HWND hwnd) {
  ClipboardState& state = clipboard();
  if (state.owner == hwnd) state.owner = 0;
  if (state.open && state.opener == hwnd) {
    state.open = false;
    state.opener = 0;
  }
}
