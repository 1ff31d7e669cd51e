// When a drop-down list or drop-down child report column is drawn as a
// drop-down cell (its value, frame and arrow) instead of its display value.
#pragma once

#include <cstdint>

// Edit-style option bits of a column's edit style word.
constexpr uint32_t EDITFLAG_EDIT_AUTOHSCROLL = 0x08000000;
constexpr uint32_t EDITFLAG_EDIT_CODETABLE = 0x00800000;
constexpr uint32_t EDITFLAG_DDLB_USEASBORDER = 0x04000000;
constexpr uint32_t EDITFLAG_DDLB_AUTOHSCROLL = 0x20000000;
constexpr uint32_t EDITFLAG_DDGF_USEASBORDER = 0x00200000;
constexpr uint32_t EDITFLAG_DDGF_AUTOHSCROLL = 0x40000000;

// The tab sequence of a column outside the tab order.

// What decides whether a drop-down column shows as a drop-down cell.
struct DropDownCellState {
  bool useAsBorder;      // ddlb.useasborder or ddgf.useasborder
  bool preview;          // the report is in print preview
  bool currentSlot;      // the column's edit slot is the control's current one
  bool currentRow;       // the cell's row is the current row
  bool focused;          // the control has the input focus
  bool protectedColumn;  // protect is set
  int16_t tabSequence;
};

// True with use-as-border; otherwise only for the focused current cell of a
// column that is neither protected nor outside the tab order, and never in
// print preview.
bool gfPaintDropDownCellActive(const DropDownCellState& state);
