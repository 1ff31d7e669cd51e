// Edit styles of column objects: the style names, the option bits each
// style keeps in the high half of the edit-style word, the style records,
// and the switch from one style to another that setting an option of
// another style makes.
#include <cstring>
#include <string>

#include "expr/tree/expr_tree.h"
#include "expr/tree/node_types.h"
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
#include "props/values/attribute_groups.h"
#include "props/values/value_freeing.h"
#include "props/values/value_parsers.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/text/lexer.h"
#include "runtime/text/text_helpers.h"

namespace {

// Works in unsigned 32 bits so that bit(31) is well defined; bit(29) is 0x20000000.
constexpr uint32_t bit(int n) { return uint32_t{1} << n; }

// A yes/no option: its style and its bit in the edit-style word.
struct EditOption {
  int16_t id;
  uint32_t style;
  // Means something only together with `style`: bit 29 is autoselect for edit, horizontal
  // auto-scroll for ddlb and the vertical scroll bar for ddgf.
  uint32_t mask;
};

// Within one style a bit may serve two ids only when they are two words for the same option, as 3D
// and THREED are. A new option needs a bit that is free in its style here and in kCases, and that
// lies outside the style code in the low part of the word.
constexpr EditOption kOptions[] = {
    {KW_COLUMN_EDIT_AUTOSELECT, EDITSTYLE_EDIT, bit(29)},
    {KW_COLUMN_EDIT_PASSWORD, EDITSTYLE_EDIT, bit(28)},
    {KW_COLUMN_EDIT_AUTOHSCROLL, EDITSTYLE_EDIT, bit(27)},
    {KW_COLUMN_EDIT_AUTOVSCROLL, EDITSTYLE_EDIT, bit(26)},
    {KW_COLUMN_EDIT_HSCROLLBAR, EDITSTYLE_EDIT, bit(25)},
    {KW_COLUMN_EDIT_VSCROLLBAR, EDITSTYLE_EDIT, bit(24)},
    {KW_COLUMN_EDIT_CODETABLE, EDITSTYLE_EDIT, bit(23)},
    {KW_COLUMN_EDIT_VALIDATECODE, EDITSTYLE_EDIT, bit(22)},
    {KW_COLUMN_EDIT_DISPLAYONLY, EDITSTYLE_EDIT, bit(21)},
    {KW_COLUMN_EDIT_NILISNULL, EDITSTYLE_EDIT, bit(20)},
    {KW_COLUMN_EDIT_REQUIRED, EDITSTYLE_EDIT, bit(19)},
    {KW_COLUMN_DDLB_SORTED, EDITSTYLE_DDLB, bit(31)},
    {KW_COLUMN_DDLB_ALLOWEDIT, EDITSTYLE_DDLB, bit(30)},
    {KW_COLUMN_DDLB_AUTOHSCROLL, EDITSTYLE_DDLB, bit(29)},
    {KW_COLUMN_DDLB_VSCROLLBAR, EDITSTYLE_DDLB, bit(28)},
    {KW_COLUMN_DDLB_SHOWLIST, EDITSTYLE_DDLB, bit(27)},
    {KW_COLUMN_DDLB_USEASBORDER, EDITSTYLE_DDLB, bit(26)},
    {KW_COLUMN_DDLB_NILISNULL, EDITSTYLE_DDLB, bit(23)},
    {KW_COLUMN_DDLB_REQUIRED, EDITSTYLE_DDLB, bit(22)},
    {KW_COLUMN_DDGF_ALLOWEDIT, EDITSTYLE_DDGF, bit(31)},
    {KW_COLUMN_DDGF_AUTOHSCROLL, EDITSTYLE_DDGF, bit(30)},
    {KW_COLUMN_DDGF_VSCROLLBAR, EDITSTYLE_DDGF, bit(29)},
    {KW_COLUMN_DDGF_SHOWLIST, EDITSTYLE_DDGF, bit(28)},
    {KW_COLUMN_DDGF_HSCROLLBAR, EDITSTYLE_DDGF, bit(25)},
    {KW_COLUMN_DDGF_HSPLITSCROLL, EDITSTYLE_DDGF, bit(24)},
    {KW_COLUMN_DDGF_NILISNULL, EDITSTYLE_DDGF, bit(23)},
    {KW_COLUMN_DDGF_REQUIRED, EDITSTYLE_DDGF, bit(22)},
    {KW_COLUMN_DDGF_USEASBORDER, EDITSTYLE_DDGF, bit(21)},
    {KW_COLUMN_CHECKBOX_LEFTTEXT, EDITSTYLE_CHECKBOX, bit(31)},
    {KW_COLUMN_CHECKBOX_3D, EDITSTYLE_CHECKBOX, bit(29)},
    {KW_COLUMN_CHECKBOX_THREED, EDITSTYLE_CHECKBOX, bit(29)},
    {KW_COLUMN_CHECKBOX_SCALE, EDITSTYLE_CHECKBOX, bit(28)},
    {KW_COLUMN_RADIOBUTTONS_LEFTTEXT, EDITSTYLE_RADIOBUTTONS, bit(31)},
    {KW_COLUMN_RADIOBUTTONS_3D, EDITSTYLE_RADIOBUTTONS, bit(30)},
    {KW_COLUMN_RADIOBUTTONS_THREED, EDITSTYLE_RADIOBUTTONS, bit(30)},
    {KW_COLUMN_RADIOBUTTONS_SCALE, EDITSTYLE_RADIOBUTTONS, bit(29)},
    {KW_COLUMN_EDITMASK_REQUIRED, EDITSTYLE_EDITMASK, bit(31)},
    {KW_COLUMN_EDITMASK_AUTOSKIP, EDITSTYLE_EDITMASK, bit(30)},
    {KW_COLUMN_EDITMASK_SPIN, EDITSTYLE_EDITMASK, bit(29)},
    {KW_COLUMN_EDITMASK_READONLY, EDITSTYLE_EDITMASK, bit(28)},
    {KW_COLUMN_EDITMASK_CODETABLE, EDITSTYLE_EDITMASK, bit(27)},
    {KW_COLUMN_EDITMASK_USEFORMAT, EDITSTYLE_EDITMASK, bit(26)},
};

// The case options: the style and its upper and lower bits.
struct CaseOption {
  int16_t id;
  uint32_t style;
  // Upper and lower are separate bits and at most one should be set; with neither set the case is
  // "any".
  uint32_t upper;
  uint32_t lower;
};

// These bits fill the gaps that kOptions leaves in each style, for example 25 and 24 between the
// ddlb options at 26 and 23.
constexpr CaseOption kCases[] = {
    {KW_COLUMN_EDIT_CASE, EDITSTYLE_EDIT, bit(31), bit(30)},
    {KW_COLUMN_DDLB_CASE, EDITSTYLE_DDLB, bit(25), bit(24)},
    {KW_COLUMN_DDGF_CASE, EDITSTYLE_DDGF, bit(27), bit(26)},
};

// The IME-mode words and the style each belongs to.
struct StyleWord {
  int16_t id;
  uint32_t style;
};

// The four words share the column's single imeMode field; the style decides which of them answers.
constexpr StyleWord kImeModes[] = {
    {KW_COLUMN_EDIT_IMEMODE, EDITSTYLE_EDIT},
    {KW_COLUMN_DDLB_IMEMODE, EDITSTYLE_DDLB},
    {KW_COLUMN_DDGF_IMEMODE, EDITSTYLE_DDGF},
    {KW_COLUMN_EDITMASK_IMEMODE, EDITSTYLE_EDITMASK},
};

// These words share the one editLimit field, so setting one of them also changes what the others
// read.
constexpr int16_t kLimits[] = {KW_COLUMN_EDIT_LIMIT, KW_COLUMN_DDLB_LIMIT, KW_COLUMN_DDGF_LIMIT,
                               KW_COLUMN_RADIOBUTTONS_COLUMNS};

// Linear search that returns the first entry with the id, or null. The array size is deduced, so a
// table can grow without a count to keep in step.
template <typename Entry, std::size_t N>
const Entry* entryOf(const Entry (&table)[N], int16_t id) {
  for (const Entry& entry : table) {
    if (entry.id == id) return &entry;
  }
  return nullptr;
}

bool isLimit(int16_t id) {
  for (int16_t limit : kLimits) {
    if (limit == id) return true;
  }
  return false;
}

const char* styleName(uint32_t style) {
  switch (style) {
    case EDITSTYLE_EDIT: return "edit";
    case EDITSTYLE_DDLB: return "ddlb";
    case EDITSTYLE_CHECKBOX: return "checkbox";
    case EDITSTYLE_RADIOBUTTONS: return "radiobuttons";
    case EDITSTYLE_DDGF: return "ddgf";
    case EDITSTYLE_EDITMASK: return "editmask";
    default: return "?";
  }
}

// Compares only the style code, so option bits in the same word do not matter.
bool hasStyle(const ColumnObject* column, uint32_t style) { return colStyleOf(column) == style; }

// The style with its record, as the record settings need to be read.
bool hasRecord(const ColumnObject* column, uint32_t style) {
  // The record pointers of the styles share one place: the switch stores each new record through
  // `edit`, whatever its type, so testing `edit` covers the other styles too.
  return hasStyle(column, style) && column->edit != nullptr;
}

void writeTextOrUnknown(DescribeContext* context, const char* text) {
  gfDescWriteText(context, text != nullptr ? text : "?");
}

void freeText(ReportObject* report, char* text) {
  if (text != nullptr) shPoolFree(report->heap, text);
}

// Frees what the column's current style holds, and its record.
void freeStyleRecord(ModifyContext* context, ColumnObject* column) {
  ReportObject* report = context->report;
  if (column->edit == nullptr) return;
  // The style code tells which record type the pointer holds, so this must run before the
  // edit-style word is overwritten.
  switch (colStyleOf(column)) {
    case EDITSTYLE_EDIT: gfModFreeAttrValue(context, column->edit->format); break;
    case EDITSTYLE_EDITMASK:
      gfModFreeAttrValue(context, column->editMask->mask);
      freeText(report, column->editMask->spinRange);
      break;
    case EDITSTYLE_DDGF:
      freeText(report, column->dropDownReport->reportName);
      freeText(report, column->dropDownReport->displayColumn);
      freeText(report, column->dropDownReport->dataColumn);
      break;
    case EDITSTYLE_CHECKBOX:
      freeText(report, column->checkBox->text);
      freeText(report, column->checkBox->on);
      freeText(report, column->checkBox->off);
      freeText(report, column->checkBox->other);
      break;
    // The remaining styles, ddlb and radio buttons, own no texts or values here.
    default: break;
  }
  shPoolFree(report->heap, column->edit);
  // Cleared so that a switch to a style without a record leaves null behind, which hasRecord and
  // colEnsureStyle rely on.
  column->edit = nullptr;
}

// Size 0 stands for a style without a record. colStyleHasRecord and the switch both go by this, so
// a new record type must be added here and in freeStyleRecord.
std::size_t recordSize(uint32_t style) {
  switch (style) {
    case EDITSTYLE_EDIT: return sizeof(EditStyleEdit);
    case EDITSTYLE_EDITMASK: return sizeof(EditStyleEditMask);
    case EDITSTYLE_DDGF: return sizeof(EditStyleDropDownReport);
    case EDITSTYLE_CHECKBOX: return sizeof(EditStyleCheckBox);
    default: return 0;
  }
}

// The next name token or quoted text; false when neither follows.
bool readWordOrString(ModifyContext* context, std::string* text) {
  // A quoted text is tried first; only when there is none is a bare name token taken.
  if (const char* quoted = modReadString(context)) {
    *text = quoted;
    return true;
  }
  Token* word = shLexNextToken(context->lexer, LEX_WORD);
  if (word == nullptr) return false;
  *text = word->text();
  // Released only after its text has been copied into the string, as the token owns that text.
  shLexRelease(context->lexer, word);
  return true;
}

std::string lowerCased(std::string text) {
  for (char& character : text) character = shCharLower(character);
  return text;
}

int setCase(ModifyContext* context, ColumnObject* column, const CaseOption& option) {
  std::string word;
  // Read before the switch, so a statement without a word leaves the column untouched. An unknown
  // word is noticed only further down, after the switch.
  if (!readWordOrString(context, &word)) return 1;
  colEnsureStyle(context, column, option.style);
  word = lowerCased(word);
  uint32_t bits = 0;
  if (word == "upper") {
    bits = option.upper;
  } else if (word == "lower") {
    bits = option.lower;
  } else if (word != "any") {
    return 1;
  }
  // Both case bits are cleared before the new one is set. For an edit column going from upper to
  // lower, the mask 0xC0000000 is cleared and 0x40000000 set; "any" sets nothing.
  column->editStyle = (column->editStyle & ~(option.upper | option.lower)) | bits;
  gfModQueueEditRebuild(context, &column->head);
  return 0;
}

int setImeMode(ModifyContext* context, ColumnObject* column, uint32_t style) {
  int32_t mode = 0;
  // Parsed before the style is ensured, so a missing integer neither switches the style nor queues
  // a rebuild.
  if (gfModParseInteger(context, &mode) == 0) return 1;
  colEnsureStyle(context, column, style);
  column->imeMode = static_cast<int16_t>(mode);
  gfModQueueEditRebuild(context, &column->head);
  return 0;
}

int setEditRecord(ModifyContext* context, ColumnObject* column, int16_t id) {
  // Here the switch has to come before the value is read, because the setters below are given the
  // address of a field inside the edit record.
  colEnsureStyle(context, column, EDITSTYLE_EDIT);
  if (id == KW_COLUMN_EDIT_FOCUSRECTANGLE) return colSetYesNo(context, &column->edit->focusRectangle);
  return colSetFormat(context, column, &column->edit->format);
}

int setDropDownReport(ModifyContext* context, ColumnObject* column, int16_t id) {
  ReportObject* report = context->report;
  switch (id) {
    case KW_COLUMN_DDGF_NAME: {
      const char* name = modReadString(context);
      if (name == nullptr) return 1;
      // The value is already read, so a missing name switches nothing. The record is looked at
      // only after this call, which may have freed the old one and made a new one.
      colEnsureStyle(context, column, EDITSTYLE_DDGF);
      modReplaceText(report, &column->dropDownReport->reportName, name);
      break;
    }
    case KW_COLUMN_DDGF_DISPLAYCOLUMN:
    case KW_COLUMN_DDGF_DATACOLUMN: {
      std::string name;
      if (!readWordOrString(context, &name)) return 1;
      colEnsureStyle(context, column, EDITSTYLE_DDGF);
      EditStyleDropDownReport* record = column->dropDownReport;
      // Column names are stored in lower case, whether they came quoted or as a bare word.
      modReplaceText(report, id == KW_COLUMN_DDGF_DATACOLUMN ? &record->dataColumn : &record->displayColumn,
                     lowerCased(name).c_str());
      break;
    }
    case KW_COLUMN_DDGF_LINES:
    case KW_COLUMN_DDGF_PERCENTWIDTH: {
      int32_t number = 0;
      if (gfModParseInteger(context, &number) == 0) return 1;
      colEnsureStyle(context, column, EDITSTYLE_DDGF);
      if (id == KW_COLUMN_DDGF_LINES) {
        column->dropDownReport->lines = static_cast<int16_t>(number);
        // Leaves the switch to reach the shared rebuild request below, unlike the width, which
        // returns on its own.
        break;
      }
      column->dropDownReport->percentWidth = static_cast<int16_t>(number);
      // A column whose edit is not built again keeps its slot and takes the
      // new width there.
      if (gfModEditRebuildQueued(context, &column->head) == 0) {
        propsControlCalls().setDropDownWidth(report, &column->head, static_cast<int16_t>(number));
      }
      return 0;
    }
    // Tells the caller that the id is not one of these settings, as opposed to 1 for a value that
    // could not be read.
    default: return -1;
  }
  gfModQueueEditRebuild(context, &column->head);
  return 0;
}

int setCheckBoxText(ModifyContext* context, ColumnObject* column, int16_t id) {
  const char* text = modReadString(context);
  if (text == nullptr) return 1;
  colEnsureStyle(context, column, EDITSTYLE_CHECKBOX);
  EditStyleCheckBox* record = column->checkBox;
  // The last branch takes whatever is not text, on or off as `other`, so the caller must pass
  // check-box text ids only.
  char** field = id == KW_COLUMN_CHECKBOX_TEXT ? &record->text
                 : id == KW_COLUMN_CHECKBOX_ON ? &record->on
                 : id == KW_COLUMN_CHECKBOX_OFF ? &record->off
                                                : &record->other;
  // Changing the text alone queues no rebuild; one is queued only when colEnsureStyle had to
  // switch the style or make the record.
  modReplaceText(context->report, field, text);
  return 0;
}

int describeCase(DescribeContext* context, const ColumnObject* column, const CaseOption& option) {
  if (!hasStyle(column, option.style)) {
    gfDescWriteText(context, "?");
  } else if ((column->editStyle & option.upper) != 0) {
    gfDescWriteText(context, "upper");
  } else if ((column->editStyle & option.lower) != 0) {
    gfDescWriteText(context, "lower");
  } else {
    gfDescWriteText(context, "any");
  }
  return 0;
}

int writeUnknown(DescribeContext* context) {
  gfDescWriteText(context, "?");
  return 0;
}

// Settings of the style records; "?" when the column lacks the record.
int describeRecord(DescribeContext* context, const ColumnObject* column, int16_t id) {
  // At most one of these four is true, since a column has one style code; each case below asks for
  // the one its setting belongs to.
  const bool edit = hasRecord(column, EDITSTYLE_EDIT);
  const bool dropDown = hasRecord(column, EDITSTYLE_DDGF);
  const bool checkBox = hasRecord(column, EDITSTYLE_CHECKBOX);
  const bool mask = hasRecord(column, EDITSTYLE_EDITMASK);
  switch (id) {
    case KW_COLUMN_EDIT_FORMAT:
      if (!edit) return writeUnknown(context);
      gfDescWriteValue(context, column->edit->format);
      return 0;
    case KW_COLUMN_EDIT_FOCUSRECTANGLE:
      if (!edit) return writeUnknown(context);
      gfDescWriteYesNo(context, column->edit->focusRectangle);
      return 0;
    case KW_COLUMN_DDGF_NAME:
    case KW_COLUMN_DDGF_DISPLAYCOLUMN:
    case KW_COLUMN_DDGF_DATACOLUMN: {
      if (!dropDown) return writeUnknown(context);
      const EditStyleDropDownReport* record = column->dropDownReport;
      gfDescWriteText(context, id == KW_COLUMN_DDGF_NAME            ? record->reportName
                               : id == KW_COLUMN_DDGF_DISPLAYCOLUMN ? record->displayColumn
                                                                    : record->dataColumn);
      return 0;
    }
    case KW_COLUMN_DDGF_LINES:
    case KW_COLUMN_DDGF_PERCENTWIDTH:
      if (!dropDown) return writeUnknown(context);
      gfDescWriteLong(context, id == KW_COLUMN_DDGF_LINES ? column->dropDownReport->lines
                                                          : column->dropDownReport->percentWidth);
      return 0;
    case KW_COLUMN_CHECKBOX_TEXT:
    case KW_COLUMN_CHECKBOX_ON:
    case KW_COLUMN_CHECKBOX_OFF:
    case KW_COLUMN_CHECKBOX_OTHER: {
      if (!checkBox) return writeUnknown(context);
      const EditStyleCheckBox* record = column->checkBox;
      gfDescWriteText(context, id == KW_COLUMN_CHECKBOX_TEXT ? record->text
                               : id == KW_COLUMN_CHECKBOX_ON ? record->on
                               : id == KW_COLUMN_CHECKBOX_OFF ? record->off
                                                              : record->other);
      return 0;
    }
    case KW_COLUMN_EDITMASK_MASK:
      if (!mask) return writeUnknown(context);
      gfDescWriteValue(context, column->editMask->mask);
      return 0;
    case KW_COLUMN_EDITMASK_FOCUSRECTANGLE:
      if (!mask) return writeUnknown(context);
      gfDescWriteYesNo(context, column->editMask->focusRectangle);
      return 0;
    case KW_COLUMN_EDITMASK_SPININCR:
      if (!mask) return writeUnknown(context);
      gfDescWriteLong(context, column->editMask->spinIncrement);
      return 0;
    // Not a record setting; colDescEditStyle passes this on as its own result.
    default: return -1;
  }
}

}  // namespace

