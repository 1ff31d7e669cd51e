// The attributes of a table column itself, which every column has whether
// or not an object shows it: database name, initial value, the key, update
// and identity flags, validation, the value list and its code table, the
// criteria dialog, the computed expression and the data type.
#include <cstdio>

#include "composite/code_table.h"
#include "expr/tree/expr_tree.h"
#include "expr/tree/node_types.h"
#include "format/edit_mask/control/spin_step.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "model/syntax/keyword_ids.h"
#include "props/control_calls.h"
#include "props/describe_context.h"
#include "props/describe_writers.h"
#include "props/modify/report_setter_support.h"
#include "props/modify_context.h"
#include "props/objects/column_attributes.h"
#include "props/objects/column_parts.h"
#include "props/prop_texts.h"
#include "props/values/value_freeing.h"
#include "props/values/value_parsers.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/text/lexer.h"

namespace {

// Ties a keyword id to its bit in TableColumn::flags, so describe and modify find the same bit.
struct TableFlag {
  int16_t id;
  uint8_t bit;
};

// Words whose yes sets the bit. The update-where word is kept out because its bit means the
// opposite: set stands for no.
constexpr TableFlag kFlags[] = {
    {KW_COLUMN_IDENTITY, TCFLAG_IDENTITY},
    {KW_COLUMN_KEY, TCFLAG_KEY},
    {KW_COLUMN_UPDATE, TCFLAG_UPDATE},
    {KW_COLUMN_CRITERIA_DIALOG, TCFLAG_CRITERIA_DIALOG},
};

// Null is the normal answer for a word that is no flag; callers then go on to their switch.
const TableFlag* flagOf(int16_t id) {
  for (const TableFlag& flag : kFlags) {
    if (flag.id == id) return &flag;
  }
  return nullptr;
}

// The data type as the table definition writes it.
void writeColumnType(DescribeContext* context, const TableColumn& column) {
  char text[32];
  switch (column.type) {
    case DATATYPE_CHAR:
      // The stored length is one more than the declared one: 21 is written as char(20). A length
      // of 0 gives char(0) and not char(-1).
      std::snprintf(text, sizeof(text), "char(%ld)", static_cast<long>(column.length > 0 ? column.length - 1 : 0));
      break;
    case DATATYPE_DECIMAL: std::snprintf(text, sizeof(text), "decimal(%d)", static_cast<int>(column.scale)); break;
    case DATATYPE_NUMBER: std::snprintf(text, sizeof(text), "number"); break;
    case DATATYPE_DATETIME: std::snprintf(text, sizeof(text), "datetime"); break;
    case DATATYPE_DATE: std::snprintf(text, sizeof(text), "date"); break;
    case DATATYPE_TIME: std::snprintf(text, sizeof(text), "time"); break;
    case DATATYPE_TIMESTAMP: std::snprintf(text, sizeof(text), "timestamp"); break;
    case DATATYPE_BLOB: std::snprintf(text, sizeof(text), "blob"); break;
    case DATATYPE_REAL: std::snprintf(text, sizeof(text), "real"); break;
    case DATATYPE_LONG: std::snprintf(text, sizeof(text), "long"); break;
    case DATATYPE_ULONG: std::snprintf(text, sizeof(text), "ulong"); break;
    default: std::snprintf(text, sizeof(text), "?"); break;
  }
  gfDescWriteText(context, text);
}

int writeValues(DescribeContext* context, int16_t number) {
  // The text comes from the context's pool heap and belongs to this function, which frees it once
  // written. An empty list and a missing one both read "?".
  char* text = gfPropCodeTableText(context, number);
  gfDescWriteText(context, text != nullptr && text[0] != '\0' ? text : "?");
  if (text != nullptr) shPoolFree(context->heap, text);
  return 0;
}

// The old expression is freed and the slot takes over the new one, null included. Call it only
// when the new value has passed its checks, since the old one cannot be brought back.
void replaceValue(ModifyContext* context, CompiledExpr** slot, CompiledExpr* value) {
  gfModFreeAttrValue(context, *slot);
  *slot = value;
}

// A boolean validation expression from a non-empty text; the empty text
// removes the validation.
int setValidation(ModifyContext* context, TableColumn& column) {
  TokenStream* lexer = context->lexer;
  // The text is read as a plain token only to see whether it is empty.
  Token* text = shLexNextToken(lexer, LEX_STRING);
  if (text == nullptr) return 1;
  if (text->text()[0] == '\0') {
    shLexRelease(lexer, text);
    replaceValue(context, &column.validation, nullptr);
    return 0;
  }
  // The token goes back to the stream, because the parser has to read the same text again, this
  // time as an expression.
  shLexPushBack(lexer, text, LEX_STRING);
  int error = 0;
  CompiledExpr* validation = gfModParseValue(context, &error, ROOT_ANY);
  if (error != 0 || validation == nullptr) return 1;
  // An expression that parses but gives no boolean, a sum for instance, is freed here, as no slot
  // owns it yet. The previous validation stays in force.
  if (validation->head.type != ROOT_BOOLEAN) {
    gfModFreeAttrValue(context, validation);
    return 1;
  }
  replaceValue(context, &column.validation, validation);
  return 0;
}

// Follows the same order as setValidation: parse, check the root, then replace. An empty text gets
// no special treatment here and goes through the parser like the others.
int setValidationMessage(ModifyContext* context, TableColumn& column) {
  int error = 0;
  CompiledExpr* message = gfModParseValue(context, &error, ROOT_STRING);
  if (error != 0 || message == nullptr) return 1;
  if (message->head.type != ROOT_STRING) {
    gfModFreeAttrValue(context, message);
    return 1;
  }
  replaceValue(context, &column.validationMessage, message);
  return 0;
}

// A new value list: the code table is built again from it, and the
// column's spin, when it has one, walks the new table.
int setValues(ModifyContext* context, ColumnObject* shown, int16_t number) {
  const char* text = modReadString(context);
  if (text == nullptr) return 1;
  ReportObject* report = context->report;
  TableColumn& column = report->table->columns[number];
  // The new text must be stored before the table is built, since gfCodeBuildTable is given only
  // the column number and has to find the list in the column.
  modReplaceText(report, &column.values, text);
  if (column.codeTable != nullptr) gfCodeTableFree(report, column.codeTable);
  // Cleared before the build, so that the column does not point at the freed table while the new
  // one is made.
  column.codeTable = nullptr;
  column.codeTable = gfCodeBuildTable(report, number);
  // The open edit control still holds the old list. This asks which control, if one exists,
  // belongs to the object, so that it can be brought up to date below.
  const PropsEditSlot slot = propsControlCalls().editSlot(report, shown != nullptr ? &shown->head : nullptr);
  if (slot.dropDown != 0 && colStyleOf(shown) == EDITSTYLE_DDLB) {
    propsControlCalls().fillList(report, column.codeTable, slot.dropDown);
    // The current edit is placed afresh over its cell with the new list.
    if (slot.current) report->lastEditRect = RECT{-1, -1, -1, -1};
  }
  // The spin gets column.values as stored above; the text it was given before has been replaced.
  // Increment and range are passed on unchanged.
  if (slot.spins && shown->editMask != nullptr && colStyleOf(shown) == EDITSTYLE_EDITMASK) {
    emSetSpinOptions(slot.edit, shown->editMask->spinIncrement, shown->editMask->spinRange, column.values,
                     shown->editStyle);
  }
  return 0;
}

// Entry 0 of the table tells whether some column has a criteria dialog.
void markCriteriaDialogs(TableRecord* table) {
  // The mark is worked out anew from all columns, so clearing the last criteria dialog clears it
  // too. The loop starts at 1, as entry 0 would otherwise feed its own old mark back in. Its other
  // flags are kept.
  uint8_t any = 0;
  for (int16_t at = 1; at < table->slotCount; ++at) any |= table->columns[at].flags & TCFLAG_CRITERIA_DIALOG;
  table->columns[0].flags = static_cast<uint8_t>((table->columns[0].flags & ~TCFLAG_CRITERIA_DIALOG) | any);
}

int setFlag(ModifyContext* context, TableColumn& column, const TableFlag& flag) {
  bool on = false;
  if (modReadBoolean(context, &on) == 0) return 1;
  column.flags = static_cast<uint8_t>(on ? column.flags | flag.bit : column.flags & ~flag.bit);
  TableRecord* table = context->report->table;
  // Two flags have data derived from them, the key column list and the mark in entry 0. Both are
  // rebuilt after the bit is stored, because they read it from the columns.
  if (flag.bit == TCFLAG_KEY) gfModKeyColumnList(context);
  if (flag.bit == TCFLAG_CRITERIA_DIALOG) markCriteriaDialogs(table);
  return 0;
}

}  // namespace

