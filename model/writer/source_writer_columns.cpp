// The column statement of the source writer: geometry and format, the edit
// style (edit, drop-down list, check box, radio buttons, drop-down child
// report or edit mask) with its option flags, and the criteria, font and tab
// sequence every column writes.
#include <initializer_list>

#include "expr/tree/expr_tree.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/statements/edit_style_options.h"
#include "model/syntax/keyword_ids.h"
#include "model/writer/source_columns.h"
#include "model/writer/source_groups.h"
#include "model/writer/source_text.h"
#include "model/writer/source_writer.h"
#include "props/describe_context.h"

namespace {


// The option flags of the edit style as one word: flags byte E1 in the low
// byte, E2 in the high byte.
uint16_t styleFlags(const ColumnObject* column) { return static_cast<uint16_t>(column->editStyle >> 16); }

// The yes/no options `ids` of an edit style, by the attribute table the
// compiler reads them with.
void writeOptions(DescribeContext* context, uint16_t flags, std::initializer_list<int16_t> ids) {
  // Every id needs an entry in the option table, because the result is used without a null check.
  // Options are written in the order of the list, and a cleared one is written out as "no" rather
  // than left out.
  for (const int16_t id : ids) {
    const EditStyleOption* option = gfEditStyleOption(id);
    // An option may cover several bits and is "yes" only when all of them are set: bits 0x0060
    // against flags 0x0040 give "no".
    srcAppendYesNo(context, option->name, (flags & option->bits) == option->bits);
  }
}

// name=upper when the upper-case bit is set, else name=lower for the
// lower-case bit, else nothing.
void writeCase(DescribeContext* context, const char* name, uint16_t flags, uint16_t upper, uint16_t lower) {
  // Upper wins when both bits are set: for the edit style, flags 0xC000 write edit.case=upper
  // alone.
  if (flags & upper)
    srcAppendf(context, "%s=upper ", name);
  else if (flags & lower)
    srcAppendf(context, "%s=lower ", name);
}

void writeEdit(DescribeContext* context, const ColumnObject* column, uint16_t flags) {
  // The edit record is optional. Without it only the format and the focus rectangle are missing,
  // since everything after this block comes from the flag word and the column itself.
  if (const EditStyleEdit* edit = column->edit) {
    gfSrcWriteAttr(context, edit->format, "edit.format");
    // Only the "no" is written; a nonzero value leaves no text.
    if (edit->focusRectangle == 0) srcAppend(context, "edit.focusrectangle=no ");
  }
  writeOptions(context, flags,
               {KW_COLUMN_EDIT_AUTOHSCROLL, KW_COLUMN_EDIT_AUTOSELECT, KW_COLUMN_EDIT_AUTOVSCROLL});
  writeCase(context, "edit.case", flags, 0x8000, 0x4000);
  writeOptions(context, flags, {KW_COLUMN_EDIT_CODETABLE, KW_COLUMN_EDIT_DISPLAYONLY, KW_COLUMN_EDIT_HSCROLLBAR});
  srcAppendf(context, "edit.imemode=%d edit.limit=%d ", column->imeMode, column->editLimit);
  writeOptions(context, flags, {KW_COLUMN_EDIT_PASSWORD, KW_COLUMN_EDIT_VSCROLLBAR});
  // Validating the code sets the code-table bit too, so its "no" would clear
  // a code table written before it: only its "yes" is written.
  if (flags & 0x0040) srcAppend(context, "edit.validatecode=yes ");
  writeOptions(context, flags, {KW_COLUMN_EDIT_NILISNULL, KW_COLUMN_EDIT_REQUIRED});
}

void writeDropDownList(DescribeContext* context, const ColumnObject* column, uint16_t flags) {
  writeOptions(context, flags, {KW_COLUMN_DDLB_ALLOWEDIT, KW_COLUMN_DDLB_AUTOHSCROLL});
  // The input mode and the limit are fields of the column, not of a style record, and several
  // styles share them.
  srcAppendf(context, "ddlb.imemode=%d ddlb.limit=%d ", column->imeMode, column->editLimit);
  writeOptions(
      context, flags,
      {KW_COLUMN_DDLB_SHOWLIST, KW_COLUMN_DDLB_SORTED, KW_COLUMN_DDLB_USEASBORDER, KW_COLUMN_DDLB_VSCROLLBAR});
  writeCase(context, "ddlb.case", flags, 0x0200, 0x0100);
  writeOptions(context, flags, {KW_COLUMN_DDLB_NILISNULL, KW_COLUMN_DDLB_REQUIRED});
}

void writeCheckBox(DescribeContext* context, const EditStyleCheckBox* box, uint16_t flags) {
  writeOptions(context, flags,
               {KW_COLUMN_CHECKBOX_LEFTTEXT, KW_COLUMN_CHECKBOX_SCALE, KW_COLUMN_CHECKBOX_THREED});
  // These three are written even when a text is null, which srcAppendQuoted turns into an empty
  // pair of quotes.
  const char* const texts[][2] = {
      {"checkbox.text=", box->text}, {"checkbox.on=", box->on}, {"checkbox.off=", box->off}};
  for (const auto& text : texts) {
    srcAppend(context, text[0]);
    srcAppendQuoted(context, text[1]);
    srcAppend(context, " ");
  }
  // The flag decides here and not the text, so with the bit set an empty text is written too.
  if (flags & 0x4000) {
    srcAppend(context, "checkbox.other=");
    srcAppendQuoted(context, box->other);
    srcAppend(context, " ");
  }
}

void writeRadioButtons(DescribeContext* context, const ColumnObject* column, uint16_t flags) {
  // For radio buttons the limit field holds the number of button columns instead of a text length.
  srcAppendf(context, "radiobuttons.columns=%d ", column->editLimit);
  writeOptions(context, flags,
               {KW_COLUMN_RADIOBUTTONS_LEFTTEXT, KW_COLUMN_RADIOBUTTONS_SCALE, KW_COLUMN_RADIOBUTTONS_THREED});
}

void writeDropDownReport(DescribeContext* context, const ColumnObject* column, uint16_t flags) {
  const EditStyleDropDownReport* child = column->dropDownReport;
  writeOptions(context, flags,
               {KW_COLUMN_DDGF_ALLOWEDIT, KW_COLUMN_DDGF_AUTOHSCROLL, KW_COLUMN_DDGF_USEASBORDER});
  writeCase(context, "ddgf.case", flags, 0x0800, 0x0400);
  // The three names of the child are written without quotes. Each is tested first, because a null
  // must not reach %s.
  if (child != nullptr && child->dataColumn != nullptr) srcAppendf(context, "ddgf.datacolumn=%s ", child->dataColumn);
  if (child != nullptr && child->displayColumn != nullptr) {
    srcAppendf(context, "ddgf.displaycolumn=%s ", child->displayColumn);
  }
  writeOptions(context, flags, {KW_COLUMN_DDGF_HSCROLLBAR, KW_COLUMN_DDGF_HSPLITSCROLL});
  srcAppendf(context, "ddgf.imemode=%d ddgf.limit=%d ", column->imeMode, column->editLimit);
  if (child != nullptr && child->reportName != nullptr) srcAppendf(context, "ddgf.name=%s ", child->reportName);
  writeOptions(context, flags, {KW_COLUMN_DDGF_NILISNULL});
  if (child != nullptr) {
    // The width is written whenever there is a child record, even as 0, while a line count of 0 is
    // left out.
    srcAppendf(context, "ddgf.percentwidth=%d ", child->percentWidth);
    if (child->lines != 0) srcAppendf(context, "ddgf.lines=%d ", child->lines);
  }
  writeOptions(context, flags, {KW_COLUMN_DDGF_REQUIRED, KW_COLUMN_DDGF_SHOWLIST, KW_COLUMN_DDGF_VSCROLLBAR});
}

void writeEditMask(DescribeContext* context, const ColumnObject* column, uint16_t flags) {
  const EditStyleEditMask* mask = column->editMask;
  // Unlike the edit style's focus rectangle, this one is written both as yes and as no.
  if (mask != nullptr) srcAppendYesNo(context, "editmask.focusrectangle", mask->focusRectangle != 0);
  writeOptions(context, flags,
               {KW_COLUMN_EDITMASK_AUTOSKIP, KW_COLUMN_EDITMASK_REQUIRED, KW_COLUMN_EDITMASK_READONLY,
                KW_COLUMN_EDITMASK_CODETABLE, KW_COLUMN_EDITMASK_SPIN});
  // Any one of the flag bit, a nonzero increment or a range is enough to write the spin values.
  // Flags 0x2000 with increment 0 and no range write "editmask.spinincr=0 " and nothing more.
  if (mask != nullptr && ((flags & 0x2000) != 0 || mask->spinIncrement != 0 || mask->spinRange != nullptr)) {
    srcAppendf(context, "editmask.spinincr=%d ", mask->spinIncrement);
    srcAppendNamedText(context, "editmask.spinrange", mask->spinRange);
  }
  if (mask != nullptr) gfSrcWriteAttr(context, mask->mask, "editmask.mask");
  srcAppendf(context, "editmask.imemode=%d ", column->imeMode);
  if (flags & 0x0400) srcAppend(context, "editmask.useformat=yes ");
}

// The branches are tested in this order, so a code with several style bits
// writes the first one only.
void writeEditStyle(DescribeContext* context, const ColumnObject* column) {
  // The style code and the option flags share editStyle, with the flags in its upper 16 bits. A
  // code with none of the bits tested below writes no edit style at all.
  const uint32_t code = column->editStyle & EDITSTYLE_CODE_MASK;
  // What a flag bit means depends on the style: 0x0400 is lower case for a drop-down report but
  // useformat for an edit mask. The word must therefore only be read by the writer of its own
  // style.
  const uint16_t flags = styleFlags(column);
  if (code & EDITSTYLE_EDIT) return writeEdit(context, column, flags);
  if (code & EDITSTYLE_DDLB) return writeDropDownList(context, column, flags);
  // A check box has all its texts in its record, so without one even the option flags are left
  // out. The other styles still write theirs.
  if (code & EDITSTYLE_CHECKBOX) {
    if (column->checkBox != nullptr) writeCheckBox(context, column->checkBox, flags);
    return;
  }
  if (code & EDITSTYLE_RADIOBUTTONS) return writeRadioButtons(context, column, flags);
  if (code & EDITSTYLE_DDGF) return writeDropDownReport(context, column, flags);
  if (code & EDITSTYLE_EDITMASK) return writeEditMask(context, column, flags);
}

}  // namespace