bool colStyleHasRecord(uint32_t style) { return recordSize(style) != 0; }

uint32_t colStyleOf(const ColumnObject* column) { return column->editStyle & EDITSTYLE_CODE_MASK; }

void colEnsureStyle(ModifyContext* context, ColumnObject* column, uint32_t style) {
  // Nothing happens when the style fits and any record it needs is there, so earlier settings
  // survive. A column with the right style code but no record goes through the switch and gets
  // one.
  if (hasStyle(column, style) && (!colStyleHasRecord(style) || column->edit != nullptr)) return;
  gfModSwitchEditStyle(context, &column->head, style);
  // The edit built for the old style no longer fits, so it is queued to be built again.
  // gfModSwitchEditStyle does not do this itself.
  gfModQueueEditRebuild(context, &column->head);
}

void gfModSwitchEditStyle(ModifyContext* context, ObjectRecord* object, uint32_t style) {
  ColumnObject* column = objectAs<ColumnObject>(object);
  if (column == nullptr) return;
  // Goes first, as it reads the old style code that the next line replaces.
  freeStyleRecord(context, column);
  // Assigning the whole word, not just the code, is what clears the option bits of the old style.
  column->editStyle = style;
  ReportObject* report = context->report;
  if (const std::size_t size = recordSize(style); size != 0) {
    void* record = shPoolAlloc(report->heap, static_cast<uint32_t>(size), report->allocTag);
    // Zeroing makes each text and value pointer start as null, so a later replace or free does not
    // meet a random address.
    if (record != nullptr) std::memset(record, 0, size);
    column->edit = static_cast<EditStyleEdit*>(record);
  }
  // Radio buttons use the limit as their column count, so 0 becomes 1 while 3 stays 3. Other
  // styles keep their limit as it is.
  if (style == EDITSTYLE_RADIOBUTTONS && column->editLimit <= 0) column->editLimit = 1;
}