int colDescTableColumn(DescribeContext* context, int16_t id, int16_t number) {
  const TableRecord* table = context->report->table;
  // Slot 0 holds table-wide marks and is no column, so numbers run from 1 to slotCount - 1.
  if (table == nullptr || number < 1 || number >= table->slotCount) return 1;
  const TableColumn& column = table->columns[number];
  if (const TableFlag* flag = flagOf(id)) {
    gfDescWriteYesNo(context, column.flags & flag->bit);
    return 0;
  }
  switch (id) {
    case KW_COLUMN_DBNAME: gfDescWriteText(context, column.dbName != nullptr ? column.dbName : "?"); return 0;
    // A column without an initial value starts as null, hence this word in place of "?".
    case KW_COLUMN_INITIAL: gfDescWriteText(context, column.initial != nullptr ? column.initial : "null"); return 0;
    case KW_COLUMN_UPDATEWHERECLAUSE:
      // The stored bit says that the column is left out, so a clear bit is answered with yes.
      gfDescWriteYesNo(context, (column.flags & TCFLAG_NOT_IN_UPDATE_WHERE) == 0 ? 1 : 0);
      return 0;
    case KW_COLUMN_VALIDATION: gfDescWriteValue(context, column.validation); return 0;
    case KW_COLUMN_VALIDATIONMSG: gfDescWriteValue(context, column.validationMessage); return 0;
    case KW_COLUMN_VALUES: return writeValues(context, number);
    case KW_COLUMN_COMPUTE: gfDescWriteValue(context, column.compute); return 0;
    case KW_COLUMN_COLTYPE: writeColumnType(context, column); return 0;
    default: return -1;
  }
}

