// The private messages of the report control (WM_USER + 1 and WM_USER +
// 0x116 to WM_USER + 0x156) and the notification codes the window procedure
// itself sends. Rows in parameters and results count from 1. GFM_SAVEAS and
// GFM_IMPORT are declared with their handlers (files/save_as, files/import).
#pragma once

#include <cstdint>

#include "control/notify/notify_codes.h"
#include "platform/win_types.h"

constexpr UINT GFM_REBUILD = 0x0401;
constexpr UINT GFM_REFRESHEDIT = 0x0516;
constexpr UINT GFM_PRINT = 0x0517;
constexpr UINT GFM_RESERVED518 = 0x0518;
constexpr UINT GFM_RETRIEVE = 0x051A;
constexpr UINT GFM_DELETEROW = 0x051B;
constexpr UINT GFM_SORT = 0x051C;
constexpr UINT GFM_SETSORT = 0x051D;
constexpr UINT GFM_FILTER = 0x051E;
constexpr UINT GFM_SETFILTER = 0x051F;
constexpr UINT GFM_INSERTROW = 0x0520;
constexpr UINT GFM_GETROW = 0x0521;
constexpr UINT GFM_GETCOLUMN = 0x0522;
constexpr UINT GFM_SCROLLTOROW = 0x0523;
constexpr UINT GFM_SCROLLNEXTROW = 0x0524;
constexpr UINT GFM_SCROLLPRIORROW = 0x0525;
constexpr UINT GFM_SCROLLNEXTPAGE = 0x0526;
constexpr UINT GFM_SCROLLPRIORPAGE = 0x0527;
constexpr UINT GFM_ROWCOUNT = 0x0528;
constexpr UINT GFM_DELETEDCOUNT = 0x0529;
constexpr UINT GFM_FILTEREDCOUNT = 0x052A;
constexpr UINT GFM_MODIFIEDCOUNT = 0x052B;
constexpr UINT GFM_SCROLLFIRSTROW = 0x052C;
constexpr UINT GFM_SCROLLFIRSTCOLUMN = 0x052D;
constexpr UINT GFM_SCROLLLASTROW = 0x052E;
constexpr UINT GFM_SCROLLLASTCOLUMN = 0x052F;
constexpr UINT GFM_RESET = 0x0531;
constexpr UINT GFM_SETTABORDER = 0x0532;
constexpr UINT GFM_SELECTROW = 0x0535;
constexpr UINT GFM_GETSELECTEDROW = 0x0536;
constexpr UINT GFM_GETCLICKEDCOLUMN = 0x0537;
constexpr UINT GFM_GETCLICKEDROW = 0x0538;
constexpr UINT GFM_ISSELECTED = 0x0539;
constexpr UINT GFM_ACCEPTTEXT = 0x053A;
constexpr UINT GFM_GETSQLSELECT = 0x053B;
constexpr UINT GFM_RESERVED53C = 0x053C;
constexpr UINT GFM_RESERVED53D = 0x053D;
constexpr UINT GFM_RESERVED53E = 0x053E;
constexpr UINT GFM_GETBORDERSTYLE = 0x053F;
constexpr UINT GFM_SETBORDERSTYLE = 0x0540;
constexpr UINT GFM_SETROWINDICATOR = 0x0541;
constexpr UINT GFM_CLOSEDROPDOWN = 0x0542;
constexpr UINT GFM_GETSYSCHAR = 0x0543;
constexpr UINT GFM_SETCOLUMN = 0x0544;
constexpr UINT GFM_MNEMONIC = 0x0545;
constexpr UINT GFM_RESETTRANSOBJECT = 0x0546;
constexpr UINT GFM_PRINTCANCEL = 0x0547;
constexpr UINT GFM_OLESAVEITEM = 0x0548;
constexpr UINT GFM_GETEDITHWND = 0x0549;
constexpr UINT GFM_GETGRAPHOBJECT = 0x054A;
constexpr UINT GFM_GETCHILD = 0x054B;
constexpr UINT GFM_ISDDGFANCESTOR = 0x054C;
constexpr UINT GFM_TABCOUNT = 0x054D;
constexpr UINT GFM_NESTEDROWCOUNT = 0x054E;
constexpr UINT GFM_SETTYPEDROWS = 0x054F;
constexpr UINT GFM_OLEDEACTIVATE = 0x0550;
constexpr UINT GFM_SETFONTMETRICS = 0x0551;
constexpr UINT GFM_RESERVED552 = 0x0552;
constexpr UINT GFM_SETCALLBACK = 0x0553;
constexpr UINT GFM_GETBUTTONEVENT = 0x0554;
constexpr UINT GFM_ISNOACTIVATE = 0x0555;
constexpr UINT GFM_PRINTSETUP = 0x0556;

// The first and last private message number of the range above WM_USER.
constexpr UINT GFM_FIRST = 0x0516;
constexpr UINT GFM_LAST = 0x0556;

// Navigation codes of the current cell that the scroll messages ask for.
constexpr int GF_NAV_PRIOR_ROW = 1;
constexpr int GF_NAV_NEXT_ROW = 2;
constexpr int GF_NAV_PRIOR_COLUMN = 3;  // Shift+Tab
constexpr int GF_NAV_NEXT_COLUMN = 4;   // Tab
constexpr int GF_NAV_FIRST_COLUMN = 5;
constexpr int GF_NAV_FIRST_ROW = 6;
constexpr int GF_NAV_LAST_COLUMN = 7;
constexpr int GF_NAV_LAST_ROW = 8;
constexpr int GF_NAV_PRIOR_PAGE = 9;
constexpr int GF_NAV_NEXT_PAGE = 10;
constexpr int GF_NAV_TO_ROW = 11;
constexpr int GF_NAV_TO_COLUMN = 12;