int gfModEditFlag(ModifyContext* context, ObjectRecord* object, uint32_t style, uint32_t mask) {
  ColumnObject* column = objectAs<ColumnObject>(object);
  if (column == nullptr) return 1;
  bool on = false;
  if (modReadBoolean(context, &on) == 0) return 1;
  // Only the style code is compared here, whereas colEnsureStyle also asks for the record.
  if (!hasStyle(column, style)) gfModSwitchEditStyle(context, object, style);
  // Has to follow the switch, which would wipe the bit. Turning on the edit password for a ddlb
  // column first leaves the plain edit code in the word and then adds 0x10000000.
  column->editStyle = on ? column->editStyle | mask : column->editStyle & ~mask;
  gfModQueueEditRebuild(context, object);
  return 0;
}

int gfModEditLimit(ModifyContext* context, ObjectRecord* object) {
  ColumnObject* column = objectAs<ColumnObject>(object);
  int32_t limit = 0;
  if (column == nullptr || gfModParseInteger(context, &limit) == 0) return 1;
  column->editLimit = static_cast<int16_t>(limit);
  const TableRecord* table = context->report->table;
  // The open edit is told only when this very object shows the table's current column. The index
  // is checked for being negative before it is used.
  if (table != nullptr && table->currentColumn >= 0 && table->displayColumns != nullptr &&
      table->displayColumns[table->currentColumn] == object) {
    propsControlCalls().setEditLimit(context->report, column->editLimit);
  }
  return 0;
}