// Returns 0 when the word was set, 1 when it failed and -1 for an id that is not a table word. The
// column and the table are checked before a value is read from the statement.
int colModTableColumn(ModifyContext* context, ColumnObject* shown, int16_t id, int16_t number) {
  ReportObject* report = context->report;
  TableRecord* table = report->table;
  if (table == nullptr || number < 1 || number >= table->slotCount) return 1;
  TableColumn& column = table->columns[number];
  if (const TableFlag* flag = flagOf(id)) return setFlag(context, column, *flag);
  switch (id) {
    case KW_COLUMN_DBNAME:
    case KW_COLUMN_INITIAL: {
      const char* text = modReadString(context);
      if (text == nullptr) return 1;
      modReplaceText(report, id == KW_COLUMN_DBNAME ? &column.dbName : &column.initial, text);
      return 0;
    }
    case KW_COLUMN_UPDATEWHERECLAUSE: {
      // This word is taken only for a column that an object shows.
      if (shown == nullptr) return 1;
      bool yes = false;
      if (modReadBoolean(context, &yes) == 0) return 1;
      // Yes clears the bit and no sets it, the reverse of setFlag and in step with the reader
      // above.
      column.flags = static_cast<uint8_t>(yes ? column.flags & ~TCFLAG_NOT_IN_UPDATE_WHERE
                                                   : column.flags | TCFLAG_NOT_IN_UPDATE_WHERE);
      return 0;
    }
    case KW_COLUMN_VALIDATION: return setValidation(context, column);
    case KW_COLUMN_VALIDATIONMSG: return setValidationMessage(context, column);
    case KW_COLUMN_VALUES: return setValues(context, shown, number);
    // Computed expression and data type can be read but not changed.
    case KW_COLUMN_COMPUTE:
    case KW_COLUMN_COLTYPE: return 1;
    default: return -1;
  }
}

// Rebuilds the list of key column numbers from the column flags. It has to run after a change to a
// key flag, as setFlag does.
void gfModKeyColumnList(ModifyContext* context) {
  ReportObject* report = context->report;
  TableRecord* table = report->table;
  if (table == nullptr) return;
  if (table->keyColumns != nullptr) shPoolFree(report->heap, table->keyColumns);
  // Cleared at once, so that the early returns below, for no keys and for a failed allocation,
  // leave no list rather than a pointer to freed memory.
  table->keyColumns = nullptr;
  uint16_t count = 0;
  for (int16_t at = 1; at < table->slotCount; ++at) {
    // A computed column is passed over even when its key flag is set. With keys on 1, 3 and 4, of
    // which 3 is computed, the list becomes 1 and 4.
    if ((table->columns[at].flags & TCFLAG_KEY) != 0 && table->columns[at].compute == nullptr) ++count;
  }
  if (count == 0) return;
  // The header is followed by one 16-bit number for each key, so three keys take 6 bytes beyond
  // the header.
  const auto size = static_cast<uint32_t>(sizeof(KeyColumnList) + count * sizeof(int16_t));
  auto* list = static_cast<KeyColumnList*>(shPoolAlloc(report->heap, size, report->allocTag));
  if (list == nullptr) return;
  list->count = 0;
  for (int16_t at = 1; at < table->slotCount; ++at) {
    // This must stay the same test as in the counting loop; a looser one would write past the
    // memory allocated for count numbers.
    if ((table->columns[at].flags & TCFLAG_KEY) != 0 && table->columns[at].compute == nullptr) {
      list->columns[list->count++] = at;
    }
  }
  // The table gets the list only once it is filled.
  table->keyColumns = list;
}
