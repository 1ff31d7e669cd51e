// An edit-mask control's window side: the record attached to the window as
// its "MAIN" property, the base edit procedure that keeps the text, caret
// and painting, the window text the mask rules read and write through it,
// the room kept for the spin at the right edge, and the beep of a refused
// character.
#pragma once

#include <string>

#include "format/edit_mask/mask_record.h"
#include "platform/win_types.h"

// The record of a control (or of its spin): null when the window has no
// "MAIN" property.
EditMaskRecord* emGetRecord(HWND window);

// Attaches the record's address to the window in a 4-byte moveable global
// block under "MAIN". Returns FALSE when the block cannot be had.
BOOL emSetRecord(HWND window, EditMaskRecord* record);

// Removes the "MAIN" property and frees its block; nothing without one.
void emRemoveRecord(HWND window);

// The class procedure of "edit", kept at class registration (looked up
// when no registration has run yet).
WNDPROC emBaseEditProc();
void emSetBaseEditProc(WNDPROC proc);

// Sends a message straight to the base edit procedure of the record's
// window, past the mask filter.
LRESULT emBase(const EditMaskRecord* record, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

// The selection of the control: start and end (start == end: the caret).
struct MaskSelection {
  int start;
  int end;
};
MaskSelection emSelection(const EditMaskRecord* record);
void emSelect(const EditMaskRecord* record, int start, int end);

// The control's text as the base edit has it.
std::string emText(const EditMaskRecord* record);

// Sets the control's text through the base edit, keeping the spin's room
// around the change.
void emSetText(const EditMaskRecord* record, const char* text);

// Turns the base edit's redrawing off or on (on invalidates it).
void emSetRedraw(const EditMaskRecord* record, bool on);

// The text of a control window as the mask rules see it.
class EditWindowText : public MaskWindowText {
 public:
  explicit EditWindowText(const EditMaskRecord* record) : record_(record) {}
  std::string text() const override { return emText(record_); }
  void setText(const char* text) override { emSetText(record_, text); }
  void setCaret(int position) override { emSelect(record_, position, position); }

 private:
  const EditMaskRecord* record_;
};

// Narrows the base edit's formatting rectangle by the spin's width (client
// height * 2 / 3 + 2, at least 7, at most SM_CXVSCROLL + 2) when the
// control has a spin; nothing otherwise.
void emSpinWidth(HWND window);

// Sets the autoSkip bit from the low bit of `on`.
void emSetAutoSkip(HWND window, int on);

// MessageBeep(0); answers 1.
int emBeep();
