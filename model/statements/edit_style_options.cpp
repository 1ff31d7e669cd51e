// The edit-style attribute table. Families are told by the id ranges of
// ColumnKeywords, which keeps each family's keywords together.
#include "model/statements/edit_style_options.h"

#include "model/syntax/keyword_ids.h"

namespace {

// Describes edit-style keywords and sorts them into families. The table gives an option's name,
// family and flag bits, while the range tests below also place keywords that have no entry here,
// such as KW_COLUMN_EDIT_NAME. Marks and clashes are both derived from that family, with
// exceptions by id. A bit has meaning only together with its family: 0x8000 is lefttext for radio
// buttons but sorted for ddlb. Spellings such as 3d and threed share one bit, so the flags alone
// cannot tell which was written.
constexpr EditStyleOption kOptions[] = {
    {KW_COLUMN_RADIOBUTTONS_LEFTTEXT, "radiobuttons.lefttext", FAMILY_RADIOBUTTONS, 0x8000},
    {KW_COLUMN_RADIOBUTTONS_3D, "radiobuttons.3d", FAMILY_RADIOBUTTONS, 0x4000},
    {KW_COLUMN_RADIOBUTTONS_THREED, "radiobuttons.threed", FAMILY_RADIOBUTTONS, 0x4000},
    {KW_COLUMN_RADIOBUTTONS_SCALE, "radiobuttons.scale", FAMILY_RADIOBUTTONS, 0x2000},
    {KW_COLUMN_DDLB_ALLOWEDIT, "ddlb.allowedit", FAMILY_DDLB, 0x4000},
    {KW_COLUMN_DDLB_SHOWLIST, "ddlb.showlist", FAMILY_DDLB, 0x0800},
    {KW_COLUMN_DDLB_AUTOHSCROLL, "ddlb.autohscroll", FAMILY_DDLB, 0x2000},
    {KW_COLUMN_DDLB_SORTED, "ddlb.sorted", FAMILY_DDLB, 0x8000},
    {KW_COLUMN_DDLB_VSCROLLBAR, "ddlb.vscrollbar", FAMILY_DDLB, 0x1000},
    {KW_COLUMN_DDLB_USEASBORDER, "ddlb.useasborder", FAMILY_DDLB, 0x0400},
    {KW_COLUMN_DDLB_NILISNULL, "ddlb.nilisnull", FAMILY_DDLB, 0x0080},
    {KW_COLUMN_DDLB_REQUIRED, "ddlb.required", FAMILY_DDLB, 0x0040},
    {KW_COLUMN_CHECKBOX_LEFTTEXT, "checkbox.lefttext", FAMILY_CHECKBOX, 0x8000},
    {KW_COLUMN_CHECKBOX_3D, "checkbox.3d", FAMILY_CHECKBOX, 0x2000},
    {KW_COLUMN_CHECKBOX_THREED, "checkbox.threed", FAMILY_CHECKBOX, 0x2000},
    {KW_COLUMN_CHECKBOX_SCALE, "checkbox.scale", FAMILY_CHECKBOX, 0x1000},
    {KW_COLUMN_DDGF_ALLOWEDIT, "ddgf.allowedit", FAMILY_DDGF, 0x8000},
    {KW_COLUMN_DDGF_SHOWLIST, "ddgf.showlist", FAMILY_DDGF, 0x1000},
    {KW_COLUMN_DDGF_AUTOHSCROLL, "ddgf.autohscroll", FAMILY_DDGF, 0x4000},
    {KW_COLUMN_DDGF_VSCROLLBAR, "ddgf.vscrollbar", FAMILY_DDGF, 0x2000},
    {KW_COLUMN_DDGF_HSCROLLBAR, "ddgf.hscrollbar", FAMILY_DDGF, 0x0200},
    {KW_COLUMN_DDGF_HSPLITSCROLL, "ddgf.hsplitscroll", FAMILY_DDGF, 0x0100},
    {KW_COLUMN_DDGF_NILISNULL, "ddgf.nilisnull", FAMILY_DDGF, 0x0080},
    {KW_COLUMN_DDGF_REQUIRED, "ddgf.required", FAMILY_DDGF, 0x0040},
    {KW_COLUMN_DDGF_USEASBORDER, "ddgf.useasborder", FAMILY_DDGF, 0x0020},
    {KW_COLUMN_EDITMASK_REQUIRED, "editmask.required", FAMILY_EDITMASK, 0x8000},
    {KW_COLUMN_EDITMASK_AUTOSKIP, "editmask.autoskip", FAMILY_EDITMASK, 0x4000},
    {KW_COLUMN_EDITMASK_READONLY, "editmask.readonly", FAMILY_EDITMASK, 0x1000},
    {KW_COLUMN_EDITMASK_CODETABLE, "editmask.codetable", FAMILY_EDITMASK, 0x0800},
    {KW_COLUMN_EDITMASK_SPIN, "editmask.spin", FAMILY_EDITMASK, 0x2000},
    {KW_COLUMN_EDITMASK_USEFORMAT, "editmask.useformat", FAMILY_EDITMASK, 0x0400},
    {KW_COLUMN_EDIT_AUTOHSCROLL, "edit.autohscroll", FAMILY_EDIT, 0x0800},
    {KW_COLUMN_EDIT_AUTOSELECT, "edit.autoselect", FAMILY_EDIT, 0x2000},
    {KW_COLUMN_EDIT_AUTOVSCROLL, "edit.autovscroll", FAMILY_EDIT, 0x0400},
    {KW_COLUMN_EDIT_PASSWORD, "edit.password", FAMILY_EDIT, 0x1000},
    {KW_COLUMN_EDIT_HSCROLLBAR, "edit.hscrollbar", FAMILY_EDIT, 0x0200},
    {KW_COLUMN_EDIT_VSCROLLBAR, "edit.vscrollbar", FAMILY_EDIT, 0x0100},
    {KW_COLUMN_EDIT_DISPLAYONLY, "edit.displayonly", FAMILY_EDIT, 0x0020},
    {KW_COLUMN_EDIT_NILISNULL, "edit.nilisnull", FAMILY_EDIT, 0x0010},
    {KW_COLUMN_EDIT_REQUIRED, "edit.required", FAMILY_EDIT, 0x0008},
    {KW_COLUMN_EDIT_CODETABLE, "edit.codetable", FAMILY_EDIT, 0x0080},
    // Validating the code implies a code table.
    {KW_COLUMN_EDIT_VALIDATECODE, "edit.validatecode", FAMILY_EDIT, 0x00C0},
};

}  // namespace

