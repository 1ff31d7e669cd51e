// The edit-mask settings of column objects. Besides the column they reach
// the column's edit-mask window, when the control has built one: a new mask
// is set on it (and refused when the window refuses it), the spin options
// follow the spin settings, and the spin window comes and goes with the
// spin option.
#include "expr/eval/attribute_eval.h"
#include "expr/tree/expr_tree.h"
#include "expr/tree/node_types.h"
#include "format/edit_mask/control/mask_window.h"
#include "format/edit_mask/control/spin_step.h"
#include "format/edit_mask/control/spin_window.h"
#include "format/edit_mask/control/window_forms.h"
#include "format/edit_mask/mask_record.h"
#include "format/edit_mask/mask_value_type.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "model/syntax/keyword_ids.h"
#include "props/control_calls.h"
#include "props/modify/report_setter_support.h"
#include "props/modify_context.h"
#include "props/objects/column_attributes.h"
#include "props/objects/column_parts.h"
#include "props/values/attribute_groups.h"
#include "props/values/value_freeing.h"
#include "props/values/value_parsers.h"
#include "render/view_calls.h"
#include "runtime/memory/pool_heap.h"

namespace {

// Must stay equal to the mask of KW_COLUMN_EDITMASK_SPIN in the option table of the edit styles,
// because setSpin reads back the bit that colModEditMaskOption wrote there.
constexpr uint32_t kSpinBit = uint32_t{1} << 29;

// The window comes from the column's edit slot and is 0 when none is built, which callers test
// before using it.
HWND maskWindowOf(ModifyContext* context, ColumnObject* column) {
  return propsControlCalls().editSlot(context->report, &column->head).edit;
}

// The value list belongs to the table column, found by the object's column id, so it is null for a
// report without a table.
const char* valuesTextOf(ModifyContext* context, const ColumnObject* column) {
  const TableRecord* table = context->report->table;
  return table != nullptr ? table->columns[column->columnId].values : nullptr;
}

// The spin settings of the column handed to its edit-mask window again.
void renewSpinOptions(ModifyContext* context, ColumnObject* column) {
  const HWND window = maskWindowOf(context, column);
  // Without a window or a record there is nothing to pass on. Callers store the changed setting
  // first, as this reads the record and the edit-style word afresh.
  if (window == 0 || column->editMask == nullptr) return;
  emSetSpinOptions(window, column->editMask->spinIncrement, column->editMask->spinRange,
                   valuesTextOf(context, column), column->editStyle);
}

void setCurrentCellAgain(ModifyContext* context) {
  const TableRecord* table = context->report->table;
  // Row and column are passed unchanged: the aim is to set the same cell once more, not to move.
  if (table != nullptr) renderCellCalls().setCurrentCell(context->report, table->currentRow, table->currentColumn, 1);
}

// The mask text of a value: its constant text, or the expression evaluated
// as a text.
const char* maskTextOf(ModifyContext* context, CompiledExpr* mask) {
  // The default text counts only when the value has no expression tree; with a tree the text must
  // be evaluated.
  const auto* root = exprRootAs<StringRoot>(mask);
  if (root != nullptr && mask->tree == nullptr) return root->defaultText;
  return gfEvalString(context->report, mask);
}

// A new mask, shown by the column's edit-mask window with the value it held.
int setMask(ModifyContext* context, ColumnObject* column) {
  // Has to be read before colEnsureStyle, which may create a new record and would make each column
  // look as if it already had a mask.
  const bool hadMask = colStyleOf(column) == EDITSTYLE_EDITMASK && column->editMask != nullptr;
  colEnsureStyle(context, column, EDITSTYLE_EDITMASK);
  int error = 0;
  CompiledExpr* mask = gfModParseValue(context, &error, ROOT_STRING);
  if (error != 0 || mask == nullptr) return 1;
  const TableRecord* table = context->report->table;
  const uint16_t valueType = emValueTypeOfColumn(table != nullptr ? table->columns[column->columnId].type : 0);
  const HWND window = maskWindowOf(context, column);
  EditMaskRecord* record = window != 0 ? emGetRecord(window) : nullptr;
  // The shown value is saved only for a column that had a mask before this statement and whose
  // window has a record.
  void* saved = hadMask && record != nullptr ? emGetValueText(window) : nullptr;
  // The window tries the mask before the column takes it. On refusal the saved text and the parsed
  // value are freed, and the column keeps its old mask value.
  if (record != nullptr && emSetMask(window, maskTextOf(context, mask), valueType) == 0) {
    if (saved != nullptr) shPoolFree(record->pool, saved);
    gfModFreeAttrValue(context, mask);
    return 1;
  }
  if (saved != nullptr) {
    // Date and time values come back as values, the others as texts.
    if (valueType == EM_TYPE_STRING || valueType == EM_TYPE_NUMBER || valueType == EM_TYPE_DECIMAL) {
      emSetValueText(window, static_cast<const char*>(saved));
    } else {
      emShowValue(window, saved);
    }
    // The saved value is returned to the pool of the window's mask record, not to the report heap.
    shPoolFree(record->pool, saved);
  }
  // From here the column holds the parsed value, so this comes after the last way to fail.
  gfModReplaceValue(context, &column->head, &column->editMask->mask, mask);
  return 0;
}

int setSpin(ModifyContext* context, ColumnObject* column) {
  // The style test matters because bit 29 has another meaning in other styles. An edit column with
  // autoselect on has the bit set, yet its spin was not on.
  const bool wasOn = colStyleOf(column) == EDITSTYLE_EDITMASK && (column->editStyle & kSpinBit) != 0;
  const int result = colModEditMaskOption(context, column, KW_COLUMN_EDITMASK_SPIN);
  if (result != 0) return result;
  const bool on = (column->editStyle & kSpinBit) != 0;
  // Setting the option to what it already was needs no work on the spin window or the cell.
  if (on == wasOn) return 0;
  const HWND window = maskWindowOf(context, column);
  if (window != 0) {
    if (on) {
      // A freshly enabled spin gets increment 1 and no range, and the options are handed over
      // before the spin window is created.
      emSetSpinOptions(window, 1, nullptr, valuesTextOf(context, column), column->editStyle);
      emCreateSpin(window);
    } else {
      emDestroySpin(window);
    }
  }
  setCurrentCellAgain(context);
  return 0;
}

}  // namespace

