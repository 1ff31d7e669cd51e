// Keys of the edit-mask control (arrows over literals, the spin's Up and
// Down, Shift+Insert, Backspace and Delete through the mask), deleting a
// selection into the empty form of the mask, and pasting through the mask.
#include <cstring>
#include <string>

#include "format/edit_mask/control/mask_editing.h"
#include "format/edit_mask/control/mask_window.h"
#include "format/edit_mask/control/spin_step.h"
#include "format/edit_mask/mask_chars.h"
#include "format/edit_mask/mask_format.h"
#include "format/edit_mask/mask_locale.h"
#include "format/edit_mask/mask_parse.h"
#include "format/locale.h"
#include "platform/kernel/global_memory.h"
#include "platform/user/clipboard.h"
#include "platform/user/controls/controls.h"
#include "platform/user/input/input.h"
#include "platform/user/messages/messages.h"
#include "platform/user/paint/paint.h"
#include "runtime/decimal/decimal_convert.h"
#include "runtime/memory/pool_heap.h"

namespace {

// Carries out the keys a mask must interpret itself, the removal of a selection and pasting.
// emKeyDown divides Backspace and Delete by value type: strings, dates and times with literals
// have characters overwritten by their empty form, while numbers lose characters and are formatted
// again. The key handlers return true when the key is dealt with and false when the base edit
// should have it.
bool shiftDown() { return GetKeyState(VK_SHIFT) < 0; }

bool hasLiterals(const EditMaskRecord* record) { return (record->displayFlags & EM_DISPLAY_HAS_LITERALS) != 0; }

void clearFlag(EditMaskRecord* record, uint16_t flag) { record->flags &= static_cast<uint16_t>(~flag); }

void replaceRange(EditMaskRecord* record, int start, int end, const std::string& text) {
  emSelect(record, start, end);
  // The zero wParam keeps this replacement out of the edit control's undo.
  emBase(record, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(text.c_str()));
  // A replacement leaves the caret behind the new text, so it is put back at the start of the
  // range.
  emSelect(record, start, start);
}

// Backspace and Delete over strings, dates and times.
bool deleteInFixedMask(EditMaskRecord* record, WPARAM key) {
  if (!hasLiterals(record)) {
    // Without literals the base edit may delete by itself. The mark stays set until WM_KEYUP
    // clears it.
    record->keyInProgress = 1;
    return false;
  }
  MaskSelection selection = emSelection(record);
  if (selection.start != selection.end) {
    emDeleteSelection(record, 0, key);
    if (key == VK_BACK) record->flags |= EM_FLAG_BACKSPACE_PENDING;
    return true;
  }
  if (key == VK_BACK) {
    // Nothing is removed yet: this only selects the character before the caret, and the flag
    // records the pending Backspace.
    emMoveCaret(record, VK_BACK, 0);
    record->flags |= EM_FLAG_BACKSPACE_PENDING;
    return true;
  }
  std::string text = emText(record);
  int caret = selection.start;
  if (caret < static_cast<int>(text.size()) && emIsEditable(record, caret)) {
    // Exchanging one character for its empty one keeps the rest from shifting: Delete at position
    // 0 of the date "12/05" gives "02/05", with the caret still at 0.
    replaceRange(record, caret, caret + 1, record->valueType == EM_TYPE_STRING ? " " : "0");
  }
  return true;
}

// Backspace and Delete over numbers.
bool deleteInNumber(EditMaskRecord* record, WPARAM key) {
  MaskSelection selection = emSelection(record);
  if (selection.start != selection.end) {
    emDeleteSelection(record, 0, key);
    if ((record->modeFlags & (EM_MODE_PERCENT | EM_MODE_CURRENCY)) || hasLiterals(record)) {
      // The caret is read before the reformat, which sets the whole text again, and restored after
      // it.
      int caret = emSelection(record).start;
      emReformatNumber(record, nullptr);
      emSelect(record, caret, caret);
    }
    return true;
  }
  std::string text = emText(record);
  int caret = selection.start;
  if (key == VK_DELETE) {
    // Delete on a literal or at the end of the text is swallowed, so that the base edit cannot
    // remove a literal.
    if (caret >= static_cast<int>(text.size()) || !emIsEditable(record, caret)) return true;
  } else if (caret > 0 && !emIsEditable(record, caret - 1)) {
    int steps = emStepsToEditable(record, caret - 1, false);
    if (steps == 0) return true;
    // Puts the caret just behind the editable character found to the left. With the caret at 3 and
    // literals at 1 and 2, steps is 2 and the caret becomes 3 - 1 - 2 + 1 = 1.
    caret = caret - 1 - steps + 1;
    emSelect(record, caret, caret);
  }
  record->keyInProgress = 1;
  if (!hasLiterals(record)) clearFlag(record, EM_FLAG_FIXED_WIDTH);
  if (key == VK_DELETE) {
    // Redrawing is held off while the base edit removes the character.
    emSetRedraw(record, false);
    emBase(record, WM_KEYDOWN, key);
    emSetRedraw(record, true);
    emReformatNumber(record, nullptr);
    emSelect(record, caret, caret);
    return true;
  }
  // An edit control acts on Backspace at WM_CHAR and not at WM_KEYDOWN, so unlike Delete there is
  // no changed text to reformat here.
  emBase(record, WM_KEYDOWN, key);
  return true;
}

std::string clipboardText(HWND window) {
  std::string text;
  if (!OpenClipboard(window)) return text;
  HGLOBAL block = GetClipboardData(CF_TEXT);
  if (const char* data = block ? static_cast<const char*>(GlobalLock(block)) : nullptr) {
    // The clipboard owns the block, so its text is copied while locked and before the clipboard is
    // closed. The block size bounds the scan when no NUL is present.
    text.assign(data, strnlen(data, GlobalSize(block)));
    GlobalUnlock(block);
  }
  CloseClipboard();
  return text;
}

}  // namespace

