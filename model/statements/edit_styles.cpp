// Edit-style attributes of column objects. The option bits and families come
// from the attribute table the source writer shares; the few attributes
// with values of their own are read case by case.
#include "model/statements/edit_styles.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "expr/tree/expr_tree.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "model/statements/edit_style_options.h"
#include "model/statements/object_syntax.h"
#include "model/syntax/attribute_values.h"
#include "model/syntax/keyword_tables.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/text/lexer.h"
#include "runtime/text/text_helpers.h"

namespace {

// Upper bound for the limits read here. It fits in int16_t, so a value cut down to it narrows
// without wrapping.
constexpr int16_t EDIT_LIMIT_MAX = 32000;

// A template so that one switch serves both the draft being filled and the const draft being built
// from; the reference returned has the same constness as the draft. It expects a single family
// bit: a value without its own case, FAMILY_NONE or a mix of bits included, falls to the edit
// options.
template <typename Draft>
auto& optionsOf(Draft& draft, uint8_t family) {
  switch (family) {
    case FAMILY_CHECKBOX: return draft.checkBox;
    case FAMILY_DDGF: return draft.dropDownReport;
    case FAMILY_DDLB: return draft.dropDownList;
    case FAMILY_EDITMASK: return draft.editMask;
    case FAMILY_RADIOBUTTONS: return draft.radioButtons;
    default: return draft.edit;
  }
}

// The "no" branch matters as much as the "yes" branch, because some families start with bits
// already set: the edit family's e2 starts at 0x20, and an option that holds that bit has to be
// able to clear it. Other bits in the byte keep their value.
void setBits(uint8_t* byte, uint8_t bits, bool on) {
  if (on) {
    *byte |= bits;
  } else {
    *byte &= static_cast<uint8_t>(~bits);
  }
}

// The yes/no word is read before the draft is touched, so a bad word leaves the option bytes as
// they were. The 16-bit mask is split low byte to e1 and high byte to e2: bits of 0x2001 would
// change 0x01 in e1 and 0x20 in e2. When an option is repeated, the later value wins.
bool readOptionBits(CompileContext* ctx, const EditStyleOption& option, EditStyleDraft& draft) {
  int16_t on = 0;
  if (!gfSynBooleanWord(ctx, &on)) return false;
  EditFamilyOptions& options = optionsOf(draft, option.family);
  setBits(&options.e1, static_cast<uint8_t>(option.bits & 0xFF), on != 0);
  setBits(&options.e2, static_cast<uint8_t>(option.bits >> 8), on != 0);
  return true;
}

// A number above the cap is accepted and lowered, not refused: 40000 is stored as 32000. The cut
// happens in 32 bits, before the cast; casting 40000 first would give a negative limit.
bool readLimited(CompileContext* ctx, int16_t* out) {
  int32_t value = 0;
  if (!gfSynPlainInteger(ctx, &value)) return false;
  *out = static_cast<int16_t>(std::min<int32_t>(value, EDIT_LIMIT_MAX));
  return true;
}

// Success needs both a clear error flag and a name. *out is assigned even when the result is
// false, so a caller has to drop the value then.
bool readWord(CompileContext* ctx, char** out) {
  int error = 0;
  *out = gfSynName(ctx, &error);
  return error == 0 && *out != nullptr;
}

// The focus rectangle is kept as a number of its own, not as an option bit, because the edit and
// edit-mask records each have a field for it. On a bad word *out keeps the draft's default of 1.
bool readFocusRectangle(CompileContext* ctx, int16_t* out) {
  int16_t on = 0;
  if (!gfSynBooleanWord(ctx, &on)) return false;
  *out = on;
  return true;
}

// A CASE value: any (neither bit), upper or lower; any other word fails.
bool readCase(CompileContext* ctx, uint8_t* e2, uint8_t upper, uint8_t lower) {
  Token* word = shLexNextToken(ctx->lexer, LEX_WORD);
  if (word == nullptr) return false;
  const char* text = word->text();
  uint8_t bits = 0;
  bool ok = true;
  if (keywordCompare(text, "upper") == 0) {
    bits = upper;
  } else if (keywordCompare(text, "lower") == 0) {
    bits = lower;
  } else if (keywordCompare(text, "any") != 0) {
    ok = false;
  }
  // The text compared above belongs to the token, so the release comes after the last comparison,
  // and it comes before the failure return so that an unknown word does not keep its token.
  shLexRelease(ctx->lexer, word);
  // Both case bits are cleared before the new one is set, so a repeated CASE replaces the earlier
  // one. For EDIT.CASE with e2 at 0x20, "upper" gives 0xA0, a following "lower" gives 0x60, and
  // "any" goes back to 0x20.
  if (!ok) return false;
  *e2 = static_cast<uint8_t>((*e2 & ~(upper | lower)) | bits);
  return true;
}

// The format takes its data type from the table column, which is why the attribute fails while the
// column is still unknown.
bool readEditFormat(CompileContext* ctx, const TableColumn* column, EditStyleDraft& draft) {
  if (column == nullptr) return false;
  int error = 0;
  CompiledExpr* format = gfSynAttrValue(ctx, &error, ROOT_FORMAT);
  if (error != 0 || format == nullptr) return false;
  // The type is put into the format root before the expression is linked. A value without a
  // FormatRoot is linked as it stands.
  if (auto* root = exprRootAs<FormatRoot>(format)) root->columnType = column->type;
  draft.editFormat = gfSynLinkAttrValue(ctx, format);
  return true;
}

// Reached for attributes that are not in the yes/no option table, since gfSynEditStyleAttr tries
// that table first. An id of an edit-style family with no case here counts as an error, not as an
// unknown attribute.
bool readValue(CompileContext* ctx, int16_t id, const TableColumn* column, EditStyleDraft& draft) {
  switch (id) {
    case KW_COLUMN_RADIOBUTTONS_COLUMNS: return readLimited(ctx, &draft.radioButtons.limit);
    case KW_COLUMN_DDLB_LIMIT: return readLimited(ctx, &draft.dropDownList.limit);
    case KW_COLUMN_DDLB_IMEMODE: return gfSynShortInteger(ctx, &draft.dropDownList.imeMode);
    // The upper and lower bits sit at different places in each family's e2: 0x02 and 0x01 here,
    // 0x08 and 0x04 for the drop-down report, 0x80 and 0x40 for edit.
    case KW_COLUMN_DDLB_CASE: return readCase(ctx, &draft.dropDownList.e2, 0x02, 0x01);
    case KW_COLUMN_CHECKBOX_TEXT: return gfSynQuotedText(ctx, &draft.checkText);
    case KW_COLUMN_CHECKBOX_ON: return gfSynQuotedText(ctx, &draft.checkOn);
    case KW_COLUMN_CHECKBOX_OFF: return gfSynQuotedText(ctx, &draft.checkOff);
    // Giving the attribute is itself what sets bit 0x40, whatever its text; the text is then kept
    // for the third entry of the values string.
    case KW_COLUMN_CHECKBOX_OTHER:
      draft.checkBox.e2 |= 0x40;
      return gfSynQuotedText(ctx, &draft.checkOther);
    case KW_COLUMN_DDGF_NAME: return readWord(ctx, &draft.reportName);
    case KW_COLUMN_DDGF_DATACOLUMN: return readWord(ctx, &draft.dataColumn);
    case KW_COLUMN_DDGF_DISPLAYCOLUMN: return readWord(ctx, &draft.displayColumn);
    case KW_COLUMN_DDGF_PERCENTWIDTH: return gfSynShortInteger(ctx, &draft.percentWidth);
    case KW_COLUMN_DDGF_LINES: {
      int32_t lines = 0;
      if (!gfSynPlainInteger(ctx, &lines)) return false;
      // Unlike the limits, a line count above the cap becomes 0, the same as not given: 32000
      // stays 32000, but 32001 is stored as 0.
      draft.lines = static_cast<int16_t>(lines > EDIT_LIMIT_MAX ? 0 : lines);
      return true;
    }
    case KW_COLUMN_DDGF_LIMIT: return readLimited(ctx, &draft.dropDownReport.limit);
    case KW_COLUMN_DDGF_IMEMODE: return gfSynShortInteger(ctx, &draft.dropDownReport.imeMode);
    case KW_COLUMN_DDGF_CASE: return readCase(ctx, &draft.dropDownReport.e2, 0x08, 0x04);
    case KW_COLUMN_EDITMASK_MASK: return gfSynStringValue(ctx, &draft.mask);
    case KW_COLUMN_EDITMASK_FOCUSRECTANGLE: return readFocusRectangle(ctx, &draft.maskFocusRectangle);
    case KW_COLUMN_EDITMASK_SPINRANGE: return gfSynQuotedText(ctx, &draft.spinRange);
    case KW_COLUMN_EDITMASK_SPININCR:
      if (!gfSynShortInteger(ctx, &draft.spinIncrement)) return false;
      // The increment is kept twice: in the draft for the edit-mask record, and as the family's
      // limit, which gfSynBuildEditStyle copies to the column's editLimit.
      draft.editMask.limit = draft.spinIncrement;
      return true;
    case KW_COLUMN_EDITMASK_IMEMODE: return gfSynShortInteger(ctx, &draft.editMask.imeMode);
    case KW_COLUMN_EDIT_FORMAT: return readEditFormat(ctx, column, draft);
    case KW_COLUMN_EDIT_FOCUSRECTANGLE: return readFocusRectangle(ctx, &draft.editFocusRectangle);
    case KW_COLUMN_EDIT_LIMIT: return readLimited(ctx, &draft.edit.limit);
    case KW_COLUMN_EDIT_IMEMODE: return gfSynShortInteger(ctx, &draft.edit.imeMode);
    case KW_COLUMN_EDIT_CASE: return readCase(ctx, &draft.edit.e2, 0x80, 0x40);
    case KW_COLUMN_EDIT_NAME: return gfSynQuotedText(ctx, &draft.editName);
    default: return false;
  }
}

// The check-box values text: text TAB on "/" text TAB off, then "/" text TAB
// other when there is an other value; a "/" inside a piece is doubled.
std::string checkBoxValues(const EditStyleDraft& draft) {
  // Doubling the slash keeps a literal one apart from the separator between entries: "Y/N" becomes
  // "Y//N". The argument must not be null; buildCheckBox checks the three required texts, and the
  // optional one is tested below.
  auto piece = [](const char* text) {
    std::string doubled;
    for (const char* at = text; *at != '\0'; ++at) {
      doubled += *at;
      if (*at == '/') doubled += '/';
    }
    return doubled;
  };
  const std::string text = piece(draft.checkText);
  // With text "Paid", on "Y", off "N" and other "X", the result is Paid TAB Y/Paid TAB N/Paid TAB
  // X.
  std::string values = text + '\t' + piece(draft.checkOn) + '/' + text + '\t' + piece(draft.checkOff);
  if (draft.checkOther != nullptr) values += '/' + text + '\t' + piece(draft.checkOther);
  return values;
}

// Takes the record from the report's heap and resets it to its default field values, so that
// fields a builder leaves alone are defined. Returns null when the allocation fails.
template <typename Record>
Record* newRecord(ReportObject* report) {
  auto* record = static_cast<Record*>(shPoolAlloc(report->heap, sizeof(Record), report->allocTag));
  if (record != nullptr) *record = Record{};
  return record;
}

// The text, on and off values are required, while the other value may stay null. The record keeps
// the draft's string pointers, not copies, so those strings must live as long as the record.
bool buildCheckBox(ReportObject* report, const EditStyleDraft& draft, ColumnObject& column, TableColumn& tableColumn) {
  if (draft.checkText == nullptr || draft.checkOn == nullptr || draft.checkOff == nullptr) return false;
  auto* record = newRecord<EditStyleCheckBox>(report);
  char* values = shStrDup(report->heap, checkBoxValues(draft).c_str(), report->allocTag);
  // Both allocations are checked before either object is changed, so a failure leaves the column
  // without a new record and the table column with its old values text.
  if (record == nullptr || values == nullptr) return false;
  *record = EditStyleCheckBox{draft.checkText, draft.checkOn, draft.checkOff, draft.checkOther};
  column.checkBox = record;
  // The old text is freed after its replacement exists. It must come from the report's heap, as
  // the new one does.
  shPoolFree(report->heap, tableColumn.values);
  tableColumn.values = values;
  return true;
}

// All three names are required. Width and line count have usable defaults in the draft, 100 and 0,
// so they are not checked.
bool buildDropDownReport(ReportObject* report, const EditStyleDraft& draft, ColumnObject& column) {
  if (draft.reportName == nullptr || draft.dataColumn == nullptr || draft.displayColumn == nullptr) return false;
  auto* record = newRecord<EditStyleDropDownReport>(report);
  if (record == nullptr) return false;
  record->reportName = draft.reportName;
  record->displayColumn = draft.displayColumn;
  record->dataColumn = draft.dataColumn;
  record->percentWidth = draft.percentWidth;
  record->lines = draft.lines;
  column.dropDownReport = record;
  return true;
}

// No attribute is required here, so the mask and spin range may be null in the record. The braces
// fill it by position and depend on the field order of EditStyleEditMask.
bool buildEditMask(ReportObject* report, const EditStyleDraft& draft, ColumnObject& column) {
  auto* record = newRecord<EditStyleEditMask>(report);
  if (record == nullptr) return false;
  *record = EditStyleEditMask{draft.mask, draft.spinRange, draft.maskFocusRectangle, draft.spinIncrement};
  column.editMask = record;
  return true;
}

// Also runs for a column that gave no edit-style attribute: it then gets a record with a null
// format and the focus rectangle at 1.
bool buildEdit(ReportObject* report, const EditStyleDraft& draft, ColumnObject& column) {
  auto* record = newRecord<EditStyleEdit>(report);
  if (record == nullptr) return false;
  *record = EditStyleEdit{draft.editFormat, draft.editFocusRectangle};
  column.edit = record;
  return true;
}

// The style of the families given, in order of precedence.
uint32_t chosenStyle(uint8_t families) {
  // More than one family can be present, because an IME mode may follow some other families.
  // DDLB.LIMIT and then EDIT.IMEMODE gives 0x04 | 0x08 = 0x0C, which resolves to the drop-down
  // list, and the edit family's IME mode is dropped.
  if ((families & FAMILY_RADIOBUTTONS) != 0) return EDITSTYLE_RADIOBUTTONS;
  if ((families & FAMILY_DDLB) != 0) return EDITSTYLE_DDLB;
  if ((families & FAMILY_CHECKBOX) != 0) return EDITSTYLE_CHECKBOX;
  if ((families & FAMILY_DDGF) != 0) return EDITSTYLE_DDGF;
  if ((families & FAMILY_EDITMASK) != 0) return EDITSTYLE_EDITMASK;
  return EDITSTYLE_EDIT;
}

// The inverse of chosenStyle, used to find the option set of the winning style. The two have to be
// changed together.
uint8_t familyOfStyle(uint32_t style) {
  switch (style) {
    case EDITSTYLE_RADIOBUTTONS: return FAMILY_RADIOBUTTONS;
    case EDITSTYLE_DDLB: return FAMILY_DDLB;
    case EDITSTYLE_CHECKBOX: return FAMILY_CHECKBOX;
    case EDITSTYLE_DDGF: return FAMILY_DDGF;
    case EDITSTYLE_EDITMASK: return FAMILY_EDITMASK;
    default: return FAMILY_EDIT;
  }
}

}  // namespace

