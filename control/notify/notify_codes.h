// The notification codes a report control sends its host (the high word of
// the WM_COMMAND's lParam) and the event-mask bits that let the host turn
// them off. A code has a bit in the 32-bit mask (GFMASK_) or in mask B
// (GFMASKB_), or none and is always sent. These codes are the control's
// external interface; the gaps (0x908, 0x90A, 0x90B, 0x91A-0x91F,
// 0x92A-0x92F) are never sent.
#pragma once

#include <cstdint>

constexpr uint16_t GFN_ITEMCHANGED = 0x100;
constexpr uint16_t GFN_ITEMERROR = 0x200;
constexpr uint16_t GFN_UPDATESTART = 0x400;
constexpr uint16_t GFN_UPDATEEND = 0x401;
constexpr uint16_t GFN_DOUBLECLICKED = 0x500;
constexpr uint16_t GFN_CLICKED = 0x501;
constexpr uint16_t GFN_RBUTTONDBLCLK = 0x502;
constexpr uint16_t GFN_DBERROR = 0x600;
constexpr uint16_t GFN_CELLCHANGING = 0x700;
constexpr uint16_t GFN_ROWFOCUSCHANGED = 0x800;
constexpr uint16_t GFN_ROWMOVED = 0x801;
constexpr uint16_t GFN_ROWFOCUSCHANGING = 0x802;
constexpr uint16_t GFN_TABOUT = 0x900;
constexpr uint16_t GFN_BACKTABOUT = 0x901;
constexpr uint16_t GFN_FIRSTROWUP = 0x902;
constexpr uint16_t GFN_LASTROWDOWN = 0x903;
constexpr uint16_t GFN_ENTER = 0x904;
constexpr uint16_t GFN_LOSEFOCUS = 0x905;
constexpr uint16_t GFN_GETFOCUS = 0x906;
constexpr uint16_t GFN_MOUSEMOVE = 0x907;
constexpr uint16_t GFN_LBUTTONUP = 0x909;
constexpr uint16_t GFN_EDITCHANGED = 0x90C;
constexpr uint16_t GFN_HSCROLL = 0x90D;
constexpr uint16_t GFN_VSCROLL = 0x90E;
constexpr uint16_t GFN_SQLPREVIEW = 0x90F;
constexpr uint16_t GFN_RESIZE = 0x910;
constexpr uint16_t GFN_MOVED = 0x911;
constexpr uint16_t GFN_SYSCHAR = 0x912;
constexpr uint16_t GFN_PRINTSTART = 0x913;  // argument 1: the page count
constexpr uint16_t GFN_PRINTPAGE = 0x914;   // arguments: page, copy; a nonzero reply skips the page
constexpr uint16_t GFN_PRINTEND = 0x915;    // argument 1: the sheets printed
constexpr uint16_t GFN_KEYDOWN = 0x916;
constexpr uint16_t GFN_DROPDOWN = 0x917;
constexpr uint16_t GFN_GRAPHCREATED = 0x918;
constexpr uint16_t GFN_PRINTMARGINCHANGED = 0x919;
constexpr uint16_t GFN_NCHITTEST = 0x920;
constexpr uint16_t GFN_NCRBUTTONDOWN = 0x921;
constexpr uint16_t GFN_PROGRESS = 0x922;
constexpr uint16_t GFN_NCLBUTTONDOWN = 0x923;
constexpr uint16_t GFN_NCLBUTTONDBLCLK = 0x924;
constexpr uint16_t GFN_NEEDTRANSACTION = 0x925;
constexpr uint16_t GFN_OLEINPLACE1 = 0x926;
constexpr uint16_t GFN_OLEINPLACE2 = 0x927;
constexpr uint16_t GFN_OLEINPLACE3 = 0x928;
constexpr uint16_t GFN_OLEINPLACE4 = 0x929;
constexpr uint16_t GFN_OLEINPLACEOPEN = 0x930;
constexpr uint16_t GFN_OLEDEACTIVATE = 0x931;
constexpr uint16_t GFN_OLEACTIVATE = 0x932;
constexpr uint16_t GFN_BUTTONCLICKING = 0x933;  // enabled per button object
constexpr uint16_t GFN_BUTTONCLICKED = 0x934;   // enabled per button object

// Bits of ReportObject::eventMask.
constexpr uint32_t GFMASK_RESIZE = 0x00000008;
constexpr uint32_t GFMASK_RBUTTONDBLCLK = 0x00000040;
constexpr uint32_t GFMASK_ENTER = 0x00000080;
constexpr uint32_t GFMASK_PRINTSTART = 0x00000100;
constexpr uint32_t GFMASK_PRINTPAGE = 0x00000200;
constexpr uint32_t GFMASK_PRINTMARGINCHANGED = 0x00000400;
constexpr uint32_t GFMASK_PRINTEND = 0x00000800;
constexpr uint32_t GFMASK_MOUSEMOVE = 0x00001000;
constexpr uint32_t GFMASK_PROGRESS = 0x00002000;
constexpr uint32_t GFMASK_LBUTTONUP = 0x00004000;
constexpr uint32_t GFMASK_DOUBLECLICKED = 0x00008000;
constexpr uint32_t GFMASK_CLICKED = 0x00010000;
constexpr uint32_t GFMASK_LOSEFOCUS = 0x00020000;
constexpr uint32_t GFMASK_KEYDOWN = 0x00040000;
constexpr uint32_t GFMASK_ITEMERROR = 0x00080000;
constexpr uint32_t GFMASK_CELLCHANGING = 0x00100000;
constexpr uint32_t GFMASK_ITEMCHANGED = 0x00200000;
constexpr uint32_t GFMASK_HSCROLL = 0x00400000;
constexpr uint32_t GFMASK_GRAPHCREATED = 0x00800000;
constexpr uint32_t GFMASK_DROPDOWN = 0x01000000;
constexpr uint32_t GFMASK_DBERROR = 0x20000000;
constexpr uint32_t GFMASK_EDITCHANGED = 0x40000000;
constexpr uint32_t GFMASK_BACKTABOUT = 0x80000000;

// Bits of ReportObject::eventMaskB.
constexpr uint16_t GFMASKB_ROWFOCUSCHANGING = 0x0040;
constexpr uint16_t GFMASKB_VSCROLL = 0x0080;
constexpr uint16_t GFMASKB_UPDATESTART = 0x0100;
constexpr uint16_t GFMASKB_UPDATEEND = 0x0200;
constexpr uint16_t GFMASKB_FIRSTROWUP = 0x0400;
constexpr uint16_t GFMASKB_TABOUT = 0x0800;
constexpr uint16_t GFMASKB_LASTROWDOWN = 0x1000;
constexpr uint16_t GFMASKB_SQLPREVIEW = 0x2000;
constexpr uint16_t GFMASKB_GETFOCUS = 0x4000;
constexpr uint16_t GFMASKB_ROWFOCUSCHANGED = 0x8000;
