// Column objects over the shared attribute walk, and the columns no object
// shows. The object's own attributes are table entries; the edit-style and
// table-column words are special entries answered by their own files. A
// column without an object has only its table attributes: its object
// attributes read "?" (some have an answer of their own) and cannot be set.
#include <array>
#include <cstddef>
#include <iterator>

#include "expr/eval/attribute_eval.h"
#include "expr/tree/expr_tree.h"
#include "expr/tree/node_types.h"
#include "model/records/object_record.h"
#include "model/records/processing_kinds.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "model/syntax/keyword_tables.h"
#include "props/control_calls.h"
#include "props/describe_context.h"
#include "props/describe_readers.h"
#include "props/describe_writers.h"
#include "props/item_names.h"
#include "props/modify/modify_statements.h"
#include "props/modify/report_setter_support.h"
#include "props/modify/statement_handlers.h"
#include "props/modify_context.h"
#include "props/objects/attribute_specs.h"
#include "props/objects/column_attributes.h"
#include "props/objects/column_parts.h"
#include "props/values/attribute_groups.h"
#include "props/values/value_parsers.h"
#include "render/view_calls.h"
#include "runtime/text/lexer.h"

namespace {

using namespace kind_tables;

// Byte offset of a ColumnObject member, narrowed to the 16 bits the tables hold. The shared walk
// reaches the members through these offsets, so an entry must name a member whose type fits its
// form.
#define AT(field) static_cast<uint16_t>(offsetof(ColumnObject, field))

// The stored tab position that describe answers as 0.
constexpr int16_t kOutsideTabOrder = 32766;

// An entry of the Special form needs its own case in readColumn, and one in setColumn as well
// unless it is marked read-only; otherwise the default branch there answers 1. KW_COLUMN_ID, for
// example, is read-only and has a case in the reader alone.
constexpr AttrSpec kObject[] = {
    attr(KW_COLUMN_ATTRIBUTES, F::Attributes),
    value(KW_COLUMN_COLOR, AT(color), I, 0, C),
    attr(KW_COLUMN_ID, F::Special, MARK_READ_ONLY),
    attr(KW_COLUMN_ROW_IN_DETAIL, F::None),
    value(KW_COLUMN_X, AT(x), I, H, W),
    value(KW_COLUMN_Y, AT(y), I, V),
    value(KW_COLUMN_HEIGHT, AT(height), I, V),
    {KW_COLUMN_HEIGHT_AUTOSIZE, F::YesNoFlag, R, 0, 0, NO_SLOT, OBJFLAG_HEIGHT_AUTOSIZE},
    value(KW_COLUMN_WIDTH, AT(width), I, H, W),
    attr(KW_COLUMN_WIDTH_AUTOSIZE, F::Special, MARK_READ_ONLY),
    attr(KW_COLUMN_FORMAT, F::Special, C),
    value(KW_COLUMN_BORDER, AT(border), I, 0, W | C),
    attr(KW_COLUMN_BITMAPNAME, F::Special),
    attr(KW_COLUMN_POINTER, F::Pointer),
    attr(KW_COLUMN_TABSEQUENCE, F::Special),
    value(KW_COLUMN_ALIGNMENT, AT(alignment), I, 0, C),
    attr(KW_COLUMN_NAME, F::Special, MARK_READ_ONLY),
    attr(KW_COLUMN_BAND, F::Band),
    attr(KW_COLUMN_ACCELERATOR, F::Special),
    attr(KW_COLUMN_TAG, F::Tag),
    attr(KW_COLUMN_TYPE, F::Type),
    flag(KW_COLUMN_MOVEABLE, OBJFLAG_MOVEABLE),
    attr(KW_COLUMN_PROTECT, F::Special),
    flag(KW_COLUMN_RESIZEABLE, OBJFLAG_RESIZEABLE),
    flag(KW_COLUMN_RIGHTTOLEFT, OBJFLAG_RIGHTTOLEFT),
    attr(KW_COLUMN_VISIBLE, F::Visible),
    attr(KW_COLUMN_CRITERIA_REQUIRED, F::Special),
    attr(KW_COLUMN_CRITERIA_OVERRIDE_EDIT, F::Special),
    attr(KW_COLUMN_SLIDELEFT, F::SlideLeft),
    attr(KW_COLUMN_SLIDEUP, F::SlideUp),
    flag(KW_COLUMN_HIDESNAKED, OBJFLAG_HIDESNAKED),
    attr(KW_COLUMN_CROSSTAB_REPEAT, F::None),
    attr(KW_COLUMN_LINEREMOVE, F::Special, MARK_READ_ONLY),
    attr(KW_COLUMN_MULTILINE, F::Special, MARK_READ_ONLY),
};

// These bounds rely on the keyword ids being numbered without gaps or strangers between them. An
// id added inside a range is taken for an edit or table word at once and gets a Special entry from
// columnSpecs.
constexpr int16_t kEditFirst = KW_COLUMN_CHECKBOX_LEFTTEXT;
constexpr int16_t kEditLast = KW_COLUMN_EDITMASK_USEFORMAT;
// KW_COLUMN_COMPUTE is a table word handled apart from this range, so each use of the range has to
// add it.
constexpr int16_t kTableFirst = KW_COLUMN_DBNAME;
constexpr int16_t kTableLast = KW_COLUMN_COLTYPE;

constexpr bool isEditWord(int16_t id) { return id >= kEditFirst && id <= kEditLast; }
// The mask words end where the edit words end, so an id can pass both tests. A caller that treats
// them differently has to ask this one first, as setColumn does.
constexpr bool isMaskWord(int16_t id) { return id >= KW_COLUMN_EDITMASK_MASK && id <= kEditLast; }
constexpr bool isTableWord(int16_t id) {
  return (id >= kTableFirst && id <= kTableLast) || id == KW_COLUMN_COMPUTE;
}

// The table attributes a column without an object takes.
constexpr int16_t kWithoutObject[] = {
    KW_COLUMN_DBNAME,   KW_COLUMN_IDENTITY,      KW_COLUMN_INITIAL, KW_COLUMN_KEY,
    KW_COLUMN_UPDATE,   KW_COLUMN_VALIDATION,    KW_COLUMN_VALIDATIONMSG,
    KW_COLUMN_VALUES,   KW_COLUMN_CRITERIA_DIALOG,
};

// The three counts must add up to exactly what columnSpecs writes. A total too small makes the
// constant evaluation index past the array and fail to compile; one too large leaves blank entries
// at the end.
constexpr std::size_t kObjectCount = std::size(kObject);
constexpr std::size_t kEditCount = kEditLast - kEditFirst + 1;
// One of the two counts the inclusive end of the range, the other KW_COLUMN_COMPUTE. Ids 5 to 9
// would give 9 - 5 + 2 = 6: five words and the extra one.
constexpr std::size_t kTableCount = kTableLast - kTableFirst + 2;
constexpr std::size_t kSpecCount = kObjectCount + kEditCount + kTableCount;

// The object entries, then every edit-style word (carried to crosstab
// copies), then the table words.
constexpr std::array<AttrSpec, kSpecCount> columnSpecs() {
  std::array<AttrSpec, kSpecCount> specs{};
  std::size_t at = 0;
  for (const AttrSpec& spec : kObject) specs[at++] = spec;
  for (int16_t id = kEditFirst; id <= kEditLast; ++id) specs[at++] = attr(id, F::Special, C);
  for (int16_t id = kTableFirst; id <= kTableLast; ++id) specs[at++] = attr(id, F::Special);
  specs[at++] = attr(KW_COLUMN_COMPUTE, F::Special);
  return specs;
}

// Built at compile time with static storage, so the pointer that columnKind takes from data()
// stays valid for the whole run.
constexpr std::array<AttrSpec, kSpecCount> kColumn = columnSpecs();

// Width autosize, line removal and multiline are answered only when this holds; with or without an
// object, describe fails them in other reports.
bool richText(const ReportObject* report) { return report->processing == PROCESSING_RICH_TEXT; }

// Column numbers start at 1 and slot 0 is no column, so a slotCount of 4 admits 1 to 3. A missing
// table or a number outside that range gives null rather than a read beyond the slots.
const char* columnName(const ReportObject* report, int16_t number) {
  const TableRecord* table = report->table;
  return table != nullptr && number > 0 && number < table->slotCount ? table->columns[number].name : nullptr;
}

// Only null becomes "?"; an empty text is written as it is.
void writeTextOrUnknown(DescribeContext* context, const char* text) {
  gfDescWriteText(context, text != nullptr ? text : "?");
}

// The masked bit goes to the writer as it stands, so a yes may arrive as a number other than 1.
// The constant 0 lets the cases of readColumn return this call directly.
int readColumnFlag(DescribeContext* context, const ColumnObject* column, uint8_t bit) {
  gfDescWriteYesNo(context, column->flagsC & bit);
  return 0;
}

// Reader and setter both take the bit from here, which keeps them on the same flag. The 0 for
// other ids is harmless but useless: a read would answer no and a set would change nothing.
uint8_t columnFlagOf(int16_t id) {
  switch (id) {
    case KW_COLUMN_BITMAPNAME: return COLFLAG_BITMAP;
    case KW_COLUMN_CRITERIA_REQUIRED: return COLFLAG_CRITERIA_REQUIRED;
    case KW_COLUMN_CRITERIA_OVERRIDE_EDIT: return COLFLAG_CRITERIA_OVERRIDE_EDIT;
    case KW_COLUMN_LINEREMOVE: return COLFLAG_LINEREMOVE;
    case KW_COLUMN_MULTILINE: return COLFLAG_MULTILINE;
    default: return 0;
  }
}

// The range tests come first and hand whole groups of words to their own functions; what remains
// needs a case below. A table word is looked up by the object's columnId, so two objects showing
// the same column give the same answer.
int readColumn(DescribeContext* context, ObjectRecord* object, const AttrSpec& spec) {
  const ColumnObject* column = objectAs<ColumnObject>(object);
  const int16_t id = spec.id;
  if (isEditWord(id)) return colDescEditStyle(context, column, id);
  if (isTableWord(id)) return colDescTableColumn(context, id, column->columnId);
  switch (id) {
    case KW_COLUMN_ID: gfDescWriteLong(context, column->columnId); return 0;
    case KW_COLUMN_NAME:
      // The object's own name wins over the name of its table column; "?" is left for an object
      // with neither.
      writeTextOrUnknown(context, object->name != nullptr ? object->name : columnName(context->report, column->columnId));
      return 0;
    case KW_COLUMN_WIDTH_AUTOSIZE:
      if (!richText(context->report)) return 1;
      gfDescWriteText(context, (object->flags & OBJFLAG_WIDTH_AUTOSIZE) != 0 ? "1" : "0");
      return 0;
    case KW_COLUMN_LINEREMOVE:
    case KW_COLUMN_MULTILINE:
      if (!richText(context->report)) return 1;
      return readColumnFlag(context, column, columnFlagOf(id));
    case KW_COLUMN_BITMAPNAME:
    case KW_COLUMN_CRITERIA_REQUIRED:
    case KW_COLUMN_CRITERIA_OVERRIDE_EDIT: return readColumnFlag(context, column, columnFlagOf(id));
    case KW_COLUMN_FORMAT: gfDescWriteValue(context, column->format); return 0;
    case KW_COLUMN_TABSEQUENCE:
      // A stored 32766 reads as 0, while 20 reads as 20.
      gfDescWriteLong(context, column->tabSequence == kOutsideTabOrder ? 0 : column->tabSequence);
      return 0;
    case KW_COLUMN_ACCELERATOR: {
      // Zero means no accelerator. It has to be caught here, since as a character it would end the
      // text at once and give an empty answer.
      if (column->accelerator == 0) {
        gfDescWriteText(context, "?");
        return 0;
      }
      // The accelerator is a single byte without a terminator, so a two-byte text is made for the
      // writer.
      const char text[2] = {static_cast<char>(column->accelerator), '\0'};
      gfDescWriteText(context, text);
      return 0;
    }
    case KW_COLUMN_PROTECT:
      // No expression means the column is not protected, which is a known answer and therefore "0"
      // and not "?".
      if (column->protect == nullptr) {
        gfDescWriteText(context, "0");
      } else {
        gfDescWriteValue(context, column->protect);
      }
      return 0;
    default: return 1;
  }
}

// The column's place among the table's column objects, -1 when none.
int16_t displayIndexOf(const TableRecord* table, const ObjectRecord* object) {
  if (table->displayColumns == nullptr) return -1;
  // Objects are compared by address. The result counts places in displayColumns from 0 and must
  // not be mixed up with a table column number, which counts from 1.
  for (int16_t at = 0; at < table->displayColumnCount; ++at) {
    if (table->displayColumns[at] == object) return at;
  }
  return -1;
}

// currentColumn is a place in displayColumns, negative when there is no current column. Without
// the test for that, a currentColumn of -1 would equal the -1 displayIndexOf gives for an object
// it cannot find, and a stranger would pass as current.
bool isCurrentColumn(const TableRecord* table, const ObjectRecord* object) {
  return table != nullptr && table->currentColumn >= 0 && displayIndexOf(table, object) == table->currentColumn;
}

// The word is read into a local first, so a value that is no boolean fails with the flags as they
// were. Only the given bit changes.
int setColumnFlag(ModifyContext* context, ColumnObject* column, uint8_t bit) {
  bool on = false;
  if (modReadBoolean(context, &on) == 0) return 1;
  column->flagsC = static_cast<uint8_t>(on ? column->flagsC | bit : column->flagsC & ~bit);
  return 0;
}

// A value that is no integer stores nothing and leaves its token for the
// statement loop.
int setTabSequence(ModifyContext* context, ColumnObject* column) {
  // The tab order cannot be set while the context has a crosstab report.
  if (context->crosstabReport != nullptr) return 1;
  int32_t sequence = 0;
  if (gfModParseInteger(context, &sequence) == 0) return 0;
  // A number that does not fit 16 bits, such as 40000, is dropped without an error and the column
  // keeps its place. The test has to precede the cast, which would turn 40000 into -25536.
  if (sequence >= INT16_MIN && sequence <= INT16_MAX) {
    propsControlCalls().setTabSequence(context->report, &column->head, static_cast<int16_t>(sequence));
  }
  return 0;
}

// Only the first byte counts: "Save" stores S. An empty text stores 0, the terminator, which
// removes the accelerator and reads back as "?".
int setAccelerator(ModifyContext* context, ColumnObject* column) {
  const char* text = modReadString(context);
  if (text == nullptr) return 1;
  column->accelerator = static_cast<uint8_t>(text[0]);
  return 0;
}

// A protected current column has its cell placed again, so that the edit
// follows; without a current cell the column's cell on row 0 becomes it.
int setProtect(ModifyContext* context, ColumnObject* column) {
  // Parsing comes before the replacement, so a bad value leaves the old expression in force.
  CompiledExpr* protect = gfModParseAxisInteger(context, AXIS_NONE);
  if (protect == nullptr) return 1;
  gfModReplaceValue(context, &column->head, &column->protect, protect);
  ReportObject* report = context->report;
  const TableRecord* table = report->table;
  // The new expression is already stored, so a missing table is still a success; there is just no
  // cell to place.
  if (table == nullptr) return 0;
  if (isCurrentColumn(table, &column->head)) {
    renderCellCalls().setCurrentCell(report, table->currentRow, table->currentColumn, 1);
  } else if (table->currentColumn < 0) {
    const int16_t index = displayIndexOf(table, &column->head);
    // An object that is not among the display columns has the index -1 and leaves the report
    // without a current cell.
    if (index >= 0) renderCellCalls().setCurrentCell(report, 0, index, 1);
  }
  return 0;
}

// The mask test must stay ahead of the edit test, since mask words lie in the edit range too and
// would otherwise go to colModEditStyle, which does not take them. Ids without a case, the
// read-only ones among them, fail with 1.
int setColumn(ModifyContext* context, ObjectRecord* object, const AttrSpec& spec) {
  ColumnObject* column = objectAs<ColumnObject>(object);
  const int16_t id = spec.id;
  if (isMaskWord(id)) return colModEditMask(context, column, id);
  if (isEditWord(id)) return colModEditStyle(context, column, id);
  if (isTableWord(id)) return colModTableColumn(context, column, id, column->columnId);
  switch (id) {
    case KW_COLUMN_FORMAT: return colSetFormat(context, column, &column->format);
    case KW_COLUMN_BITMAPNAME:
    case KW_COLUMN_CRITERIA_REQUIRED:
    case KW_COLUMN_CRITERIA_OVERRIDE_EDIT: return setColumnFlag(context, column, columnFlagOf(id));
    case KW_COLUMN_TABSEQUENCE: return setTabSequence(context, column);
    case KW_COLUMN_ACCELERATOR: return setAccelerator(context, column);
    case KW_COLUMN_PROTECT: return setProtect(context, column);
    default: return 1;
  }
}

// A hidden current column gives the current cell to the first other column
// object.
void afterVisibilityChange(ModifyContext* context, ObjectRecord* object) {
  ReportObject* report = context->report;
  // This comes before the test for the current column, because the grid depends on the visibility
  // of each column and not just the current one.
  if (report->gridColumns != nullptr) context->rebuildGridColumns = 1;
  const TableRecord* table = report->table;
  // Passing this test also proves that displayColumns exists and holds at least this object, which
  // the read of its first entry below relies on.
  if (table == nullptr || !isCurrentColumn(table, object)) return;
  // The visible expression may give a different answer on each row, so it is evaluated for the
  // current row. evalRow is put back straight away, as the report's own evaluations go on using
  // it.
  const int32_t saved = report->evalRow;
  report->evalRow = table->currentRow;
  const int32_t visible = gfEvalInteger(report, object->visible);
  report->evalRow = saved;
  if (visible != 0) return;
  // With display columns A, B and C, hiding B picks 0 and hiding A picks 1. When the hidden object
  // is the only one, the target stays -1 and there is no current column.
  int16_t target = -1;
  if (table->displayColumns[0] != object) {
    target = 0;
  } else if (table->displayColumnCount > 1) {
    target = 1;
  }
  renderCellCalls().setCurrentCell(report, table->currentRow, target, 1);
}

// Attributes that change nothing the column shows.
bool withoutRepaint(int16_t id) {
  // The value list is the one table word left out, so setting it does repaint the object.
  return id == KW_COLUMN_TABSEQUENCE || id == KW_COLUMN_ACCELERATOR || (isTableWord(id) && id != KW_COLUMN_VALUES);
}

// Does the follow-up work of a change that is already stored. Grid work is only marked in the
// context here, so several changes in one run can share it.
void afterColumnChange(ModifyContext* context, ObjectRecord* object, const AttrSpec& spec) {
  const ReportObject* report = context->report;
  switch (spec.id) {
    case KW_COLUMN_X:
      // Moving a column of the detail band changes only the order of the grid columns; for an
      // object in another band they are built anew.
      if (report->gridColumns != nullptr) {
        (object->band == report->detail ? context->sortGridColumns : context->rebuildGridColumns) = 1;
      }
      return;
    case KW_COLUMN_WIDTH:
      if (report->gridColumns != nullptr) context->layoutGridColumns = 1;
      // The height of an autosize column follows from its width, so a new width needs a fresh
      // layout of the report.
      if ((object->flags & OBJFLAG_HEIGHT_AUTOSIZE) != 0) context->relayout = 1;
      return;
    case KW_COLUMN_VISIBLE: afterVisibilityChange(context, object); return;
    default: break;
  }
  // Of the Special words, a change to the bitmap flag repaints the object, for example, while one
  // to the database name does not. Other forms, format and protect get no repaint from here.
  if (spec.form == AttrForm::Special && spec.id != KW_COLUMN_FORMAT && spec.id != KW_COLUMN_PROTECT &&
      !withoutRepaint(spec.id)) {
    gfModInvalidateObject(context, object);
  }
}

// The values are matched to KindSpec by position, so a member added or moved there has to be
// followed here; several neighbours are plain offsets that the compiler could not tell apart.
KindSpec columnKind() {
  return {&ColumnKeywords, "column",    kColumn.data(), static_cast<uint16_t>(kColumn.size()),
          GROUP_BACKGROUND | GROUP_FONT, AT(background), NO_SLOT, NO_SLOT,
          AT(font),        AT(x),       AT(width),      AT(border),
          NO_SLOT,         true,        readColumn,     setColumn,
          afterColumnChange};
}

// Describe and modify both walk this one description, so an attribute added to the tables reaches
// both.
const KindSpec kColumnKind = columnKind();

#undef AT

// The object attributes of a column that no object shows.
int describeWithoutObject(DescribeContext* context, int16_t id, int16_t number) {
  // There are three outcomes: a real answer, a failure for words that do not apply, and "?" for
  // the rest, which leave the switch by break.
  switch (id) {
    case KW_COLUMN_ATTRIBUTES: gfDescAttributeList(context, ColumnKeywords, 1); return 0;
    case KW_COLUMN_ID: gfDescWriteLong(context, number); return 0;
    case KW_COLUMN_NAME: writeTextOrUnknown(context, columnName(context->report, number)); return 0;
    case KW_COLUMN_TYPE: gfDescWriteText(context, "column"); return 0;
    // What no object shows is by definition not visible, so this is a firm "0" and not "?".
    case KW_COLUMN_VISIBLE: gfDescWriteText(context, "0"); return 0;
    case KW_COLUMN_ROW_IN_DETAIL:
    case KW_COLUMN_CROSSTAB_REPEAT: return 1;
    case KW_COLUMN_WIDTH_AUTOSIZE:
    case KW_COLUMN_LINEREMOVE:
    case KW_COLUMN_MULTILINE:
      if (!richText(context->report)) return 1;
      break;
    default: break;
  }
  gfDescWriteText(context, "?");
  return 0;
}

// The list is narrower than isTableWord: the update-where word, the computed expression and the
// data type are missing, and colModTableColumn refuses those without an object as well.
bool takenWithoutObject(int16_t id) {
  for (int16_t allowed : kWithoutObject) {
    if (allowed == id) return true;
  }
  return false;
}

}  // namespace