int gfSynEditStyleAttr(CompileContext* ctx, int16_t id, const TableColumn* column, EditStyleDraft& draft) {
  // Nothing has been read or marked at this point, so the caller can still offer the attribute to
  // another reader.
  if (gfEditStyleFamily(id) == FAMILY_NONE) return -1;
  // The test uses the families given by earlier attributes, so it must run before this one is
  // marked. After CHECKBOX.TEXT the set is 0x01; EDIT.LIMIT clashes with 0x3F without 0x08, which
  // is 0x37, and is refused.
  if (id == KW_COLUMN_EDIT_STYLE || (draft.families & gfEditStyleClashes(id)) != 0) return 0;
  // The family is marked before the value is read, so after a result of 0 the draft may hold a
  // mark without its value.
  draft.families |= gfEditStyleMarks(id);
  if (const EditStyleOption* option = gfEditStyleOption(id)) return readOptionBits(ctx, *option, draft) ? 1 : 0;
  return readValue(ctx, id, column, draft) ? 1 : 0;
}

int gfSynBuildEditStyle(CompileContext* ctx, const EditStyleDraft& draft, ColumnObject& column,
                        TableColumn& tableColumn) {
  ReportObject* report = ctx->report;
  const uint32_t style = chosenStyle(draft.families);
  // Settings gathered for the other families stop here; the column sees one option set.
  const EditFamilyOptions& options = optionsOf(draft, familyOfStyle(style));
  // The style code takes the low 16 bits, e1 bits 16 to 23 and e2 bits 24 to 31, so a style code
  // must stay below 0x10000. Without attributes, e2 is 0x20 and the word is EDITSTYLE_EDIT |
  // 0x20000000. The casts come before the shifts because an e2 of 0x80 would otherwise move into
  // the sign bit of an int.
  column.editStyle = style | static_cast<uint32_t>(options.e1) << 16 | static_cast<uint32_t>(options.e2) << 24;
  column.editLimit = options.limit;
  column.imeMode = options.imeMode;
  column.editName = draft.editName;
  bool ok = true;
  // Radio buttons and drop-down lists have no record to build: their settings are fully carried by
  // the flags word, limit and IME mode set above.
  switch (style) {
    case EDITSTYLE_CHECKBOX: ok = buildCheckBox(report, draft, column, tableColumn); break;
    case EDITSTYLE_DDGF: ok = buildDropDownReport(report, draft, column); break;
    case EDITSTYLE_EDITMASK: ok = buildEditMask(report, draft, column); break;
    case EDITSTYLE_EDIT: ok = buildEdit(report, draft, column); break;
    default: break;
  }
  // When a builder fails, the style, limit, IME mode and name are already in the column, so the
  // caller should treat it as unfinished.
  return ok ? 0 : 1;
}