// A linear search that returns a pointer into the constant table, so the result stays valid and
// must not be freed. Keywords without an entry give null. For validatecode the mask is 0x00C0, so
// a nonzero AND is no proof of it: codetable alone already sets 0x0080.
const EditStyleOption* gfEditStyleOption(int16_t id) {
  for (const EditStyleOption& option : kOptions) {
    if (option.id == id) return &option;
  }
  return nullptr;
}

// Both ends of each range are included. The result rests on the order of the ids, so a new keyword
// must be numbered between its family's two ends, or the ends named here must move with it.
uint8_t gfEditStyleFamily(int16_t id) {
  if (id >= KW_COLUMN_CHECKBOX_LEFTTEXT && id <= KW_COLUMN_CHECKBOX_SCALE) return FAMILY_CHECKBOX;
  if (id >= KW_COLUMN_DDGF_ALLOWEDIT && id <= KW_COLUMN_DDGF_VSCROLLBAR) return FAMILY_DDGF;
  if (id >= KW_COLUMN_DDLB_ALLOWEDIT && id <= KW_COLUMN_DDLB_USEASBORDER) return FAMILY_DDLB;
  if (id >= KW_COLUMN_EDIT_AUTOSELECT && id <= KW_COLUMN_EDIT_NAME) return FAMILY_EDIT;
  if (id >= KW_COLUMN_RADIOBUTTONS_COLUMNS && id <= KW_COLUMN_RADIOBUTTONS_SCALE) return FAMILY_RADIOBUTTONS;
  if (id >= KW_COLUMN_EDITMASK_MASK && id <= KW_COLUMN_EDITMASK_USEFORMAT) return FAMILY_EDITMASK;
  return FAMILY_NONE;
}

// These two ids are the upper ends of their families' ranges, so without this exception they would
// mark edit and editmask.
uint8_t gfEditStyleMarks(int16_t id) {
  if (id == KW_COLUMN_EDIT_NAME || id == KW_COLUMN_EDITMASK_USEFORMAT) return FAMILY_NONE;
  return gfEditStyleFamily(id);
}

uint8_t gfEditStyleClashes(int16_t id) {
  switch (id) {
    case KW_COLUMN_DDGF_IMEMODE:
    case KW_COLUMN_DDLB_IMEMODE:
    case KW_COLUMN_EDIT_IMEMODE:
    // An IME mode conflicts only with these two families, so it can stand beside the other ones,
    // whichever prefix it was written with.
    case KW_COLUMN_EDITMASK_IMEMODE: return FAMILY_CHECKBOX | FAMILY_RADIOBUTTONS;
    case KW_COLUMN_EDIT_NAME:
    case KW_COLUMN_EDITMASK_SPININCR:
    case KW_COLUMN_EDITMASK_SPINRANGE:
    case KW_COLUMN_EDITMASK_USEFORMAT: return FAMILY_NONE;
    // A keyword clashes with each family but its own: one from ddlb gives FAMILY_ALL without the
    // FAMILY_DDLB bit. The complement is computed as an int, hence the cast back.
    default: return static_cast<uint8_t>(FAMILY_ALL & ~gfEditStyleFamily(id));
  }
}
