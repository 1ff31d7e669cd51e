// What the graph's property dialogs rest on besides their lists: the data
// block a dialog keeps in its window, the preview's redraw, centring a
// window, help through the system support library, the message for an
// invalid entry and its hints, and the callback that enables a dialog's
// children. The dialogs themselves are not part of the system; their save
// dialog entry is inert.
#pragma once

#include <cstdint>

#include "platform/win_types.h"
#include "runtime/objects/sh_object.h"

class BgrGraph;

// Offset of the data block in a dialog window's extra bytes.
constexpr int BGR_DIALOG_DATA_OFFSET = 8;

// A dialog's data block, zero-filled from the heap and tag of its owner.
struct BgrDialogData {
  ShObject* owner;  // first field: its heap frees the block
  BgrGraph* graph;
  int16_t previewId;
  ShObject* owned[5];
};

// A new block for `object`, stored in the window's extra bytes (null, also
// stored, when no memory can be had).
BgrDialogData* bgrDialogDataCreate(HWND window, ShObject* object);

// The block stored in the window.
BgrDialogData* bgrDialogData(HWND window);

// Frees the window's block into its owner's heap; 0.
int16_t bgrDialogDataFree(HWND window);

// Deletes the block's owner and its five owned objects, frees the block and
// clears *holder; 0.
int16_t bgrDialogDataRelease(BgrDialogData** holder);

// Redraws the preview after a change (`changed` marks the graph changed)
// and tells the dialog's parent with message 1128 (wParam the dialog): 0;
// -1 without a block, -2 without a graph.
int16_t bgrDialogPreviewChanged(HWND dialog, int16_t changed);

// Redraws the preview control: 0; -1 without a block.
int16_t bgrDialogRedrawPreview(HWND dialog);

// Centres the window on the screen, keeping its size, without repainting.
void bgrCentreWindow(HWND window);

// Help for a dialog through "ztsys60w.dll", loaded only from the program's
// own directory by full path: its "ZT_HelpForDialogEx" with `topicOwner`
// and the context. The routine's result; 0 when the routine is missing or
// the library cannot be loaded (which a message box reports).
int16_t bgrDialogHelp(int32_t topicOwner, int16_t context);

// The hint for a control's invalid entry: 0 and the text in the buffer
// (emptied first); 1 for a control without hint; -2 when the hint's string
// is missing; -1 for a size of 0 or less.
int16_t bgrEntryHint(int16_t controlId, char* buffer, int32_t size);

// Tells the user that the control's text is not a valid entry ("Entry '%s'
// not valid!" with the hint after two line feeds), in a box owned by the
// dialog; 0.
int16_t bgrEntryNotValid(HWND dialog, int16_t controlId);

// The child-window callback of the dialogs: enables (`enable` non-zero) or
// disables every child whose class is not "static" in any case; always 1.
BOOL BGR_ENABLECHILDWINDOWPROC(HWND window, LPARAM enable);

// The inert save dialog of the graph data save: 0.
int16_t bgrSaveFileDialog(HWND window, const void* heapAndTag, int16_t captionId, int16_t filterId);
