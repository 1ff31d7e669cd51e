// Loading the current cell's edit by edit style.
#include "control/edit/edit_load.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "composite/code_table.h"
#include "composite/ddgf_lookup.h"
#include "control/api/api_codes.h"
#include "control/api/column_number.h"
#include "control/api/item_getters.h"
#include "control/child_windows/drop_down_owner.h"
#include "control/child_windows/list_box.h"
#include "control/edit/child_styles.h"
#include "control/edit/edit_current.h"
#include "control/edit/edit_lists.h"
#include "control/edit/edit_place.h"
#include "control/edit/edit_slot.h"
#include "control/edit/edit_style_bits.h"
#include "control/edit/selection_seam.h"
#include "control/edit_text/item_text.h"
#include "control/window/control_messages.h"
#include "expr/dependencies/dependencies.h"
#include "expr/eval/attribute_eval.h"
#include "expr/tree/expr_tree.h"
#include "format/date_time.h"
#include "format/edit_mask/control/window_forms.h"
#include "format/edit_mask/mask_parse.h"
#include "format/edit_mask/mask_record.h"
#include "format/locale.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/user/messages/messages.h"
#include "platform/user/windows/window.h"
#include "runtime/decimal/decimal.h"
#include "runtime/decimal/decimal_convert.h"
#include "runtime/memory/pool_heap.h"