// Writes the attributes in a fixed order: the common head, the column's number, geometry and
// format, the edit style, then criteria, background, font and tab sequence. The number is passed
// in because destroyed columns are skipped in the numbering; it has to agree with
// srcWrittenColumnNumber.
void srcWriteColumnObject(DescribeContext* context, const ColumnObject* column, int16_t number) {
  gfSrcWriteCommon(context, &column->head);
  srcAppendf(context, "id=%d ", number);
  // The row is stored from 0 and written from 1, so rowInDetail 0 becomes row_in_detail=1. With
  // one row per detail it is left out.
  if (context->report->rowsPerDetail != 1) srcAppendf(context, "row_in_detail=%d ", column->rowInDetail + 1);
  srcWriteValues(context, {{"x", column->x},
                           {"y", column->y},
                           {"height", column->height},
                           {"width", column->width},
                           {"color", column->color},
                           {"border", column->border},
                           {"alignment", column->alignment},
                           {"format", column->format},
                           {"protect", column->protect}});
  // This flag, lineremove and multiline are written only when set; the criteria and crosstab flags
  // further down are written either way.
  if (column->flagsC & COLFLAG_BITMAP) srcAppend(context, "bitmapname=yes ");
  if (column->accelerator != 0) {
    // The accelerator is a single character code, made into a text here so that it is escaped like
    // other quoted values. Code 0 means there is none.
    const char accelerator[2] = {static_cast<char>(column->accelerator), '\0'};
    srcAppend(context, "accelerator=");
    srcAppendQuoted(context, accelerator);
    srcAppend(context, " ");
  }
  if (column->flagsC & COLFLAG_LINEREMOVE) srcAppend(context, "lineremove=yes ");
  if (column->flagsC & COLFLAG_MULTILINE) srcAppend(context, "multiline=yes ");
  srcAppendNamedText(context, "edit.name", column->editName);
  writeEditStyle(context, column);
  srcAppendYesNo(context, "criteria.required", (column->flagsC & COLFLAG_CRITERIA_REQUIRED) != 0);
  srcAppendYesNo(context, "criteria.override_edit", (column->flagsC & COLFLAG_CRITERIA_OVERRIDE_EDIT) != 0);
  srcAppendYesNo(context, "crosstab.repeat", (column->flagsC & COLFLAG_CROSSTAB_REPEAT) != 0);
  srcWriteBackground(context, column->background);
  // The font is optional, and its values may only be addressed when it is there; srcWriteFont
  // writes nothing for the null.
  srcWriteFont(context, column->font != nullptr ? &column->font->values : nullptr, "");
  // The marker for "no tab stop" is written as 0, the same text that a stored 0 gives.
  srcAppendf(context, "tabsequence=%d ", column->tabSequence == GF_NO_TAB_STOP ? 0 : column->tabSequence);
}
