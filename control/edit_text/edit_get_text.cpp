// Reading the in-place edit back in the current column's data form.
#include <cstring>

#include "composite/code_table.h"
#include "composite/ddgf_lookup.h"
#include "control/edit/edit_slot.h"
#include "control/edit_text/accept_text.h"
#include "control/edit_text/edit_options.h"
#include "control/edit_text/item_text.h"
#include "control/helpers/edit_style_flags.h"
#include "control/helpers/message_readers.h"
#include "format/edit_mask/control/mask_window.h"
#include "format/edit_mask/mask_parse.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/kernel/ansi_text.h"
#include "platform/user/controls/controls.h"
#include "platform/user/messages/messages.h"
#include "platform/user/windows/window.h"
#include "render/painters/drop_down_cell.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/text/text_helpers.h"

namespace {

// Reads what the current cell's edit holds and turns it from the shown form into the data form.
// gfEditGetText picks the source by edit style: the window's text, the mask's value, or the item's
// text for check boxes and radio buttons. A missing text then becomes an empty string unless the
// column takes empty as null or is a date mask, and displayToData maps the result through a code
// table or the drop-down child. The text passes from step to step as one owned pool string, with
// null for the null value.
bool isDateType(uint8_t type) {
  return type == DATATYPE_DATETIME || type == DATATYPE_DATE || type == DATATYPE_TIME;
}

bool onSortRow(const ReportObject* control) {
  return (control->modeFlags & MODE_QUERY_SORT) != 0 && control->table->currentRow == 0;
}

// The window text of `window` as a pool string, or null when it is empty.
char* windowText(ReportObject* control, HWND window) {
  if (window == 0 || IsWindow(window) == FALSE) return nullptr;
  const int length = GetWindowTextLength(window);
  if (length <= 0) return nullptr;
  // GetWindowTextLength leaves out the terminator, so a text of 5 characters needs 6 bytes;
  // GetWindowText takes its limit with the terminator counted.
  auto* text = static_cast<char*>(shPoolAlloc(control->heap, static_cast<uint32_t>(length) + 1, control->allocTag));
  if (text == nullptr) return nullptr;
  GetWindowText(window, text, length + 1);
  return text;
}

// The edit the current cell is typed into.
HWND editOf(const ReportObject* control, const ColumnObject* column) {
  const bool queryMode = (control->stateFlags & STATE_QUERY_MODE) != 0;
  // In query mode the typing may go to one of two other windows: queryField on the sort row,
  // queryEdit elsewhere. A column that doesn't use the query edit stays with editWindow.
  if (queryMode && gfEditUsesQueryEdit(control, &column->head)) {
    return onSortRow(control) ? control->queryField : control->queryEdit;
  }
  return control->editWindow;
}

// An edit mask's value as text: the canonical text, which a date type
// gets in its default format for the conversion to read back. A change the
// mask reports marks the item changed.
char* maskText(ReportObject* control, HWND edit, uint8_t type) {
  EditMaskRecord* record = edit != 0 ? emGetRecord(edit) : nullptr;
  if (record == nullptr) return nullptr;
  void* value = emGetValueText(record);
  char* text = nullptr;
  if (value != nullptr) {
    text = isDateType(type) ? gfRowFormatValue(control, value, type, nullptr)
                            : shStrDup(control->heap, static_cast<const char*>(value), control->allocTag);
    // The value belongs to the mask record's pool, while the text made from it lies in the
    // control's heap, so it is freed here and only after the copy or formatting is done.
    shPoolFree(record->pool, value);
  }
  // Reading the text has this side effect even when the mask gave no value. The window's flag is
  // cleared once it is noted in editMarks, so a later read sees only a newer change.
  if (SendMessage(edit, EM_GETMODIFY, 0, 0) != 0) {
    control->editMarks |= EDITMARK_TEXT_CHANGED;
    SendMessage(edit, EM_SETMODIFY, 0, 0);
  }
  return text;
}

// Display text to data text by the column's edit style. Takes `text`.
char* displayToData(ReportObject* control, const ColumnObject* column, uint32_t word, char* text) {
  const int16_t number = column->columnId;
  switch (word & EDITSTYLE_CODE_MASK) {
    case EDITSTYLE_EDIT:
      if ((word & EDITFLAG_EDIT_CODETABLE) == 0) return text;
      return gfCodeDisplayToData(control, text, number);
    case EDITSTYLE_DDLB: return gfCodeDisplayToData(control, text, number);
    case EDITSTYLE_EDITMASK: {
      if ((word & EDITFLAG_MASK_CODETABLE) == 0) return text;
      // Only the null entry of the mask's code table matters here. A text equal to kCodeNullData
      // in any case becomes null if the table lists that data value; other text goes back
      // unchanged.
      if (text != nullptr && lstrcmpi(text, kCodeNullData) != 0) return text;
      if (gfCodeFindData(gfCodeTableOf(control, number), kCodeNullData) == nullptr) return text;
      shPoolFree(control->heap, text);
      return nullptr;
    }
    case EDITSTYLE_DDGF: {
      const EditSlot* slot = gfEditSlotOf(control, &column->head);
      // Without a drop-down child there is nothing to look the text up in, so the display text is
      // returned as it is.
      if (text == nullptr || slot == nullptr || slot->dropDown == 0) return text;
      return gfDdgfDisplayToData(control, slot->dropDown, column, text);
    }
    default: return text;
  }
}

}  // namespace

char* gfEditGetText(ReportObject* control) {
  TableRecord* table = control->table;
  if (table == nullptr || table->currentCellColumnCount == 0) return nullptr;
  const ColumnObject* column = gfCtlCurrentColumn(table);
  // The column id indexes table->columns, so it must lie from 1 to slotCount - 1 before the type
  // is read.
  if (column == nullptr || column->columnId < 1 || column->columnId >= table->slotCount) return nullptr;
  const uint8_t type = table->columns[column->columnId].type;
  const bool queryMode = (control->stateFlags & STATE_QUERY_MODE) != 0;
  // A criterion typed over the column's own style is returned as typed, without displayToData. If
  // that edit is empty, the normal path by style follows.
  if (queryMode && (column->flagsC & COLFLAG_CRITERIA_OVERRIDE_EDIT) != 0 && !onSortRow(control)) {
    char* typed = windowText(control, control->queryEdit);
    if (typed != nullptr) return typed;
  }
  const uint32_t word = gfEditStyleWord(control, column);
  const uint32_t style = word & EDITSTYLE_CODE_MASK;
  HWND edit = editOf(control, column);
  char* text = nullptr;
  if (style == EDITSTYLE_EDITMASK) {
    text = maskText(control, edit, type);
  } else if (style == EDITSTYLE_CHECKBOX || style == EDITSTYLE_RADIOBUTTONS) {
    text = gfEditItemText(control);
  } else {
    text = windowText(control, edit);
  }
  const bool maskedDate = style == EDITSTYLE_EDITMASK && isDateType(type);
  // A cleared edit thus gives an empty string, distinct from null, when nil-is-null is off. A date
  // mask without a value stays null instead of becoming an empty text that would have to be read
  // as a date.
  if (text == nullptr && !gfEditNilIsNull(control, column) && !maskedDate) {
    text = shStrDup(control->heap, "", control->allocTag);
  }
  return displayToData(control, column, word, text);
}