namespace {

constexpr size_t kLongestNumberText = 50;
constexpr int kLongestChildText = 512;

// Column numbers start at 1 and stay below slotCount: with a slotCount of 4, columns 1 to 3 have a
// definition and 0 and 4 give null. Callers must expect the null.
const TableColumn* tableColumnOf(const ReportObject* report, const ColumnObject* column) {
  const TableRecord* table = report->table;
  if (column->columnId < 1 || column->columnId >= table->slotCount) return nullptr;
  return &table->columns[column->columnId];
}

void setText(ReportObject* report, HWND window, const char* text) {
  if (window == 0) return;
  // The mark is set only while SetWindowText runs, so whatever reacts to the change during that
  // call can tell loading from typing.
  report->editMarks |= EDITMARK_LOADING;
  SetWindowText(window, text);
  report->editMarks &= static_cast<uint8_t>(~EDITMARK_LOADING);
}

// An edit mask is left out because it is loaded from the value's own text, not from a display
// text.
bool mapsThroughCodeTable(uint32_t flags) {
  switch (gfEditStyleCode(flags)) {
    case EDITSTYLE_EDIT: return (flags & EDITFLAG_EDIT_CODETABLE) != 0;
    case EDITSTYLE_DDLB:
    case EDITSTYLE_DDGF: return true;
    default: return false;
  }
}

// The text the edit shows for `text`: the code table's display text of it
// (of "null!" for null) where the style reads through the table.
std::string displayText(ReportObject* report, const CurrentEdit& current, const char* text) {
  std::string shown = text != nullptr ? text : "";
  if (!mapsThroughCodeTable(current.flags)) return shown;
  const CodeTable* table = gfCodeTableOf(report, current.column->columnId);
  if (table == nullptr) return shown;
  const CodeTableEntry* entry = gfCodeFindData(table, text != nullptr ? text : kCodeNullData);
  // A value that the table does not hold, or whose entry has no display text, is shown as it
  // stands.
  if (entry != nullptr && entry->display != nullptr) shown = entry->display;
  return shown;
}

// The typed value of `text` for a mask of `kind`; an unreadable date or
// time shows its parts empty.
MaskValue maskValue(const char* text, uint16_t kind, uint8_t scale) {
  MaskValue value;
  // Null returns the value as it was constructed; isNull is cleared only for a text that is there.
  if (text == nullptr) return value;
  value.isNull = false;
  if (kind == EM_TYPE_NUMBER || kind == EM_TYPE_DECIMAL) {
    // At most 50 characters of the text are read. The normalized copy gets a buffer of the same
    // length plus the terminating zero, so normalizing must not lengthen the text.
    const std::string copy(text, std::min(std::strlen(text), kLongestNumberText));
    std::string normal(copy.size() + 1, '\0');
    fmtNormalizeNumberText(normal.data(), copy.c_str());
    if (kind == EM_TYPE_NUMBER) {
      value.number = std::strtod(normal.c_str(), nullptr);
    } else if (normal[0] == '\0' || CONVASCIITODECIMAL(&value.decimal, normal.c_str()) == nullptr) {
      value.isNull = true;
    } else {
      shDecRound(&value.decimal, &value.decimal, scale);
    }
    return value;
  }
  if (!emIsDateType(kind)) {
    value.text = text;
    return value;
  }
  // A date and time value has both parts, so when it cannot be read both are marked as missing. A
  // plain date marks only its year and a plain time only its hour. isNull stays false in these
  // cases.
  const bool datePart = kind != EM_TYPE_TIME;
  const bool timePart = kind != EM_TYPE_DATE;
  const int mode = kind == EM_TYPE_DATETIME ? DT_PARSE_DATETIME : (kind == EM_TYPE_DATE ? DT_PARSE_DATE : DT_PARSE_TIME);
  if (gfParseDateTime(&value.dateTime, text, mode) != 0) {
    if (datePart) value.dateTime.year = kNoDatePart;
    if (timePart) value.dateTime.hour = kNoTimePart;
  }
  return value;
}

void loadMask(ReportObject* report, const CurrentEdit& current, const char* text) {
  const TableColumn* definition = tableColumnOf(report, current.column);
  // A column without a definition is treated as type 0 with scale 0, so the mask kind comes from
  // gfEditMaskKind alone.
  const uint16_t kind = gfEditMaskKind(definition != nullptr ? definition->type : 0);
  const EditStyleEditMask* mask = current.column->editMask;
  if (mask != nullptr && mask->mask != nullptr && mask->mask->tree != nullptr) {
    const int32_t savedRow = report->evalRow;
    // The mask is an expression that can differ by row, so it is evaluated for the row the column
    // belongs to: with current row 5 and rowInDetail 1, that is row 6. The old evalRow goes back
    // afterwards, as other evaluations depend on it.
    report->evalRow = report->table->currentRow + current.column->rowInDetail;
    // The mask goes in before the value, so that emShowValue below lays the value out by this
    // row's mask and not by the one of the cell edited before.
    emSetMask(current.edit, gfEvalString(report, mask->mask), kind);
    report->evalRow = savedRow;
  }
  const MaskValue value = maskValue(text, kind, definition != nullptr ? definition->scale : 0);
  report->editMarks |= EDITMARK_LOADING;
  emShowValue(current.edit, value.pointer(kind));
  report->editMarks &= static_cast<uint8_t>(~EDITMARK_LOADING);
}

// The child row holding the value becomes its only selected row, and its
// display column's text is what the edit shows.
void loadChildReport(ReportObject* report, const CurrentEdit& current, std::string shown) {
  gfDropDownClearOpen(report);
  HWND child = current.dropDown;
  const EditStyleDropDownReport* definition = current.column->dropDownReport;
  // Without a child window, or with an empty text, the child's selection and scroll position stay
  // as they are and only the edit's text is set.
  if (child != 0 && !shown.empty()) {
    const int32_t row = gfDdgfFindRow(child, shown.c_str(), current.column, 0);
    // Rows count from 1, so 0 or less means the value was not found. The child then goes back to
    // its first row with nothing selected, and the edit keeps the text it was given.
    if (row <= 0) {
      SendMessage(child, GFM_SCROLLTOROW, 0, 1);
      gfEditDeselectRows(child);
    } else {
      gfEditSelectOnlyRow(child, row);
      SendMessage(child, GFM_SCROLLTOROW, 0, row);
      char buffer[kLongestChildText] = "";
      const int16_t column =
          definition != nullptr ? gfApiGetColumnNumber(child, definition->displayColumn) : int16_t{0};
      // A null display item shows as an empty edit, not as the value that was searched for.
      if (gfApiGetItemString(child, row, column, buffer, sizeof buffer) == GF_API_NULL) buffer[0] = '\0';
      shown = buffer;
    }
  }
  setText(report, current.edit, shown.c_str());
}

void loadList(ReportObject* report, const CurrentEdit& current, const std::string& shown) {
  setText(report, current.edit, shown.c_str());
  // gfEditDropDownSelectText has already selected an entry equal to the text when it returns 1.
  // The looser GFLB_SELECTSTRING search is only the second try, and its entry is scrolled into
  // view.
  if (current.dropDown == 0 || gfEditDropDownSelectText(report, shown.c_str()) != 0) return;
  const LRESULT index =
      SendMessage(current.dropDown, GFLB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(shown.c_str()));
  SendMessage(current.dropDown, GFLB_MAKEVISIBLE, static_cast<WPARAM>(index), 0);
}

void loadQueryEdit(ReportObject* report, const CurrentEdit& current, const char* text) {
  setText(report, current.edit, text != nullptr ? text : "");
  // Among the query edits only the sort row has a list to keep in step with the text; the others
  // are done once the text is set.
  if (!current.sortRow || current.dropDown == 0) return;
  const LRESULT index =
      SendMessage(current.dropDown, GFLB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text));
  SendMessage(current.dropDown, GFLB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

}  // namespace

void gfEditLoadValue(ReportObject* report, const char* text) {
  CurrentEdit current = gfEditCurrent(report);
  if (current.column == nullptr) return;
  // Query edits do not use slots, so only other cells can need a switch. The switch changes the
  // slot and the edit window in use, which is why `current` is read again after it.
  if (!current.queryEdit && current.slotIndex != report->currentEditSlot) {
    gfEditSwitchSlot(report, current.slotIndex);
    current = gfEditCurrent(report);
  }
  // While the edit is off the screen the user sees the painted cell, so the cell is invalidated to
  // show the new value.
  if (current.edit != 0 && IsWindowVisible(current.edit) == FALSE) {
    gfExprInvalidateObject(report, &current.column->head, report->table->currentRow, 0);
  }
  if (current.queryEdit) {
    loadQueryEdit(report, current, text);
    return;
  }
  const std::string shown = displayText(report, current, text);
  switch (gfEditStyleCode(current.flags)) {
    case EDITSTYLE_EDIT: setText(report, current.edit, shown.c_str()); break;
    // The mask gets the raw `text`, which may be null, because maskValue must tell null from an
    // empty string; `shown` has lost that difference.
    case EDITSTYLE_EDITMASK: loadMask(report, current, text); break;
    case EDITSTYLE_DDGF: loadChildReport(report, current, shown); break;
    case EDITSTYLE_DDLB: loadList(report, current, shown); break;
    default: break;
  }
}

void gfEditRefresh(ReportObject* report) {
  char* text = gfEditItemText(report);
  // Without an item text nothing is loaded, and the mark for typed text stays set.
  if (text == nullptr) return;
  gfEditLoadValue(report, text);
  // The mark goes only after the load, when the edit shows the item again and holds nothing typed.
  report->editMarks &= static_cast<uint8_t>(~EDITMARK_TEXT_CHANGED);
  // The text from gfEditItemText comes from the report's pool and belongs to this function once it
  // is returned.
  shPoolFree(report->heap, text);
}