// On failure the field keeps its value, so callers may pass a live member directly.
int colSetYesNo(ModifyContext* context, int16_t* field) {
  bool on = false;
  if (modReadBoolean(context, &on) == 0) return 1;
  *field = on ? 1 : 0;
  return 0;
}

int colSetFormat(ModifyContext* context, ColumnObject* column, CompiledExpr** slot) {
  int error = 0;
  CompiledExpr* format = gfModParseValue(context, &error, ROOT_FORMAT);
  if (error != 0 || format == nullptr) return 1;
  const TableRecord* table = context->report->table;
  // A format root carries the data type of the column it formats. It is filled in before the
  // expression goes into the slot, so that no stored format lacks it; other roots are stored as
  // parsed.
  if (auto* root = exprRootAs<FormatRoot>(format); root != nullptr && table != nullptr) {
    root->columnType = table->columns[column->columnId].type;
  }
  gfModReplaceValue(context, &column->head, slot, format);
  return 0;
}

// An object that is missing or no column object takes the second path, where the number alone
// identifies the column.
int gfDescColumn(DescribeContext* context, ObjectRecord* object, char* attribute, int16_t columnNumber) {
  if (objectAs<ColumnObject>(object) != nullptr) return gfObjDescribe(context, object, attribute, kColumnKind);
  const int16_t id = findKeyword(attribute, ColumnKeywords.entries, ColumnKeywords.count);
  // A negative id is an unknown word.
  if (id < 0 || id > kTableLast) return 1;
  if (isTableWord(id)) return colDescTableColumn(context, id, columnNumber);
  return describeWithoutObject(context, id, columnNumber);
}