int colDescEditStyle(DescribeContext* context, const ColumnObject* column, int16_t id) {
  if (id == KW_COLUMN_EDIT_STYLE) {
    gfDescWriteText(context, styleName(colStyleOf(column)));
    return 0;
  }
  if (id == KW_COLUMN_EDIT_NAME) {
    writeTextOrUnknown(context, column->editName);
    return 0;
  }
  if (isLimit(id)) {
    gfDescWriteLong(context, column->editLimit);
    return 0;
  }
  // Answered straight from the word without a style test. It must stay ahead of the kOptions
  // lookup, which lists this id too and would write "?" for a column of another style.
  if (id == KW_COLUMN_EDITMASK_USEFORMAT) {
    gfDescWriteYesNo(context, static_cast<int>(column->editStyle & bit(26)));
    return 0;
  }
  if (id == KW_COLUMN_EDITMASK_SPINRANGE) {
    // Tested in this order so that spinRange is read only when the record really is an edit-mask
    // record.
    if (!hasRecord(column, EDITSTYLE_EDITMASK) || column->editMask->spinRange == nullptr) {
      gfDescWriteText(context, "?");
      return 0;
    }
    char* escaped = gfPropEscapeText(context, column->editMask->spinRange);
    if (escaped == nullptr) return 1;
    gfDescWriteText(context, escaped);
    // The escaped copy is freed in the heap of the describe context, not in that of the report.
    shPoolFree(context->heap, escaped);
    return 0;
  }
  if (const EditOption* option = entryOf(kOptions, id)) {
    // For these two styles an option is answered only when the record exists; for the others, edit
    // and check box included, the style code is enough.
    const bool recordStyle = option->style == EDITSTYLE_DDGF || option->style == EDITSTYLE_EDITMASK;
    if (!hasStyle(column, option->style) || (recordStyle && column->edit == nullptr)) {
      gfDescWriteText(context, "?");
    } else {
      gfDescWriteYesNo(context, static_cast<int>(column->editStyle & option->mask));
    }
    return 0;
  }
  if (const CaseOption* option = entryOf(kCases, id)) return describeCase(context, column, *option);
  if (const StyleWord* ime = entryOf(kImeModes, id)) {
    // Of the four IME styles only ddlb has no record, so for it the style alone decides; the other
    // three need their record as well.
    const bool answers = colStyleHasRecord(ime->style) ? hasRecord(column, ime->style) : hasStyle(column, ime->style);
    if (answers) {
      gfDescWriteLong(context, column->imeMode);
    } else {
      gfDescWriteText(context, "?");
    }
    return 0;
  }
  return describeRecord(context, column, id);
}

