// Drop-down list and drop-down child report cells: the value in a framed
// text part with the arrow button at the arrow end, and the part of the
// cell left for the in-place edit beside the arrow.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

struct ObjectRecord;
struct PaintContext;
struct ReportObject;

// Option bits of a column's edit-style word for the drop-down styles.
constexpr uint32_t EDITFLAG_DDLB_ALLOWEDIT = 0x40000000;
constexpr uint32_t EDITFLAG_DDLB_SHOWLIST = 0x08000000;
constexpr uint32_t EDITFLAG_DDGF_ALLOWEDIT = 0x80000000;
constexpr uint32_t EDITFLAG_DDGF_SHOWLIST = 0x10000000;

// The drop-down options of a column's edit-style word.
struct DropDownLook {
  bool allowEdit;
  bool showList;
};
DropDownLook gfEditStyleDropDownLook(uint32_t editStyle);

// The options of `column`'s cell on `row` as the control sees it (its edit
// slot's flags; in query mode the sort row's list or the criteria edit in
// their place, gfEditSlotFlags): flags of a style that drops nothing down
// look like showlist, with no arrow and nothing kept for one.
DropDownLook gfEditStyleCellLook(const ReportObject* report, int32_t row, const ObjectRecord* column);

// The width kept at the arrow end for a button `button` wide: none with
// showlist, one and a half buttons with allowedit, else one button less the
// pixel the frames share.
int gfEditStyleReservedWidth(const DropDownLook& look, int button);

// Draws the drop-down cell of `row` in `cellRect`: its value text, the frame
// around the text part and, without showlist, the arrow button (the system
// combo-box arrow on the screen, a polygon on printers and metafiles).
void gfEditStyleDrawText(ReportObject* report, PaintContext* pc, int32_t row, ObjectRecord* column,
                         const RECT* cellRect);

// Turns `rect` (the cell's rectangle on the screen) into the part left for
// the edit beside the arrow; with allowedit and a nonzero `minimumHeight`, at
// least that high.
void gfEditStyleArrowRect(ReportObject* report, int32_t row, ObjectRecord* column, RECT* rect, int minimumHeight);