// Without an object the allowed words go to colModTableColumn with a null column, which tells it
// that there is no edit or style to bring up to date.
int gfModColumn(ModifyContext* context, ObjectRecord* object, char* attribute, int16_t columnNumber) {
  if (objectAs<ColumnObject>(object) != nullptr) return gfObjModify(context, object, attribute, kColumnKind);
  const int16_t id = findKeyword(attribute, ColumnKeywords.entries, ColumnKeywords.count);
  if (id < 0 || !takenWithoutObject(id)) return 1;
  return colModTableColumn(context, nullptr, id, columnNumber);
}

// The return value says whether the item was a column number item at all; success or failure of
// the change travels in result. On 0 result is untouched, so the caller can try another reading of
// the item.
int gfModColumnByNumber(ModifyContext* context, int* result) {
  int16_t number = 0;
  char attribute[kItemNameMax + 1];
  if (gfPropColumnNumberItem(context->lexer, context->report->table, &number, attribute) == 0) return 0;
  *result = 1;
  // The number is tested first, so a bad one fails before the equals sign is read. The item still
  // counts as taken, with result already set to 1.
  if (number < 1 || gfModExpectEquals(context) == 0) return 1;
  *result = gfModColumn(context, context->report->table->columns[number].object, attribute, number);
  return 1;
}