int colModEditMask(ModifyContext* context, ColumnObject* column, int16_t id) {
  switch (id) {
    case KW_COLUMN_EDITMASK_MASK: return setMask(context, column);
    case KW_COLUMN_EDITMASK_SPIN: return setSpin(context, column);
    case KW_COLUMN_EDITMASK_FOCUSRECTANGLE: {
      colEnsureStyle(context, column, EDITSTYLE_EDITMASK);
      // The field lies in the edit-mask record, so the style must be in place before its address
      // is taken.
      return colSetYesNo(context, &column->editMask->focusRectangle);
    }
    case KW_COLUMN_EDITMASK_SPININCR: {
      colEnsureStyle(context, column, EDITSTYLE_EDITMASK);
      int32_t increment = 0;
      if (gfModParseInteger(context, &increment) == 0) return 0;
      // The record keeps 16 bits, so values from -32768 to 32767 are stored as given.
      column->editMask->spinIncrement = static_cast<int16_t>(increment);
      renewSpinOptions(context, column);
      return 0;
    }
    case KW_COLUMN_EDITMASK_SPINRANGE: {
      colEnsureStyle(context, column, EDITSTYLE_EDITMASK);
      const char* range = modReadString(context);
      if (range == nullptr) return 1;
      // The text is stored before the options are renewed, since the window is given the record's
      // range.
      modReplaceText(context->report, &column->editMask->spinRange, range);
      renewSpinOptions(context, column);
      return 0;
    }
    case KW_COLUMN_EDITMASK_AUTOSKIP: {
      const int result = colModEditMaskOption(context, column, id);
      if (result != 0) return result;
      if (const HWND window = maskWindowOf(context, column)) emSetAutoSkip(window, 0);
      setCurrentCellAgain(context);
      return 0;
    }
    case KW_COLUMN_EDITMASK_READONLY:
    case KW_COLUMN_EDITMASK_CODETABLE: {
      const int result = colModEditMaskOption(context, column, id);
      // Both options are bits of the edit-style word, which is part of what renewSpinOptions
      // passes on, so the window learns of the change this way.
      if (result == 0) renewSpinOptions(context, column);
      return result;
    }
    // Takes the remaining edit-mask options and the IME mode; an id that is neither comes back as
    // -1.
    default: return colModEditMaskOption(context, column, id);
  }
}
