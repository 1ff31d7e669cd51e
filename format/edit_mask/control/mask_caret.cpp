// Caret moves of the edit-mask control: over literals to the next field, the
// auto-skip off the end of the mask, and clicks that land on literals.
#include <string>

#include "format/edit_mask/control/mask_control.h"
#include "format/edit_mask/control/mask_editing.h"
#include "format/edit_mask/control/mask_window.h"
#include "format/edit_mask/mask_chars.h"
#include "format/edit_mask/mask_locale.h"
#include "platform/user/input/input.h"
#include "platform/user/messages/messages.h"
#include "platform/user/windows/window.h"

namespace {

// Decides where the caret may rest in a masked text and moves it there. emIsEditable settles
// whether one position takes input; stepping, skipping, the arrow keys and the mouse release all
// build on it. The text is read from the record again for each question, so answers follow the
// text as it stands, and selections are changed through emSelect.
int textLength(const EditMaskRecord* record) { return static_cast<int>(emText(record).size()); }

// The index of the decimal character in the text, -1 without decimals.
int decimalPoint(const EditMaskRecord* record, const std::string& text) {
  if (!emIsNumberType(record->valueType) || record->decimalCount == 0) return -1;
  size_t point = text.find(emMaskLocale().decimalChar);
  return point == std::string::npos ? -1 : static_cast<int>(point);
}

// The decimal character itself does not count: in "12.34" with "." as that character, point is 2
// and positions from 3 on qualify, the end position 5 included.
bool inDecimalPart(const EditMaskRecord* record, int position) {
  int point = decimalPoint(record, emText(record));
  return point >= 0 && position > point;
}

void sendAutoSkip(EditMaskRecord* record) {
  SendMessage(record->parentWindow, WM_COMMAND, record->controlId,
              MAKELONG(record->editWindow, EM_NOTIFY_AUTO_SKIP));
}

}  // namespace

bool emIsEditable(const EditMaskRecord* record, int position) {
  if (position < 0) return false;
  // The AM/PM element is accepted before the mask is consulted, and only in twelve-hour mode.
  if ((record->modeFlags & EM_MODE_TWELVE_HOUR) && position == record->ampmPos) return true;
  std::string text = emText(record);
  char governing = emMaskCharAt(record->maskText, text.c_str(), record->valueType, position);
  return governing != '\0' && governing != '~' && emFindMaskChar(governing, record->valueType) != nullptr;
}

int emStepsToEditable(const EditMaskRecord* record, int position, bool forward) {
  int last = record->displayLength - 1;
  // The text of a number varies in length, so its last position comes from the text and not from
  // displayLength.
  if (emIsNumberType(record->valueType)) last = textLength(record) - 1;
  int steps = 0;
  for (int p = position;;) {
    // Moving before testing means the start position never counts, which leaves 0 free to mean
    // that no editable position was found. From 2 with the next field at 4 the answer is 2.
    p += forward ? 1 : -1;
    ++steps;
    if (p > last || p < 0) return 0;
    if (emIsEditable(record, p)) return steps;
  }
}

bool emSkipLiterals(EditMaskRecord* record, int position) {
  int length = textLength(record);
  int literals = 0;
  for (int p = position; p < length; ++p, ++literals) {
    if (emIsEditable(record, p) || inDecimalPart(record, p)) {
      // The caret is set only when literals were passed: with literals at 2 and 3 and a field at
      // 4, a start at 2 puts it at 4.
      if (literals > 0) emSelect(record, position + literals, position + literals);
      return true;
    }
  }
  return false;
}

void emMoveCaret(EditMaskRecord* record, int key, int repeat) {
  MaskSelection selection = emSelection(record);
  int caret = selection.start;
  if (key == VK_BACK) {
    // Selects the character before the caret, as Shift+Left would.
    if (caret > 0) emSelect(record, caret, caret - 1);
    return;
  }
  if (key == VK_LEFT) {
    int p = caret - 1;
    while (p > 0 && !emIsEditable(record, p)) --p;
    // With the caret at 0, p is -1 and is clamped to 0. The search also stops at 0 when that
    // position holds a literal.
    emSelect(record, p < 0 ? 0 : p, p < 0 ? 0 : p);
    return;
  }
  int length = textLength(record);
  int p = caret + 1;
  while (p < length && !emIsEditable(record, p)) ++p;
  if (p < length) {
    emSelect(record, p, p);
    return;
  }
  // Within the decimals, running out of editable positions takes the caret to the end of the text
  // without an auto-skip.
  if (inDecimalPart(record, caret)) {
    emSelect(record, length, length);
    return;
  }
  bool atEnd = caret >= length;
  // A negative key state means the key is down, so Shift+Right does not send the auto-skip.
  if ((record->flags & EM_FLAG_AUTO_SKIP) && !(GetKeyState(VK_SHIFT) < 0 && GetKeyState(VK_RIGHT) < 0))
    sendAutoSkip(record);
  if (!atEnd || repeat != 0) emSelect(record, length, length);
}

LRESULT emButtonUp(EditMaskRecord* record, WPARAM wParam, LPARAM lParam) {
  const bool codeMode = (record->flags & EM_FLAG_CODE_TABLE_MODE) && record->codeTable != nullptr;
  if (codeMode && (record->flags & EM_FLAG_SHOWING_CODE_TEXT) && !(record->flags & EM_FLAG_CODE_TABLE_EDITABLE)) {
    record->flags &= static_cast<uint16_t>(~EM_FLAG_SHOWING_CODE_TEXT);
    return emBase(record, WM_LBUTTONUP, wParam, lParam);
  }
  const bool emptyMask = record->maskText == nullptr || record->maskText[0] == '\0';
  const bool floatingNumber = emIsNumberType(record->valueType) && !(record->flags & EM_FLAG_FIXED_WIDTH);
  if (emptyMask || floatingNumber || emText(record).empty()) return emBase(record, WM_LBUTTONUP, wParam, lParam);
  // The base edit must act first, because the caret examined below is the one it leaves behind.
  LRESULT result = emBase(record, WM_LBUTTONUP, wParam, lParam);
  int caret = emSelection(record).start;
  int length = textLength(record);
  if (inDecimalPart(record, caret) || caret >= length || emIsEditable(record, caret)) return result;
  int right = emStepsToEditable(record, caret, true);
  int left = emStepsToEditable(record, caret, false);
  // A count of 0 means no field on that side. The left field wins only when strictly nearer: left
  // 1 and right 2 go left, 2 and 2 go right.
  if (left != 0 && (right == 0 || left < right)) emSelect(record, caret - left, caret - left);
  else if (right != 0) emSelect(record, caret + right, caret + right);
  return result;
}