bool emKeyDown(EditMaskRecord* record, WPARAM key) {
  switch (key) {
    case VK_LEFT:
    case VK_RIGHT:
      // Shift with an arrow extends the selection, which is left to the base edit.
      if (shiftDown()) return false;
      if (emIsNumberType(record->valueType) && !(record->flags & EM_FLAG_FIXED_WIDTH)) return false;
      emMoveCaret(record, static_cast<int>(key), 0);
      return true;
    case VK_UP:
    case VK_DOWN:
      if (!record->spinWindow) return false;
      // The flag tells emSpinStep the direction and is set only for the length of the call.
      record->flags |= key == VK_UP ? EM_FLAG_SPIN_UP : EM_FLAG_SPIN_DOWN;
      emSpinStep(record);
      clearFlag(record, EM_FLAG_SPIN_UP | EM_FLAG_SPIN_DOWN);
      InvalidateRect(record->spinWindow, nullptr, TRUE);
      return true;
    case VK_INSERT:
      if (!shiftDown()) return false;
      emPaste(record);
      return true;
    case VK_BACK:
    case VK_DELETE:
      if (emIsNumberType(record->valueType)) return deleteInNumber(record, key);
      return deleteInFixedMask(record, key);
    default:
      return false;
  }
}

int emDeleteSelection(EditMaskRecord* record, int insertMode, WPARAM character) {
  MaskSelection selection = emSelection(record);
  if (selection.start == selection.end) return 0;
  if (!emIsNumberType(record->valueType)) {
    MaskDisplay* empty = emFormatValue(record, nullptr);
    std::string shown = empty->text;
    emFreeDisplay(record, empty);
    // The selection may reach past the empty form, so the end is clamped. Selecting 3 to 5 of a
    // date puts back characters 3 and 4 of the empty form, which keeps any literal among them.
    int end = std::min(selection.end, static_cast<int>(shown.size()));
    std::string blank = selection.start < end ? shown.substr(static_cast<size_t>(selection.start), static_cast<size_t>(end - selection.start)) : "";
    replaceRange(record, selection.start, selection.end, blank);
    return 1;
  }
  // Text before firstPos is never deleted: with firstPos 1, a selection of 0 to 4 removes
  // positions 1 to 3.
  int start = std::max<int>(selection.start, record->firstPos);
  clearFlag(record, EM_FLAG_FIXED_WIDTH);
  if (insertMode) record->flags |= EM_FLAG_INSERT_AFTER_DELETE;
  std::string text = emText(record);
  const bool whole = selection.start == 0 && selection.end >= static_cast<int>(text.size());
  // When everything is selected in a mask with decimals or currency, the empty value is shown
  // instead of deleting the text, so the fixed parts of the mask remain.
  if (whole && (record->decimalCount > 0 || (record->modeFlags & EM_MODE_CURRENCY))) {
    emShowValue(record, nullptr);
    emSelect(record, record->firstPos, record->firstPos);
    return 1;
  }
  const char c = static_cast<char>(character);
  // A typed character that is no digit does not replace the selection, which stays as it is.
  if (insertMode && !(c >= '0' && c <= '9')) return 0;
  const char decimalChar = emMaskLocale().decimalChar;
  const bool containsPoint =
      record->decimalCount > 0 &&
      text.substr(static_cast<size_t>(start), static_cast<size_t>(std::max(0, selection.end - start))).find(decimalChar) !=
          std::string::npos;
  replaceRange(record, start, selection.end, "");
  // Losing the decimal character joins both sides, as "12.34" without "2.3" becomes "14", so the
  // text is reformatted at once. In insert mode without that loss it is left for the digit still
  // to come.
  if (containsPoint || !insertMode) {
    emReformatNumber(record, nullptr);
    emSelect(record, start, start);
    return 1;
  }
  // Only zeros left before the first thousands character: the typed digit
  // that follows takes the place of that character, not a place after it.
  const std::string rest = emText(record);
  const std::size_t digit = rest.find_first_of("0123456789");
  const auto first = static_cast<std::size_t>(record->firstPos);
  if (digit != std::string::npos && rest[digit] == '0' && first < rest.size() &&
      rest[first] == emMaskLocale().thousandsChar) {
    // For example, replacing the 1 of "1,000" leaves ",000". Dropping the comma gives "000", and a
    // 5 typed at the start makes "5000".
    replaceRange(record, record->firstPos, record->firstPos + 1, "");
    emSelect(record, start, start);
  }
  return 1;
}