int colModEditStyle(ModifyContext* context, ColumnObject* column, int16_t id) {
  // The style cannot be set by its own word; a column changes style when an option of another
  // style is set.
  if (id == KW_COLUMN_EDIT_STYLE) return 1;
  if (id == KW_COLUMN_EDIT_NAME) {
    const char* name = modReadString(context);
    if (name == nullptr) return 1;
    modReplaceText(context->report, &column->editName, name);
    return 0;
  }
  // Limits come before the style-bound settings because they never switch the style.
  if (isLimit(id)) return gfModEditLimit(context, &column->head);
  if (const CaseOption* option = entryOf(kCases, id)) return setCase(context, column, *option);
  // The edit-mask word is left out, as colModEditMaskOption handles it; here it would run through
  // to the end and give -1.
  if (const StyleWord* ime = entryOf(kImeModes, id); ime != nullptr && ime->style != EDITSTYLE_EDITMASK) {
    return setImeMode(context, column, ime->style);
  }
  if (id == KW_COLUMN_EDIT_FORMAT || id == KW_COLUMN_EDIT_FOCUSRECTANGLE) return setEditRecord(context, column, id);
  // Relies on the numbering of the keyword ids: each id from OFF to TEXT is taken as a check-box
  // text before kOptions is asked, so renumbering the keywords can change what lands here.
  if (id >= KW_COLUMN_CHECKBOX_OFF && id <= KW_COLUMN_CHECKBOX_TEXT) return setCheckBoxText(context, column, id);
  if (const EditOption* option = entryOf(kOptions, id); option != nullptr && option->style != EDITSTYLE_EDITMASK) {
    return gfModEditFlag(context, &column->head, option->style, option->mask);
  }
  // The last setter in the chain, so its -1 for an unknown id becomes the answer for ids that none
  // of the tests above took.
  return setDropDownReport(context, column, id);
}

// The edit-mask options and the IME mode of an edit mask, for the edit-mask
// setter.
int colModEditMaskOption(ModifyContext* context, ColumnObject* column, int16_t id) {
  if (id == KW_COLUMN_EDITMASK_IMEMODE) return setImeMode(context, column, EDITSTYLE_EDITMASK);
  const EditOption* option = entryOf(kOptions, id);
  // Options of other styles are refused with -1, so an id passed here by mistake cannot switch the
  // column to another style.
  if (option == nullptr || option->style != EDITSTYLE_EDITMASK) return -1;
  return gfModEditFlag(context, &column->head, EDITSTYLE_EDITMASK, option->mask);
}
