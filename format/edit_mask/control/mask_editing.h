// The edit-mask control's editing rules behind its window procedure:
// characters typed through the mask, keys, caret moves over literals,
// clicks, deleting a selection, pasting and reformatting a number. Each
// works on the control's record and talks to the base edit directly, by
// selection calls, so that nothing re-enters the mask filter.
#pragma once

#include "format/edit_mask/mask_record.h"
#include "platform/win_types.h"

// The character pipeline of WM_CHAR (and the tail of WM_CLEAR). Returns the
// message's result.
LRESULT emCharacter(EditMaskRecord* record, WPARAM character);

// Types a character of a non-number mask / of a number or decimal mask.
void emTypeChar(EditMaskRecord* record, char c);
void emTypeNumberChar(EditMaskRecord* record, char c);

// Reads the number in `text` (null: the window text) and sets it again
// through the mask. Answers how many characters the text grew by (0 when it
// did not); texts longer than 254 are left alone.
int emReformatNumber(EditMaskRecord* record, const char* text);

// WM_KEYDOWN on a control with a mask: true when the key was handled here.
bool emKeyDown(EditMaskRecord* record, WPARAM key);

// Whether display `position` holds an editable mask character (or the
// AM/PM element).
bool emIsEditable(const EditMaskRecord* record, int position);

// Moves the caret over literals to the next editable position in the
// direction of `key` (VK_LEFT, VK_RIGHT; VK_BACK selects the character
// before the caret). Going right off the end sends auto-skip when it is on.
void emMoveCaret(EditMaskRecord* record, int key, int repeat);

// Steps from `position` to the nearest editable position in the direction;
// 0 when the end or start comes first.
int emStepsToEditable(const EditMaskRecord* record, int position, bool forward);

// From `position`, moves the caret over the literals before the next
// editable position; answers whether one exists.
bool emSkipLiterals(EditMaskRecord* record, int position);

// WM_LBUTTONUP: lets the base edit place the caret, then moves a caret on a
// literal to the nearer field.
LRESULT emButtonUp(EditMaskRecord* record, WPARAM wParam, LPARAM lParam);

// Replaces the selection with the empty form of its characters (numbers:
// deletes it and reformats). Answers 0 when there was no selection.
int emDeleteSelection(EditMaskRecord* record, int insertMode, WPARAM character);

// Reads CF_TEXT through the mask and shows it; a number mask beeps at text
// that is no number and keeps its value.
void emPaste(EditMaskRecord* record);
