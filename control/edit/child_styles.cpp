// The class and style table of the in-place edit children.
#include "control/edit/child_styles.h"

#include "control/child_windows/child_window_classes.h"
#include "control/child_windows/list_box.h"
#include "control/edit/edit_slot.h"
#include "control/edit/edit_style_bits.h"
#include "format/edit_mask/control/mask_control.h"
#include "format/edit_mask/mask_record.h"
#include "model/records/object_record.h"
#include "platform/user/controls/controls.h"
#include "platform/user/windows/window.h"

namespace {

// Maps a column's edit options to the window classes and style bits for its edit and drop-down. No
// window is made here: the result is a plain value that the slot code hands to window creation
// and, in part, uses to decide which columns can share an edit. The edit style picks one builder,
// and the two drop-down kinds share the code for their edit part and then add the styles of their
// own popup.
constexpr char kEditClass[] = "edit";
constexpr DWORD kBase = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;

bool has(uint32_t flags, uint32_t bit) { return (flags & bit) != 0; }

// Values other than 1 and 2 give 0, which is left alignment.
DWORD alignmentStyle(int alignment) {
  if (alignment == 1) return ES_RIGHT;
  if (alignment == 2) return ES_CENTER;
  return 0;
}

// Upper case wins when both bits are set. The bits are parameters because each edit style has its
// own pair.
DWORD caseStyle(uint32_t flags, uint32_t upper, uint32_t lower) {
  if (has(flags, upper)) return ES_UPPERCASE;
  return has(flags, lower) ? ES_LOWERCASE : 0;
}

EditChildStyle plainEdit(uint32_t flags, int alignment, bool rightToLeft) {
  DWORD style = kBase | ES_MULTILINE | alignmentStyle(alignment);
  if (rightToLeft) style |= ES_RIGHT | kRightToLeftEditStyle;
  style |= caseStyle(flags, EDITFLAG_EDIT_UPPER, EDITFLAG_EDIT_LOWER);
  if (has(flags, EDITFLAG_EDIT_AUTOHSCROLL)) style |= ES_AUTOHSCROLL;
  if (has(flags, EDITFLAG_EDIT_AUTOVSCROLL)) style |= ES_AUTOVSCROLL;
  if (has(flags, EDITFLAG_EDIT_DISPLAYONLY)) style |= ES_READONLY;
  if (has(flags, EDITFLAG_EDIT_HSCROLLBAR)) style |= WS_HSCROLL;
  if (has(flags, EDITFLAG_EDIT_VSCROLLBAR)) style |= WS_VSCROLL;
  // ES_PASSWORD works only in single-line edits, so ES_MULTILINE has to go, and the right and
  // centre bits go with it. This must stay the last step, or a later one could bring them back.
  if (has(flags, EDITFLAG_EDIT_PASSWORD)) style = (style & ~(ES_MULTILINE | ES_RIGHT | ES_CENTER)) | ES_PASSWORD;
  return {kEditClass, style, 0, 0, 0};
}

// The edit of a drop-down: a typing edit with allowedit, else the static
// child that only shows the value.
EditChildStyle dropDownEdit(uint32_t flags, bool allowEdit, bool rightToLeft, uint32_t upper, uint32_t lower,
                            uint32_t autoHScroll) {
  // The static child gets no case, scroll or direction bits; its reading direction is sent to it
  // by message once the drop-down exists.
  if (!allowEdit) return {kStaticClass, kBase, 0, 0, 0};
  DWORD style = kBase | ES_MULTILINE;
  DWORD exStyle = 0;
  if (rightToLeft) {
    style |= ES_RIGHT | kRightToLeftEditStyle;
    exStyle = kRightToLeftExStyle;
  }
  style |= caseStyle(flags, upper, lower);
  if (has(flags, autoHScroll)) style |= ES_AUTOHSCROLL;
  return {kEditClass, style, exStyle, 0, 0};
}

EditChildStyle listEdit(uint32_t flags, bool rightToLeft) {
  EditChildStyle result = dropDownEdit(flags, has(flags, EDITFLAG_DDLB_ALLOWEDIT), rightToLeft, EDITFLAG_DDLB_UPPER,
                                       EDITFLAG_DDLB_LOWER, EDITFLAG_DDLB_AUTOHSCROLL);
  // A popup is not clipped to the control's client area as a child window would be, so an open
  // list can reach beyond it.
  result.dropDownStyle = WS_POPUP | WS_BORDER;
  if (rightToLeft) {
    result.dropDownStyle |= GFLBS_RIGHTALIGNED;
    result.dropDownExStyle = kRightToLeftExStyle;
  }
  if (has(flags, EDITFLAG_DDLB_SORTED)) result.dropDownStyle |= GFLBS_SORTED;
  if (has(flags, EDITFLAG_DDLB_SHOWLIST)) result.dropDownStyle |= GFLBS_STAYSVISIBLE;
  if (has(flags, EDITFLAG_DDLB_VSCROLLBAR)) result.dropDownStyle |= WS_VSCROLL;
  return result;
}

EditChildStyle childReportEdit(uint32_t flags, bool rightToLeft) {
  EditChildStyle result = dropDownEdit(flags, has(flags, EDITFLAG_DDGF_ALLOWEDIT), rightToLeft, EDITFLAG_DDGF_UPPER,
                                       EDITFLAG_DDGF_LOWER, EDITFLAG_DDGF_AUTOHSCROLL);
  result.dropDownStyle = WS_POPUP | WS_BORDER;
  // A child report takes its direction as an ordinary style bit, so dropDownExStyle stays 0,
  // unlike for a list.
  if (rightToLeft) result.dropDownStyle |= kChildRightToLeft;
  if (has(flags, EDITFLAG_DDGF_SHOWLIST)) result.dropDownStyle |= kChildShowList;
  if (has(flags, EDITFLAG_DDGF_VSCROLLBAR)) result.dropDownStyle |= WS_VSCROLL;
  if (has(flags, EDITFLAG_DDGF_HSCROLLBAR)) result.dropDownStyle |= WS_HSCROLL;
  // This constant holds two bits, and one of them is WS_HSCROLL, so hsplitscroll brings the
  // horizontal bar style even without the scroll bar option.
  if (has(flags, EDITFLAG_DDGF_HSPLITSCROLL)) result.dropDownStyle |= kChildSplitScroll;
  return result;
}

EditChildStyle maskEdit(uint32_t flags, int alignment, bool rightToLeft) {
  // Horizontal scrolling is always on here; the mask style has no option for it in this function.
  DWORD style = kBase | ES_MULTILINE | ES_AUTOHSCROLL;
  if (alignment == 1 || rightToLeft) style |= ES_RIGHT;
  if (alignment == 2) style |= ES_CENTER;
  // The read-only option reaches the mask edit as the edit style: the mask
  // control reads its creation bit 4 as an editable code table.
  if (has(flags, EDITFLAG_MASK_READONLY)) style |= ES_READONLY;
  return {EM_EDIT_CLASS, style, 0, 0, 0};
}

}  // namespace

EditChildStyle gfEditChildStyle(uint32_t flags, int alignment, bool rightToLeft) {
  switch (gfEditStyleCode(flags)) {
    case EDITSTYLE_EDIT: return plainEdit(flags, alignment, rightToLeft);
    case EDITSTYLE_DDLB: return listEdit(flags, rightToLeft);
    case EDITSTYLE_DDGF: return childReportEdit(flags, rightToLeft);
    case EDITSTYLE_EDITMASK: return maskEdit(flags, alignment, rightToLeft);
    // A null class tells the caller to make no window. The column still gets a slot, but one
    // without an edit.
    default: return {nullptr, 0, 0, 0, 0};
  }
}

// Unlisted types fall back to string, including the 0 that createMaskEdit passes for a column
// without a table definition.
uint16_t gfEditMaskKind(uint8_t columnType) {
  switch (columnType) {
    case 2:
    case 11:
    case 12:
    case 13: return EM_TYPE_NUMBER;
    case 3: return EM_TYPE_DATETIME;
    case 4: return EM_TYPE_DATE;
    case 5: return EM_TYPE_TIME;
    case 10: return EM_TYPE_DECIMAL;
    default: return EM_TYPE_STRING;
  }
}