void emPaste(EditMaskRecord* record) {
  std::string pasted = clipboardText(record->editWindow);
  if (pasted.empty()) return;
  // The result is a pool allocation that each way out must free. For number types it is text still
  // to be checked and converted; for the others it is the value itself.
  void* read = emParseForeignText(record, pasted.c_str());
  if (emIsNumberType(record->valueType)) {
    const char* text = static_cast<const char*>(read);
    if (text == nullptr || !fmtIsNumberText(text)) {
      if (read != nullptr) shPoolFree(record->pool, read);
      emBeep();
      return;
    }
    std::string number(std::strlen(text) + 1, '\0');
    // The buffer has the size of the source text with its NUL, so the normalized text must not be
    // longer than that.
    fmtNormalizeNumberText(number.data(), text);
    // A decimal goes straight from text to DEC, since a detour through double could round its
    // digits.
    if (record->valueType == EM_TYPE_DECIMAL) {
      DEC value{};
      CONVASCIITODECIMAL(&value, number.c_str());
      emShowValue(record, &value);
    } else {
      double value = std::strtod(number.c_str(), nullptr);
      emShowValue(record, &value);
    }
  } else {
    emShowValue(record, read);
  }
  // The free must wait until here, because for types other than numbers emShowValue reads this
  // very block.
  if (read != nullptr) shPoolFree(record->pool, read);
  // Setting an edit control's text by program clears its modified state, so the paste has to mark
  // it as changed.
  emBase(record, EM_SETMODIFY, TRUE);
}
