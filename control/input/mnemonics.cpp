// Finding the object a mnemonic names and acting on it.
#include "control/input/mnemonics.h"

#include "composite/code_table.h"
#include "control/buttons/button_action.h"
#include "control/cursor/move_cursor.h"
#include "control/input/input_state.h"
#include "control/window/control_messages.h"
#include "expr/eval/attribute_eval.h"
#include "format/edit_style/check_clicks.h"
#include "format/edit_style/check_values.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/util/object_walk.h"
#include "platform/kernel/ansi_text.h"
#include "platform/user/messages/messages.h"
#include "platform/user/paint/paint.h"

namespace {

// The index of the first display text of `table` that carries the
// mnemonic, or -1.
int firstDisplayAnswering(const CodeTable* table, char character) {
  // A missing table gives the same answer as a table without a match, so callers test only for a
  // negative index.
  if (table == nullptr) return -1;
  for (int i = 0; i < table->count; ++i) {
    if (gfWinMnemonicMatch(table->entries[i]->display, character)) return i;
  }
  return -1;
}

// The accelerator is tried first and works for any edit style; display texts count only for check
// boxes and radio buttons. The style is the column's own, since the column searched need not be
// the current one.
bool columnAnswers(ReportObject* report, ColumnObject* column, char character) {
  if (column->accelerator != 0 && AnsiLowerChar(static_cast<char>(column->accelerator)) == character) return true;
  const CodeTable* table = nullptr;
  switch (column->editStyle & EDITSTYLE_CODE_MASK) {
    case EDITSTYLE_CHECKBOX:
      table = gfCodeTableOf(report, column->columnId);
      // The count is tested before entries[0] is read, so an empty table is never indexed.
      return table != nullptr && table->count > 1 && gfWinMnemonicMatch(table->entries[0]->display, character);
    case EDITSTYLE_RADIOBUTTONS:
      return firstDisplayAnswering(gfCodeTableOf(report, column->columnId), character) >= 0;
    default: return false;
  }
}

struct Search {
  char character;
};

// Adapts gfWinObjectMnemonic to the walk's callback; a result of 1 marks the object that
// forEachObject hands back.
int answers(ReportObject* report, ObjectRecord* object, void* argument) {
  return gfWinObjectMnemonic(report, object, static_cast<Search*>(argument)->character) ? 1 : 0;
}

// The column the mnemonic named is current now: a check box cycles, radio
// buttons take the value whose display text carries the mnemonic.
void actOnColumn(ReportObject* report, ColumnObject* column, char character) {
  // The cursor move can be refused, for example when the typed text is not accepted; without this
  // test the click would change a cell in another column.
  if (gfInputCurrentColumn(report) != column) return;
  RECT cell{};
  if (gfInputCurrentCellRect(report, &cell) == 0) return;
  switch (gfInputCurrentStyleCode(report)) {
    // A key press has no mouse position, so a point outside the cell is passed.
    case EDITSTYLE_CHECKBOX: gfEditStyleCheckboxClick(report, &column->head, &cell, POINT{-1, -1}); break;
    case EDITSTYLE_RADIOBUTTONS: {
      const int index = firstDisplayAnswering(gfCodeTableOf(report, column->columnId), character);
      // The index is -1 when the column answered by its accelerator alone; the cell is then
      // current but keeps its value. With displays "&Open" and "C&losed", "l" gives index 1.
      if (index >= 0) gfDrawCheckCellActivate(report, &column->head, &cell, RADIO_INDEX, index);
      break;
    }
    default: break;
  }
}

void clickButton(ReportObject* report, ObjectRecord* button) {
  // The message counts rows from 1 while buttonEventRow counts from 0, as a mouse press stores it:
  // row 3 becomes 2. Row and object are set before the action runs.
  report->buttonEventRow = static_cast<int32_t>(SendMessage(report->window, GFM_GETROW, 0, 0)) - 1;
  report->buttonEventObject = button;
  report->controlFlags &= ~CTLFLAG_LBUTTON_DOWN;
  gfButtonAction(report, button);
  InvalidateRect(report->window, nullptr, FALSE);
  UpdateWindow(report->window);
}

}  // namespace

bool gfWinMnemonicMatch(const char* text, char character) {
  if (text == nullptr) return false;
  char mnemonic = '\0';
  // The scan runs to the end, so a later mnemonic replaces an earlier one: "&Save && E&xit"
  // answers to "x", not "s".
  for (const char* p = text; *p != '\0'; ++p) {
    if (*p != '&') continue;
    if (p[1] == '&') {
      // Together with the loop's own step this passes both ampersands, so the second is not taken
      // as the start of a mnemonic.
      ++p;
      continue;
    }
    // A lone "&" at the end stores NUL here, which makes the whole text answer to nothing.
    mnemonic = p[1];
  }
  return mnemonic != '\0' && AnsiLowerChar(mnemonic) == character;
}

bool gfWinObjectMnemonic(ReportObject* report, ObjectRecord* object, char character) {
  if (auto* button = objectAs<ButtonObject>(object)) {
    // A button's text is evaluated on each search, so its mnemonic follows the text's current
    // value.
    return button->text != nullptr && gfWinMnemonicMatch(gfEvalString(report, button->text), character);
  }
  if (auto* column = objectAs<ColumnObject>(object)) return columnAnswers(report, column, character);
  return false;
}

int16_t gfWinMnemonic(ReportObject* report, char character) {
  if (gfInputRowCount(report) == 0 || character == '\0') return 0;
  // The letter is lowered once here, and every comparison below relies on that.
  Search search{AnsiLowerChar(character)};
  // Columns are searched before buttons, so a column wins when both carry the same letter.
  if (auto* column = objectAs<ColumnObject>(forEachObject(report, &search, answers, KIND_COLUMN))) {
    // The result of the move is not read here; actOnColumn checks where the cursor ended up, and
    // the key counts as taken either way.
    gfMoveCursor(report, GF_NAV_TO_COLUMN, column->columnId);
    report->controlFlags |= CTLFLAG_EAT_SYSCOMMAND;
    actOnColumn(report, column, search.character);
    return 1;
  }
  ObjectRecord* button = forEachObject(report, &search, answers, KIND_BUTTON);
  if (button == nullptr) return 0;
  clickButton(report, button);
  return 1;
}
